/**
 * The chat commands of the administrator and moderator panel, built from its buttons and
 * fields. The panel decides nothing about rights: the server checks every command it gets.
 * @typedef {{ ok: true, text: string, confirm: string | null } | { ok: false, error: string }} AdminCommand
 * @typedef {Record<string, unknown>} AdminFields
 */

export const NAME_LIMIT = 32;
export const ANNOUNCE_LIMIT = 180;
const MINUTE_LIMITS = Object.freeze({ night: 10, halloween: 5, fly: 5, valhalla: 5 });
const MINUTE_COMMANDS = Object.freeze({ night: '/arena_night', halloween: '/arena_halloween', fly: '/arena_fly', valhalla: '/arena_valhalla' });
const TEAMS = new Set(['chaos', 'order', 'balance']);
const BOTS_PER_TEAM = 8;
const SKILLS = 5;
export const MUTE_DURATIONS = Object.freeze(['10m', '30m', '1h', '2h', '1d', '7d']);

export const CONFIRMATIONS = Object.freeze({
  kick: 'Remove this player from their arena (back to the tavern)?',
  clearchat: 'Clear the kept tavern chat for everyone entering the tavern?',
  announce: 'Send this announcement to every signed-in player?',
  matchEnd: 'End the match now for everyone in this arena?',
  matchRestart: 'Restart the match now for everyone in this arena?',
  botsClear: 'Remove every bot from this arena?',
});

/** Commands without fields. */
const FIXED = Object.freeze({
  eventList: '/arena_event list',
  eventOff: '/arena_event off',
  summon: '/admin_summon',
  invuln: '/invuln',
  god: '/god',
  who: '/who',
  clearchat: '/clearchat',
  announceList: '/announce list',
  adminHelp: '/arena_help',
  modHelp: '/mod help',
});

/** @param {unknown} value */
const field = (value) => (typeof value === 'string' ? value.trim() : typeof value === 'number' && Number.isFinite(value) ? String(value) : '');

/** @param {string} text */
const isName = (text) => text.length >= 1 && text.length <= NAME_LIMIT && !/[\s/@]/.test(text);

/** @param {string} text @param {string | null} [confirm] @returns {AdminCommand} */
const send = (text, confirm = null) => ({ ok: true, text, confirm });
/** @param {string} error @returns {AdminCommand} */
const refuse = (error) => ({ ok: false, error });

/** @param {string} text */
const collapsed = (text) => text.replace(/\s+/g, ' ');

/**
 * @param {string} command
 * @param {AdminFields} fields {minutes, off}
 * @param {number} max
 */
function minutesCommand(command, fields, max) {
  if (fields.off === true) return send(`${command} off`);
  const minutes = field(fields.minutes);
  if (minutes === '') return send(command);
  if (!/^\d+$/.test(minutes)) return refuse(`Minutes: a whole number from 1 to ${max}.`);
  const value = Number(minutes);
  if (value < 1 || value > max) return refuse(`Minutes: from 1 to ${max}.`);
  return send(`${command} ${value}`);
}

/**
 * @param {AdminFields} fields {id, known}: `known` tells whether an id names one
 * @param {string} prefix
 * @param {string} kind "event" or "finale"
 */
function eventCommand(fields, prefix, kind) {
  const id = field(fields.id) || 'random';
  const known = typeof fields.known === 'function' ? fields.known : () => false;
  if (id !== 'random' && !known(id)) return refuse(`No such ${kind}: ${id}.`);
  return send(`${prefix}${id}`);
}

/**
 * @param {string} text
 * @param {string} error
 * @returns {string | AdminCommand} the name, or the refusal
 */
function nameOr(text, error) {
  return isName(text) ? text : refuse(error);
}

/** @param {string} reason */
const withReason = (reason) => (reason === '' ? '' : ` ${collapsed(reason)}`);

/** @type {Record<string, (fields: AdminFields) => AdminCommand>} */
const BUILDERS = {
  event: (fields) => eventCommand(fields, '/arena_event ', 'event'),
  finale: (fields) => eventCommand(fields, '/arena_event finale ', 'finale'),
  night: (fields) => minutesCommand(MINUTE_COMMANDS.night, fields, MINUTE_LIMITS.night),
  halloween: (fields) => minutesCommand(MINUTE_COMMANDS.halloween, fields, MINUTE_LIMITS.halloween),
  fly: (fields) => minutesCommand(MINUTE_COMMANDS.fly, fields, MINUTE_LIMITS.fly),
  valhalla: (fields) => minutesCommand(MINUTE_COMMANDS.valhalla, fields, MINUTE_LIMITS.valhalla),
  match(fields) {
    const op = field(fields.op) || 'status';
    if (op === 'restart') return send('/match restart', CONFIRMATIONS.matchRestart);
    if (op !== 'end') return send('/match');
    const team = field(fields.team).toLowerCase();
    if (team === '') return send('/match end', CONFIRMATIONS.matchEnd);
    if (!TEAMS.has(team)) return refuse(`No such team: ${field(fields.team)}.`);
    return send(`/match end ${team}`, CONFIRMATIONS.matchEnd);
  },
  bots(fields) {
    const op = field(fields.op) || 'status';
    if (op === 'on' || op === 'off') return send(`/bots ${op}`);
    if (op === 'clear') return send('/bots clear', CONFIRMATIONS.botsClear);
    if (op === 'status') return send('/bots');
    const count = field(fields.count);
    if (!/^\d{1,2}$/.test(count) || Number(count) > BOTS_PER_TEAM) return refuse(`Bots per team: 0 to ${BOTS_PER_TEAM}.`);
    return send(`/bots ${Number(count)}`);
  },
  botlevel(fields) {
    const top = Number.isInteger(fields.top) && /** @type {number} */ (fields.top) >= 1 ? /** @type {number} */ (fields.top) : 1;
    const level = field(fields.level).toLowerCase();
    if (level === '' || level === 'auto') return send('/botlevel auto');
    if (!/^\d{1,4}$/.test(level) || Number(level) < 1 || Number(level) > top) return refuse(`Bot level: 1 to ${top}, or auto.`);
    return send(`/botlevel ${Number(level)}`);
  },
  botdiff(fields) {
    const skill = field(fields.skill).toLowerCase();
    if (skill === '' || skill === 'random') return send('/botdiff random');
    if (!/^[1-5]$/.test(skill)) return refuse(`Bot skill: 1 to ${SKILLS}, or random.`);
    return send(`/botdiff ${skill}`);
  },
  whois(fields) {
    const name = nameOr(field(fields.name), 'Look up: a player\'s name (no spaces).');
    return typeof name === 'string' ? send(`/whois ${name}`) : name;
  },
  kick(fields) {
    const name = nameOr(field(fields.name), 'Kick: a player\'s name (no spaces).');
    return typeof name === 'string' ? send(`/kick ${name}${withReason(field(fields.reason))}`, CONFIRMATIONS.kick) : name;
  },
  mute(fields) {
    const name = nameOr(field(fields.name), 'Mute: a player\'s name (no spaces).');
    if (typeof name !== 'string') return name;
    const duration = field(fields.duration).toLowerCase();
    if (!/^\d{1,4}[mhd]$/.test(duration)) return refuse('Mute: how long, like 10m, 2h or 1d.');
    return send(`/mute ${name} ${duration}${withReason(field(fields.reason))}`);
  },
  unmute(fields) {
    const name = nameOr(field(fields.name), 'Unmute: a player\'s name (no spaces).');
    return typeof name === 'string' ? send(`/unmute ${name}`) : name;
  },
  delchat(fields) {
    const name = nameOr(field(fields.name), 'Delete a line: a player\'s name (no spaces).');
    return typeof name === 'string' ? send(`/delchat ${name}`) : name;
  },
  announce(fields) {
    const text = collapsed(field(fields.text)).slice(0, ANNOUNCE_LIMIT).trim();
    if (text === '') return refuse('Broadcast: type the message.');
    const listing = text === 'list' || /^delete\b/.test(text);
    return send(`/announce ${text}`, listing ? null : CONFIRMATIONS.announce);
  },
  announceDelete(fields) {
    const number = field(fields.number);
    if (!/^\d{1,2}$/.test(number) || Number(number) < 1) return refuse('Delete an announcement: its number from the list (1 the newest).');
    return send(`/announce delete ${Number(number)}`);
  },
};

/**
 * The chat line for one of the panel's actions, with the question to ask first when the
 * command is destructive, or the message to show when a field is wrong.
 * @param {string} action
 * @param {AdminFields} [fields]
 * @returns {AdminCommand}
 */
export function adminCommand(action, fields = {}) {
  const given = fields !== null && typeof fields === 'object' ? fields : {};
  if (Object.hasOwn(FIXED, action)) return send(FIXED[action], action === 'clearchat' ? CONFIRMATIONS.clearchat : null);
  if (!Object.hasOwn(BUILDERS, action)) throw new TypeError(`unknown panel action ${JSON.stringify(action)}`);
  return BUILDERS[action](given);
}
