import { clockText, minutesText, waitText } from './time-texts.js';

/**
 * Player-made and private matches: the form's choices, how a host request is encoded, the
 * join code, the limits and refusals, the player's match and the in-match clock.
 *
 * @typedef {object} HostChoices
 * @property {number} arenaId
 * @property {number} mode the mode's index
 * @property {boolean} public
 * @property {boolean} botsOn public: bots fill the teams
 * @property {number} levelCap public: 0 for any
 * @property {number} botsPerTeam private: 0 to the most bots
 * @property {number} botLevel 0 to 2
 * @property {string[]} rules of "ndb", "nbb", "nsb"
 * @property {number} teamSize public: 0 for the default
 * @property {number} minutes the chosen length
 *
 * @typedef {{ arenaId: number, mode: number, bots: number, code: string, teamSize: number, matchMinutes: number }} HostRequest
 */

export const PRIVATE_ACTION = Object.freeze({ state: 0, host: 1, invite: 2, joinCode: 3, kick: 4, close: 5 });

export const MODES = Object.freeze([
  { key: 'conquest', name: 'Conquest' },
  { key: 'twoteams', name: 'Two teams' },
  { key: 'ctf', name: 'Capture the flag' },
  { key: 'ffa', name: 'Free for all' },
  { key: 'deathmatch', name: 'Deathmatch' },
].map((mode) => Object.freeze(mode)));

export const FREE_FOR_ALL = 3;
const PUBLIC_MODE = 64;
const BOT_LEVEL_STEP = 16;
const LARGE_TEAM = 8;
const CODE_MOST = 6;
const CODE_TEXT_MOST = 8;
/** The join field takes a pasted code with its blanks and hyphens; cleaning cuts it. */
export const JOIN_FIELD_MOST = 32;
export const INVITE_FIELD_MOST = 120;
const INVITES_MOST = 11;
const PUBLIC_CLOCK_SECONDS = 600;
const SOON_SECONDS = 300;

/** Rule codes in the order they are joined, with their bits. */
export const RULES = Object.freeze([
  { code: 'ndb', bit: 1 },
  { code: 'nbb', bit: 2 },
  { code: 'nsb', bit: 4 },
]);

export const BOT_LEVELS = Object.freeze([
  { name: 'Match the players', note: "Bots at the players' levels: from 2 below the lowest to the strongest, never above them." },
  { name: 'Tougher', note: 'Bots 3 to 5 levels above the strongest player (within the cap) - for practice.' },
  { name: 'Mixed', note: 'A wider spread: from 10 below the lowest player to the strongest.' },
]);

export const CREATE_TITLE = 'Create a match: Public (listed for everyone, any mode, bots on or off) or Private (invite-only, 0-8 bots a team); or join a private one with a code';

/** @param {number} mode */
export const modeName = (mode) => MODES[mode]?.name ?? `Mode ${mode}`;

/** No shrine biasing is a rule of Conquest and Two teams only. @param {number} mode */
export const offersShrineRule = (mode) => mode === 0 || mode === 1;

/**
 * The match lengths of a mode, the default first.
 * @param {number} mode
 * @returns {{ minutes: number, label: string }[]}
 */
export function lengthChoices(mode) {
  const lengths = mode === FREE_FOR_ALL ? [15, 30] : [30, 45, 60];
  return lengths.map((minutes, at) => ({ minutes, label: `${minutes} minutes${at === 0 ? ' (default)' : ''}` }));
}

/**
 * Team sizes of a public match.
 * @param {number} mode
 * @returns {{ size: number, label: string }[]}
 */
export function teamSizeChoices(mode) {
  return [0, 4, 6, 8, 10, 12].map((size) => {
    if (size === 0) return { size, label: 'Default' };
    const count = mode === FREE_FOR_ALL ? `${3 * size} in all` : `${size} a team`;
    return { size, label: `${count}${size > LARGE_TEAM ? ' (large)' : ''}` };
  });
}

/**
 * The level caps of a public match for a host of this level: caps below the level are
 * disabled; the first cap at least 5 above the level is preselected, else "Any".
 * @param {number} hostLevel
 */
export function capChoices(hostLevel) {
  const caps = [{ cap: 0, label: 'Any', disabled: false }, ...[10, 15, 20, 25].map((cap) => ({ cap, label: `Up to ${cap}`, disabled: cap < hostLevel }))];
  const preselected = caps.find((choice) => choice.cap > 0 && choice.cap >= hostLevel + 5)?.cap ?? 0;
  return { caps, preselected };
}

/**
 * Bots a team in a private match: "None", "{n} a team" or "{3n} in all", with "(8v8v8)" from 8.
 * @param {number} maxBots
 * @param {number} mode
 */
export function botsPerTeamChoices(maxBots, mode) {
  const most = Math.max(0, Math.floor(Number(maxBots) || 0));
  return Array.from({ length: most + 1 }, (_, n) => {
    if (n === 0) return { bots: 0, label: 'None' };
    const count = mode === FREE_FOR_ALL ? `${3 * n} in all` : `${n} a team`;
    return { bots: n, label: `${count}${n >= LARGE_TEAM ? ` (${n}v${n}v${n})` : ''}` };
  });
}

/**
 * The rule codes as sent: joined by "+", or "#" and the hexadecimal bit set when the joined
 * text would be longer than 8 characters.
 * @param {string[]} rules
 * @param {number} mode
 */
export function ruleCode(rules, mode) {
  const chosen = RULES.filter((rule) => rules.includes(rule.code) && (rule.code !== 'nsb' || offersShrineRule(mode)));
  const joined = chosen.map((rule) => rule.code).join('+');
  if (joined.length <= CODE_TEXT_MOST) return joined;
  return `#${chosen.reduce((bits, rule) => bits | rule.bit, 0).toString(16)}`;
}

/**
 * The host request of the form's choices.
 * @param {HostChoices} choices
 * @returns {HostRequest}
 */
export function hostRequest(choices) {
  const botLevel = Math.min(2, Math.max(0, Math.floor(choices.botLevel) || 0));
  const mode = choices.mode + (choices.public ? PUBLIC_MODE : 0) + BOT_LEVEL_STEP * botLevel;
  const bots = choices.public ? (choices.botsOn ? 1 : 0) + 2 * (choices.levelCap || 0) : Math.max(0, Math.floor(choices.botsPerTeam) || 0);
  const teamSize = choices.public && choices.botsOn ? choices.teamSize || 0 : 0;
  const defaultLength = lengthChoices(choices.mode)[0].minutes;
  return {
    arenaId: choices.arenaId,
    mode,
    bots,
    code: ruleCode(choices.rules ?? [], choices.mode),
    teamSize,
    matchMinutes: choices.minutes === defaultLength ? 0 : choices.minutes || 0,
  };
}

/**
 * A typed or pasted join code as sent: upper case, A-Z and 0-9 only, then cut to 6.
 * @param {unknown} text
 */
export function cleanJoinCode(text) {
  return String(text ?? '').toUpperCase().replace(/[^A-Z0-9]/g, '').slice(0, CODE_MOST);
}

/**
 * Invitation names: split at commas, semicolons and blanks; at most 11.
 * @param {string} text
 */
export function inviteNames(text) {
  return String(text ?? '').split(/[,;\s]+/).filter(Boolean).slice(0, INVITES_MOST);
}

/**
 * The answers of the invitations shown together, red when one was refused.
 * @param {string[]} names
 * @param {({ ok?: boolean, note?: string } | null | undefined)[]} answers
 */
export function inviteReport(names, answers) {
  const notes = names.map((name, at) => {
    const answer = answers[at];
    return answer ? String(answer.note ?? '') : `${name}: no answer`;
  }).filter(Boolean);
  const bad = notes.some((note) => /not online|Only the host|full/.test(note));
  return { text: notes.join(' '), bad };
}

/**
 * The members text "{name}:{flags}" joined by ",".
 * @param {string} text
 * @returns {{ name: string, host: boolean, inMatch: boolean, online: boolean, where: string }[]}
 */
export function membersOf(text) {
  return String(text ?? '').split(',').map((item) => item.trim()).filter(Boolean).map((item) => {
    const at = item.lastIndexOf(':');
    const name = at >= 0 ? item.slice(0, at) : item;
    const flags = at >= 0 ? Number.parseInt(item.slice(at + 1), 10) || 0 : 0;
    const inMatch = (flags & 2) !== 0;
    const online = (flags & 4) !== 0;
    return { name, host: (flags & 1) !== 0, inMatch, online, where: inMatch ? 'in the match' : online ? 'online' : 'offline' };
  });
}

/**
 * The private-match state in the dialog's terms; `mine` only when the player has a match.
 * @param {any} state the `privateState` answer or push
 */
export function privateInfo(state) {
  const maps = (Array.isArray(state?.maps) ? state.maps : []).map((/** @type {any} */ map) => ({
    arenaId: map.arenaId,
    title: String(map.title ?? ''),
    custom: ((map.flags ?? 0) & 1) !== 0,
    modes: MODES.map((_, mode) => mode).filter((mode) => ((map.modes ?? 0) >> mode) & 1),
  }));
  const mine = state?.arenaId > 0 ? {
    arenaId: state.arenaId,
    title: String(state.title ?? ''),
    public: ((state.mode ?? 0) & PUBLIC_MODE) !== 0,
    isHost: state.isHost === 1,
    host: String(state.host ?? ''),
    code: String(state.code ?? ''),
    endsAt: state.endsAt ?? 0,
    mode: (state.mode ?? 0) & 15,
    botLevel: ((state.mode ?? 0) >> 4) & 3,
    bots: state.bots ?? 0,
    members: membersOf(state.members),
  } : null;
  return {
    mine,
    maps,
    maxBots: state?.maxBots ?? 0,
    maxMinutes: state?.maxMinutes ?? 0,
    active: state?.active ?? 0,
    maxActive: state?.maxActive ?? 0,
    publicActive: state?.publicActive ?? 0,
    publicMax: state?.publicMax ?? 0,
    publicNote: String(state?.publicNote ?? ''),
    canHost: state?.canHost ?? 0,
    cooldownS: state?.cooldownS ?? 0,
  };
}

/**
 * The limits line of a kind of match.
 * @param {ReturnType<typeof privateInfo>} info
 * @param {boolean} isPublic
 */
export function limitsLine(info, isPublic) {
  if (isPublic) return `${info.publicNote} ${info.publicActive} of ${info.publicMax} running now.`.trim();
  return `Private matches last up to ${minutesText(info.maxMinutes)}. Invite-only, with 0 to ${info.maxBots} bots a team. ${info.active} of ${info.maxActive} running now.`;
}

export const TRIAL_NOTE = 'Trial feature: please play fair; farmed experience may be reversed.';

const CAN_HOST = Object.freeze({ cooldown: 1, allInUse: 2, notTrusted: 3 });

/**
 * Why the form is not offered, or "".
 * @param {ReturnType<typeof privateInfo>} info
 * @param {boolean} isPublic
 * @param {number} cooldownLeft seconds of the cool-down left
 */
export function hostRefusal(info, isPublic, cooldownLeft) {
  if (isPublic) {
    if (info.publicMax === 0) return 'Public matches are closed right now.';
    if (info.publicActive >= info.publicMax) return `All ${info.publicMax} public matches are in use. Join one from the list, or try again when one ends.`;
  } else {
    if (info.canHost === CAN_HOST.notTrusted) return 'Hosting private matches is for trusted hosts right now.';
    if (info.canHost === CAN_HOST.allInUse) return `All ${info.maxActive} private matches are in use. Try again when one ends.`;
    if (info.canHost === CAN_HOST.cooldown && cooldownLeft > 0) {
      return `Your last private match ran its full time: you can host again in ${waitText(cooldownLeft)}. Someone else may host one meanwhile.`;
    }
  }
  if (info.maps.length === 0) return 'No maps are offered for player-made matches right now.';
  return '';
}

/** A time left on the match's clock. @param {number} endsAt Unix seconds @param {number} now */
export const timeLeftText = (endsAt, now) => clockText(Math.max(0, endsAt - now));

/**
 * The in-match clock: always for a private match, for a public one only in its last 10
 * minutes; `soon` from 5 minutes before the end.
 * @param {boolean} isPublic
 * @param {number} left seconds
 * @returns {{ text: string, soon: boolean } | null}
 */
export function matchClock(isPublic, left) {
  const seconds = Math.max(0, left);
  if (isPublic && seconds > PUBLIC_CLOCK_SECONDS) return null;
  return { text: `${isPublic ? 'Player-made' : 'Private'} · ${clockText(seconds)} left`, soon: seconds <= SOON_SECONDS };
}

const ANSWER_FLAG = 1;
const WARNING_FLAG = 8;

/**
 * The note of a pushed private-match warning about the arena shown, or null: answers to the
 * page's own requests, other flags, other matches and empty notes give none.
 * @param {any} state the `privateState` push
 * @param {number} arenaId the arena shown
 */
export function privateWarning(state, arenaId) {
  const flags = Number(state?.flags) || 0;
  if ((flags & ANSWER_FLAG) !== 0 || (flags & WARNING_FLAG) === 0 || !(arenaId > 0) || state.arenaId !== arenaId) return null;
  const note = String(state.note ?? '').trim();
  return note === '' ? null : note;
}

/**
 * The kind of a listed arena from its flags: a private, tournament or player-made match.
 * @param {number} flags
 */
export function listingKind(flags) {
  switch ((flags ?? 0) & 192) {
    case 64: return 'private';
    case 128: return 'tournament';
    case 192: return 'player-made';
    default: return 'arena';
  }
}

/**
 * The line under the player's match.
 * @param {NonNullable<ReturnType<typeof privateInfo>['mine']>} mine
 * @param {string} you the player's name
 * @param {number} now Unix seconds
 */
export function myMatchLine(mine, you, now) {
  const levelText = BOT_LEVELS[mine.botLevel]?.name ?? '';
  const left = timeLeftText(mine.endsAt, now);
  const isYou = mine.host.toLowerCase() === you.toLowerCase();
  if (mine.public) {
    const botsOn = (mine.bots & 1) !== 0;
    const cap = mine.bots >> 1;
    return `${modeName(mine.mode)} · bots ${botsOn ? 'on' : 'off'} · levels ${cap ? `up to ${cap}` : 'any'}${botsOn ? ` · bot levels: ${levelText}` : ''} · made by ${isYou ? 'you' : mine.host} · ${left}`;
  }
  const bots = botsPerTeamChoices(mine.bots, mine.mode)[mine.bots]?.label ?? String(mine.bots);
  return `${modeName(mine.mode)} · bots: ${bots}${mine.bots > 0 ? ` · bot levels: ${levelText}` : ''} · hosted by ${mine.host} · ${left}`;
}
