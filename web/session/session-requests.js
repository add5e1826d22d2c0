import { parseJsonText } from '../wire/json-text.js';
import { withoutType, hasFlag as has } from '../wire/message-fields.js';
import { Refused } from './session-errors.js';
import { isRefusal, refusalText } from './refusal.js';
import { prefsJson } from '../world/synced-prefs.js';

/**
 * The requests of the menu screens (characters, loadouts, looks, boards, quests, the chronicle,
 * private matches, tournaments, guilds, account, feedback, voice and sharing) as one table:
 * each row says what is sent, which answer ends the wait, how long it may take and whether
 * the server's system line of refusal ends it too. One `ask` walks a row; each named row is an
 * operation of the `GameClient` with the row's arguments.
 *
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('../wire/message-codec.js').Message} Message
 *
 * @typedef {object} RequestRow
 * @property {(client: GameClient, ...args: any[]) => Message} send the message sent; may refuse
 *   its arguments with `Refused` before anything goes out
 * @property {string} reply the type of the answer
 * @property {(answer: any, sent: any) => boolean} [matches] which answer of that type answers
 *   the message sent
 * @property {number | ((sent: any) => number)} [timeoutMs] without it, 8000 for refusable rows
 *   and 5000 otherwise
 * @property {boolean} [refusable] a system line of refusal ends the wait with `Refused`
 * @property {string} [label] names the answer in a time-out's text, when not its type
 * @property {(answer: any, client: GameClient, ...args: any[]) => unknown} [result] what the
 *   operation gives; the answer's fields without its type when left out
 * @property {(error: unknown) => unknown} [failed] turns a failure into a result or another error
 */

const SLOTS = 6;
const SLOT_WAIT_MS = 5000;
const BOARD_WAIT_MS = 8000;
const STATE_WAIT_MS = 10000;
const DISCORD_SHARE_WAIT_MS = 20000;
const VOICE_WAIT_MS = 15000;
const BY_NAME = 255;
const LOADOUT_NAME = 24;
const SPELL_KEYS = 14;
const MOST_TIP_IDS = 16;
const DISCORD_SHARE = 3;
const ACCOUNT_CARD = 8;
const NO_ANSWER_NOTE = "The server didn't answer. Try again in a moment.";

const SCORES = [
  'agility', 'constitution', 'memory', 'reasoning', 'discipline',
  'empathy', 'intuition', 'presence', 'quickness', 'strength',
];

/**
 * A loadout name as the server takes it: printable ASCII, single blanks, trimmed.
 * @param {string} name
 */
export function cleanLoadoutName(name) {
  return String(name)
    .replace(/[\t\r\n]/g, ' ')
    .replace(/[^\x20-\x7e]/g, '')
    .replace(/ {2,}/g, ' ')
    .trim();
}

/**
 * The whole character as `saveCharacter` sends it, with the changed keys, scores or list
 * levels taken from the changes.
 * @param {any} character as `characterInSlot` gave it
 * @param {{ spellKeys?: number[], scores?: Record<string, number>, listLevels?: ArrayLike<number> }} changes
 */
export function characterFields(character, changes) {
  const fields = { ...character };
  delete fields.slot;
  for (const score of SCORES) {
    if (changes.scores && typeof changes.scores[score] === 'number') fields[score] = changes.scores[score];
  }
  if (changes.listLevels) fields.listLevels = Uint8Array.from(changes.listLevels);
  const keys = changes.spellKeys ?? (character.spellKeys ?? []).map((/** @type {any} */ key) => key.spell);
  fields.spellKeys = Array.from({ length: SPELL_KEYS }, (_, index) => ({ spell: keys[index] ?? 0 }));
  return fields;
}

/** @param {number[]} keys */
const spellKeys = (keys) => Array.from({ length: SPELL_KEYS }, (_, at) => ({ spell: keys[at] ?? 0 }));

/** @param {string} [error] @param {string} fallback */
const refusedWith = (error, fallback) => new Refused(typeof error === 'string' && error ? error : fallback);

/** @param {any} answer */
const okAndNote = (answer) => ({ ok: answer.result === 0, note: answer.note });

/** @param {any} answer */
const answerRecord = (answer) => parseJsonText(answer.json);

/** A failure the menus show as a note instead. */
const noAnswerNote = () => ({ ok: false, note: NO_ANSWER_NOTE });

/** @param {any} m @param {any} sent */
const ofSlot = (m, sent) => m.slot === sent.slot;

/** @param {any} m */
const asked = (m) => has(m.flags, 1);

/** @param {number} action @param {number} [index] @param {string} [title] @returns {RequestRow} */
const questRow = (action, index = 0, title = '') => ({
  send: () => ({ type: 'questAction', action, index, title }),
  reply: 'quests',
  matches: (m) => has(m.flags, 4),
  refusable: true,
});

/**
 * @param {(...args: any[]) => Message} send
 * @param {RequestRow['result']} result
 * @returns {RequestRow}
 */
const guildRow = (send, result) => ({ send: (_, ...args) => send(...args), reply: 'guildState', matches: asked, timeoutMs: STATE_WAIT_MS, result });

/**
 * @param {(...args: any[]) => Message} send
 * @param {RequestRow['result']} result
 * @returns {RequestRow}
 */
const accountShareRow = (send, result) => ({
  send: (_, ...args) => send(...args),
  reply: 'accountShareState',
  matches: (m, sent) => asked(m) && (sent.action === ACCOUNT_CARD ? has(m.flags, 16) || has(m.flags, 2) : !has(m.flags, 16)),
  timeoutMs: STATE_WAIT_MS,
  result,
});

/**
 * @param {(...args: any[]) => Message} send
 * @param {(answer: any, record: any) => unknown} result
 * @returns {RequestRow}
 */
const accountDeleteRow = (send, result) => ({
  send: (_, ...args) => send(...args),
  reply: 'accountDeleteState',
  timeoutMs: BOARD_WAIT_MS,
  result: (answer) => {
    const record = parseJsonText(answer.json) ?? {};
    if (has(answer.flags, 4)) throw refusedWith(record.error, 'Refused.');
    return result(answer, record);
  },
});

/** One character slot; `slots` asks the six in turn. */
export const SLOT_REQUEST = /** @type {RequestRow} */ ({
  send: (client, slot) => ({ type: 'requestCharacterInSlot', username: client.username, slot }),
  reply: 'characterInSlot',
  matches: ofSlot,
  timeoutMs: SLOT_WAIT_MS,
  result: (answer, client, slot) => {
    client.characters[slot] = answer.character ? { ...answer.character, slot } : null;
    return client.characters[slot];
  },
});

/** @type {Readonly<Record<string, RequestRow>>} */
export const REQUESTS = Object.freeze({
  createCharacter: {
    send: (client, slot, name, characterClass, model = 0) => ({
      type: 'saveCharacter', username: client.username, slot, name, class: characterClass, model, level: 1,
    }),
    reply: 'saveSuccess',
    matches: ofSlot,
    refusable: true,
    result: () => undefined,
  },
  saveCharacter: {
    send: (client, character, slot, changes = {}) => ({
      ...characterFields(character, changes), type: 'saveCharacter', username: client.username, slot, flags: 0,
    }),
    reply: 'saveSuccess',
    matches: ofSlot,
    refusable: true,
    result: () => undefined,
  },
  loadoutAction: {
    send: (client, slot, action, index = 0, name = '', keys = []) => {
      let cleaned = '';
      if (action === 1 || action === 3) {
        cleaned = cleanLoadoutName(name);
        if (cleaned === '') throw new Refused('Give the loadout a name.');
        if (cleaned.length > LOADOUT_NAME) throw new Refused(`A loadout name has at most ${LOADOUT_NAME} characters.`);
      }
      return { type: 'loadoutAction', action, slot, index, name: cleaned, spellKeys: spellKeys(keys) };
    },
    reply: 'loadouts',
    matches: (m, sent) => m.slot === sent.slot && m.action === sent.action,
    refusable: true,
    result: (answer, client, slot) => client.loadouts.get(slot) ?? null,
  },
  respec: {
    send: (_, slot) => ({ type: 'respec', slot, confirm: 1 }),
    reply: 'respecDone',
    matches: ofSlot,
    refusable: true,
    result: (answer) => ({ refunded: answer.refunded, picks: answer.picks, cleared: answer.cleared, note: answer.note }),
  },
  resetStats: {
    send: (_, slot) => ({ type: 'resetStats', slot, confirm: 1 }),
    reply: 'characterUpdate',
    matches: ofSlot,
    refusable: true,
    result: (answer) => answer.character,
  },
  appearances: {
    send: (_, slot, id) => ({ type: 'appearanceAction', action: id === undefined ? 0 : 1, slot, id: id ?? '' }),
    reply: 'appearances',
    matches: ofSlot,
    refusable: true,
  },
  spellSkins: {
    send: (_, slot, id) => ({ type: 'skinAction', action: id === undefined ? 0 : 1, slot, id: id ?? '' }),
    reply: 'spellSkins',
    matches: ofSlot,
    refusable: true,
  },
  leaderboard: {
    send: (_, classId, sort) => ({ type: 'requestLeaderboard', classId, sort }),
    reply: 'leaderboard',
    matches: (m, sent) => m.classId === sent.classId && m.sort === sent.sort,
    timeoutMs: BOARD_WAIT_MS,
  },
  ascensionBoard: {
    send: (_, allTime, classId) => ({ type: 'requestAscensionBoard', flags: allTime ? 1 : 0, classId }),
    reply: 'ascensionBoard',
    matches: (m, sent) => (m.flags & 1) === sent.flags && m.classId === sent.classId,
    timeoutMs: BOARD_WAIT_MS,
  },
  // The answer does not repeat the length asked for: flag and class tell answers apart.
  matchRecords: {
    send: (_, allTime, classId, length) => ({ type: 'requestMatchRecords', flags: allTime ? 1 : 0, classId, length }),
    reply: 'matchRecords',
    matches: (m, sent) => (m.flags & 1) === sent.flags && m.classId === sent.classId,
    timeoutMs: BOARD_WAIT_MS,
  },
  myStats: {
    send: () => ({ type: 'requestMyStats', ext: { flags: 1 } }),
    reply: 'characterStats',
    timeoutMs: BOARD_WAIT_MS,
    result: (answer, client) => answer.rows.map((/** @type {any} */ row) => ({ ...row, week: client.characterWeek?.rows.get(row.slot) ?? null })),
  },
  feats: {
    send: (_, slotOrName) => {
      const byName = typeof slotOrName === 'string';
      return { type: 'requestFeats', slot: byName ? BY_NAME : slotOrName, name: byName ? slotOrName : '' };
    },
    reply: 'feats',
    matches: (m, sent) => (sent.slot === BY_NAME ? m.name.toLowerCase() === sent.name.toLowerCase() : m.slot === sent.slot),
    refusable: true,
  },
  chronicle: {
    send: (_, slot) => ({ type: 'requestChronicle', slot, action: 0 }),
    reply: 'chronicle',
    matches: ofSlot,
    refusable: true,
  },
  chronicleMatch: {
    send: (_, slot, entry) => ({ type: 'requestChronicle', slot, action: 1, entry }),
    reply: 'chronicleMatch',
    matches: (m, sent) => m.slot === sent.slot && m.entry === sent.entry,
    refusable: true,
  },
  questState: questRow(0),
  questReroll: { ...questRow(1), send: (_, index) => ({ type: 'questAction', action: 1, index, title: '' }) },
  questTitle: {
    ...questRow(2),
    send: (_, title) => (title ? { type: 'questAction', action: 2, index: 0, title } : { type: 'questAction', action: 2, index: 1, title: '' }),
  },
  questReminders: { ...questRow(4), send: (_, on) => ({ type: 'questAction', action: 4, index: on ? 1 : 0, title: '' }) },
  questSeasonRanks: { ...questRow(5), send: (_, setting) => ({ type: 'questAction', action: 5, index: setting, title: '' }) },
  seasonBoard: {
    send: () => ({ type: 'questAction', action: 3 }),
    reply: 'seasonBoard',
    timeoutMs: BOARD_WAIT_MS,
  },
  privateState: {
    send: () => ({ type: 'privateAction', action: 0 }),
    reply: 'privateState',
    matches: (m) => (has(m.flags, 2) && m.maps.length > 0) || (m.flags & 3) === 2,
    timeoutMs: STATE_WAIT_MS,
  },
  privateDo: {
    send: (_, action, mode = 0, bots = 0, arena = 0, name = '', code = '', teamSize, matchMinutes) => {
      /** @type {Message} */
      const message = { type: 'privateAction', action, mode, bots, arenaId: arena, name, code };
      if (teamSize !== undefined || matchMinutes !== undefined) message.ext = { teamSize: teamSize ?? 0, matchMin: matchMinutes ?? 0 };
      return message;
    },
    reply: 'privateState',
    matches: asked,
    timeoutMs: STATE_WAIT_MS,
    result: (answer) => ({ ok: answer.result === 0, note: answer.note, arena: answer.arenaId }),
  },
  tourneyDo: {
    send: (_, op, tournament, arg = 0) => ({ type: 'tourneyAction', op, tournamentId: tournament, arg }),
    reply: 'tourneyState',
    matches: asked,
    timeoutMs: STATE_WAIT_MS,
    result: (answer) => {
      const state = answerRecord(answer) ?? {};
      return { ok: answer.result === 0, note: state.note ?? '', prompt: state.prompt ?? null };
    },
  },
  shareDo: {
    send: (_, action, match = 0) => ({ type: 'shareResults', action, match }),
    reply: 'shareState',
    matches: asked,
    timeoutMs: (sent) => (sent.action === DISCORD_SHARE ? DISCORD_SHARE_WAIT_MS : BOARD_WAIT_MS),
    result: (answer) => answerRecord(answer) ?? {},
    failed: noAnswerNote,
  },
  voiceDo: {
    send: (_, action = 1) => ({ type: 'voiceAction', action }),
    reply: 'voiceState',
    matches: asked,
    timeoutMs: VOICE_WAIT_MS,
    result: (answer, client) => {
      const state = answerRecord(answer) ?? {};
      if (typeof state.on === 'boolean') client.voiceOn = state.on;
      return state;
    },
    failed: noAnswerNote,
  },
  guildDo: guildRow(
    (action, arg = 0, guild = 0, name = '', guildName = '', tag = '') => ({ type: 'guildAction', action, arg, guildId: guild, name, guildName, tag }),
    okAndNote,
  ),
  guildState: guildRow(() => ({ type: 'guildAction', action: 0, arg: 0, guildId: 0, name: '', guildName: '', tag: '' }), withoutType),
  accountShareDo: accountShareRow(
    (action, guild = 0, name = '') => ({ type: 'accountShare', action, guildId: guild, name }),
    (answer) => ({ ok: !has(answer.flags, 2), note: answer.note }),
  ),
  guildSharePreview: accountShareRow(
    (guild) => ({ type: 'accountShare', action: 2, guildId: guild, name: '' }),
    (answer) => ({ ok: !has(answer.flags, 2), note: answer.note, rows: answer.rows }),
  ),
  accountCard: accountShareRow(
    (name) => ({ type: 'accountShare', action: ACCOUNT_CARD, guildId: 0, name }),
    (answer) => {
      if (has(answer.flags, 2)) throw new Refused(answer.note);
      return withoutType(answer);
    },
  ),
  accountState: {
    send: () => ({ type: 'accountAction', action: 0 }),
    reply: 'accountState',
    matches: asked,
    timeoutMs: BOARD_WAIT_MS,
    result: answerRecord,
  },
  renameAccount: {
    send: (_, name) => ({ type: 'accountAction', action: 1, name }),
    reply: 'accountState',
    matches: asked,
    timeoutMs: BOARD_WAIT_MS,
    result: (answer) => {
      const record = answerRecord(answer);
      if (record && typeof record.error === 'string' && record.error) throw new Refused(record.error);
      return record;
    },
  },
  deletionInfo: accountDeleteRow(() => ({ type: 'accountDelete', action: 0 }), (_, record) => record),
  deleteAccount: accountDeleteRow(
    (name, token, understood) => ({ type: 'accountDelete', action: 1, name, token, understood: understood ? 1 : 0 }),
    (answer, record) => {
      if (!has(answer.flags, 2)) throw new Refused('The server did not delete the account.');
      return record;
    },
  ),
  sendFeedback: {
    send: (_, kind, ui, build, from, subject, text) => ({
      type: 'feedbackAction', action: 0, kind, ui: ui === 'classic' ? 1 : 0, build, from, subject, text,
    }),
    reply: 'feedbackState',
    matches: asked,
    timeoutMs: STATE_WAIT_MS,
    result: okAndNote,
  },
  feedbackList: {
    send: () => ({ type: 'feedbackAction', action: 1 }),
    reply: 'feedbackState',
    matches: (m) => has(m.flags, 2),
    refusable: true,
    label: 'the reports',
    result: (answer) => answer.rows,
  },
  myFeedback: {
    send: (_, from = '') => ({ type: 'feedbackAction', action: 2, from }),
    reply: 'myFeedback',
    matches: (m) => has(m.flags, 1) || has(m.flags, 4),
    timeoutMs: STATE_WAIT_MS,
    result: (answer) => {
      const record = answerRecord(answer) ?? {};
      if (has(answer.flags, 4) || !Array.isArray(record.tickets)) throw refusedWith(record.error, 'Your reports could not be loaded.');
      return { tickets: record.tickets, more: record.more === true };
    },
  },
  feedbackFollowup: {
    send: (_, ticket, text) => ({ type: 'feedbackAction', action: 4, from: String(ticket), text }),
    reply: 'myFeedback',
    matches: (m) => has(m.flags, 8),
    timeoutMs: BOARD_WAIT_MS,
    result: (answer) => {
      const record = answerRecord(answer) ?? {};
      if (record.ok === false || !record.ticket) throw refusedWith(record.error, 'Your comment could not be added.');
      return record.ticket;
    },
    failed: (error) => {
      const name = /** @type {Error} */ (error).name;
      if (name === 'ConnectionClosed') throw new Refused('The connection dropped. Your comment is kept - try again in a moment.');
      if (name === 'Timeout') throw new Refused('No answer from the server. Your comment is kept - try again after reloading the page.');
      throw error;
    },
  },
});

/** @type {ThisType<GameClient> & Record<string, Function>} */
export const requestOperations = {
  /**
   * Sends a row's message and waits for its answer.
   * @param {RequestRow} row
   * @param {...any} args the operation's arguments
   */
  async ask(row, ...args) {
    let answer;
    try {
      const sent = row.send(this, ...args);
      const matches = (/** @type {Message} */ m) => m.type === row.reply && (!row.matches || row.matches(m, sent));
      const send = () => this.conn.send(sent);
      const timeoutMs = typeof row.timeoutMs === 'function' ? row.timeoutMs(sent) : row.timeoutMs;
      const label = row.label ?? row.reply;
      answer = row.refusable
        ? await this.orRefusal(matches, send, label, timeoutMs)
        : await this.conn.requestOf(matches, send, timeoutMs, label);
    } catch (error) {
      if (row.failed) return row.failed(error);
      throw error;
    }
    return row.result ? row.result(answer, this, ...args) : withoutType(answer);
  },

  /** The six character slots, asked one after another. */
  async slots() {
    for (let slot = 0; slot < SLOTS; slot += 1) await this.ask(SLOT_REQUEST, slot);
    return this.characters.slice();
  },

  /**
   * Deletes a character. The server answers a delete only when it refuses it, so the slots are
   * asked again behind it: a refusal comes before their answers, and a delete done shows in them.
   * @param {string} name
   */
  async deleteCharacter(name) {
    /** @type {string | null} */
    let refusal = null;
    const stop = this.conn.on((/** @type {Message} */ message) => {
      if (refusal === null && isRefusal(message)) refusal = refusalText(message);
    });
    try {
      this.conn.send({ type: 'deleteCharacter', name });
      await this.slots();
    } finally {
      stop();
    }
    if (refusal !== null) throw new Refused(refusal);
  },

  /** @param {number | string} ticket its id */
  feedbackSeen(ticket) {
    this.conn.send({ type: 'feedbackAction', action: 3, from: String(ticket) });
  },

  /** @param {number} action @param {string[]} ids */
  tipAction(action, ids) {
    if (!this.conn.open) return;
    this.conn.send({ type: 'tipAction', action, ids: ids.slice(0, MOST_TIP_IDS).map((id) => ({ id })) });
  },

  /**
   * Sends the synced settings once the server's copy is known and the connection is open.
   * @param {{ keys: Record<string, string> }} snapshot
   * @returns {boolean} whether it went out
   */
  savePrefs(snapshot) {
    if (!this.prefs || !this.conn.open) return false;
    this.conn.send({ type: 'prefsSave', flags: 0, json: prefsJson(snapshot) });
    return true;
  },

  /** @param {boolean} on */
  watchTavern(on) {
    if (on === this.tavernWatched) return;
    this.tavernWatched = on;
    if (on) this.clearTavernChat();
    this.conn.send({ type: 'watchTavern', on: on ? 1 : 0 });
  },

  /** @param {boolean} on */
  watchArenas(on) {
    this.conn.send({ type: 'watchArenas', on: on ? 1 : 0 });
  },
};

for (const [name, row] of Object.entries(REQUESTS)) {
  requestOperations[name] = function ask(/** @type {any[]} */ ...args) {
    return this.ask(row, ...args);
  };
}

