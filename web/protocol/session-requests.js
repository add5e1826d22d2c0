import { ofType } from './game-socket.js';
import { parseJsonText } from './json-text.js';
import { Refused } from './session-errors.js';
import { withoutType, hasFlag as has } from './message-fields.js';

/**
 * One operation per request of the menu screens: characters, loadouts, looks, boards, quests,
 * the chronicle, private matches, tournaments, guilds, account, feedback, voice and sharing.
 * Each sends one message and waits for its answer; "refusable" ones also end at the server's
 * system line of refusal.
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('./message-codec.js').Message} Message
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

/** @type {ThisType<GameClient> & Record<string, Function>} */
export const requestOperations = {
  /**
   * @param {string} type
   * @param {Message} message
   * @param {((answer: Message) => boolean) | null} test
   * @param {number} timeoutMs
   */
  ask(type, message, test, timeoutMs) {
    return this.conn.request(type, () => this.conn.send(message), test, timeoutMs);
  },

  /**
   * @param {string} type
   * @param {Message} message
   * @param {((answer: Message) => boolean) | null} test
   * @param {string} [label]
   */
  askOrRefusal(type, message, test, label = type) {
    return this.orRefusal(ofType(type, test), () => this.conn.send(message), label);
  },

  /** The six character slots, asked one after another. */
  async slots() {
    for (let slot = 0; slot < SLOTS; slot += 1) {
      const answer = await this.ask(
        'characterInSlot',
        { type: 'requestCharacterInSlot', username: this.username, slot },
        (/** @type {any} */ m) => m.slot === slot,
        SLOT_WAIT_MS,
      );
      this.characters[slot] = answer.character ? { ...answer.character, slot } : null;
    }
    return this.characters.slice();
  },

  /** @param {number} slot @param {string} name @param {number} characterClass @param {number} [model] */
  async createCharacter(slot, name, characterClass, model = 0) {
    await this.askOrRefusal(
      'saveSuccess',
      { type: 'saveCharacter', username: this.username, slot, name, class: characterClass, model, level: 1 },
      (/** @type {any} */ m) => m.slot === slot,
    );
  },

  /** @param {any} character @param {number} slot @param {object} [changes] */
  async saveCharacter(character, slot, changes = {}) {
    await this.askOrRefusal(
      'saveSuccess',
      { ...characterFields(character, changes), type: 'saveCharacter', username: this.username, slot, flags: 0 },
      (/** @type {any} */ m) => m.slot === slot,
    );
  },

  /** @param {string} name */
  deleteCharacter(name) {
    this.conn.send({ type: 'deleteCharacter', name });
  },

  /**
   * @param {number} slot
   * @param {number} action list 0, save 1, load 2, rename 3, delete 4
   * @param {number} [index]
   * @param {string} [name]
   * @param {number[]} [keys]
   */
  async loadoutAction(slot, action, index = 0, name = '', keys = []) {
    let cleaned = '';
    if (action === 1 || action === 3) {
      cleaned = cleanLoadoutName(name);
      if (cleaned === '') throw new Refused('Give the loadout a name.');
      if (cleaned.length > LOADOUT_NAME) throw new Refused(`A loadout name has at most ${LOADOUT_NAME} characters.`);
    }
    await this.askOrRefusal(
      'loadouts',
      {
        type: 'loadoutAction',
        action,
        slot,
        index,
        name: cleaned,
        spellKeys: Array.from({ length: SPELL_KEYS }, (_, at) => ({ spell: keys[at] ?? 0 })),
      },
      (/** @type {any} */ m) => m.slot === slot && m.action === action,
    );
    return this.loadouts.get(slot) ?? null;
  },

  /** @param {number} slot */
  async respec(slot) {
    const answer = await this.askOrRefusal('respecDone', { type: 'respec', slot, confirm: 1 }, (/** @type {any} */ m) => m.slot === slot);
    return { refunded: answer.refunded, picks: answer.picks, cleared: answer.cleared, note: answer.note };
  },

  /** @param {number} slot */
  async resetStats(slot) {
    const answer = await this.askOrRefusal('characterUpdate', { type: 'resetStats', slot, confirm: 1 }, (/** @type {any} */ m) => m.slot === slot);
    return answer.character;
  },

  /** @param {number} slot @param {string} [id] without one, the list */
  async appearances(slot, id) {
    const answer = await this.askOrRefusal(
      'appearances',
      { type: 'appearanceAction', action: id === undefined ? 0 : 1, slot, id: id ?? '' },
      (/** @type {any} */ m) => m.slot === slot,
    );
    return withoutType(answer);
  },

  /** @param {number} slot @param {string} [id] without one, the list */
  async spellSkins(slot, id) {
    const answer = await this.askOrRefusal(
      'spellSkins',
      { type: 'skinAction', action: id === undefined ? 0 : 1, slot, id: id ?? '' },
      (/** @type {any} */ m) => m.slot === slot,
    );
    return withoutType(answer);
  },

  /** @param {number} classId @param {number} sort */
  async leaderboard(classId, sort) {
    const answer = await this.ask(
      'leaderboard',
      { type: 'requestLeaderboard', classId, sort },
      (/** @type {any} */ m) => m.classId === classId && m.sort === sort,
      BOARD_WAIT_MS,
    );
    return withoutType(answer);
  },

  /** @param {boolean} allTime @param {number} classId */
  async ascensionBoard(allTime, classId) {
    const flag = allTime ? 1 : 0;
    const answer = await this.ask(
      'ascensionBoard',
      { type: 'requestAscensionBoard', flags: flag, classId },
      (/** @type {any} */ m) => (m.flags & 1) === flag && m.classId === classId,
      BOARD_WAIT_MS,
    );
    return withoutType(answer);
  },

  /**
   * The answer does not repeat the length asked for: flag and class tell answers apart.
   * @param {boolean} allTime @param {number} classId @param {number} length
   */
  async matchRecords(allTime, classId, length) {
    const flag = allTime ? 1 : 0;
    const answer = await this.ask(
      'matchRecords',
      { type: 'requestMatchRecords', flags: flag, classId, length },
      (/** @type {any} */ m) => (m.flags & 1) === flag && m.classId === classId,
      BOARD_WAIT_MS,
    );
    return withoutType(answer);
  },

  /** Rows by slot, each with this week's tally when one came. */
  async myStats() {
    const answer = await this.ask('characterStats', { type: 'requestMyStats', ext: { flags: 1 } }, null, BOARD_WAIT_MS);
    return answer.rows.map((/** @type {any} */ row) => ({ ...row, week: this.characterWeek?.rows.get(row.slot) ?? null }));
  },

  /** @param {number | string} slotOrName a slot, or a character's name */
  async feats(slotOrName) {
    const byName = typeof slotOrName === 'string';
    const wanted = byName ? slotOrName.toLowerCase() : '';
    const answer = await this.askOrRefusal(
      'feats',
      { type: 'requestFeats', slot: byName ? BY_NAME : slotOrName, name: byName ? slotOrName : '' },
      (/** @type {any} */ m) => (byName ? m.name.toLowerCase() === wanted : m.slot === slotOrName),
    );
    return withoutType(answer);
  },

  /** @param {number} slot */
  async chronicle(slot) {
    const answer = await this.askOrRefusal('chronicle', { type: 'requestChronicle', slot, action: 0 }, (/** @type {any} */ m) => m.slot === slot);
    return withoutType(answer);
  },

  /** @param {number} slot @param {number} entry */
  async chronicleMatch(slot, entry) {
    const answer = await this.askOrRefusal(
      'chronicleMatch',
      { type: 'requestChronicle', slot, action: 1, entry },
      (/** @type {any} */ m) => m.slot === slot && m.entry === entry,
    );
    return withoutType(answer);
  },

  /** @param {number} action @param {number} [index] @param {string} [title] */
  async questRequest(action, index = 0, title = '') {
    const answer = await this.askOrRefusal(
      'quests',
      { type: 'questAction', action, index, title },
      (/** @type {any} */ m) => has(m.flags, 4),
    );
    return withoutType(answer);
  },

  questState() {
    return this.questRequest(0);
  },

  /** @param {number} index */
  questReroll(index) {
    return this.questRequest(1, index);
  },

  /** @param {string} [title] none clears the title */
  questTitle(title) {
    return title ? this.questRequest(2, 0, title) : this.questRequest(2, 1);
  },

  /** @param {boolean} on */
  questReminders(on) {
    return this.questRequest(4, on ? 1 : 0);
  },

  /** @param {number} setting */
  questSeasonRanks(setting) {
    return this.questRequest(5, setting);
  },

  async seasonBoard() {
    const answer = await this.ask('seasonBoard', { type: 'questAction', action: 3 }, null, BOARD_WAIT_MS);
    return withoutType(answer);
  },

  async privateState() {
    const answer = await this.ask(
      'privateState',
      { type: 'privateAction', action: 0 },
      (/** @type {any} */ m) => (has(m.flags, 2) && m.maps.length > 0) || (m.flags & 3) === 2,
      STATE_WAIT_MS,
    );
    return withoutType(answer);
  },

  /**
   * @param {number} action host 1, invite 2, join by code 3, kick 4, close 5
   * @param {number} [mode] @param {number} [bots] @param {number} [arena] @param {string} [name]
   * @param {string} [code] @param {number} [teamSize] @param {number} [matchMinutes]
   */
  async privateDo(action, mode = 0, bots = 0, arena = 0, name = '', code = '', teamSize, matchMinutes) {
    /** @type {Message} */
    const message = { type: 'privateAction', action, mode, bots, arenaId: arena, name, code };
    if (teamSize !== undefined || matchMinutes !== undefined) {
      message.ext = { teamSize: teamSize ?? 0, matchMin: matchMinutes ?? 0 };
    }
    const answer = await this.ask('privateState', message, (/** @type {any} */ m) => has(m.flags, 1), STATE_WAIT_MS);
    return { ok: answer.result === 0, note: answer.note, arena: answer.arenaId };
  },

  /** @param {number} op @param {number} tournament @param {number} [arg] */
  async tourneyDo(op, tournament, arg = 0) {
    const answer = await this.ask(
      'tourneyState',
      { type: 'tourneyAction', op, tournamentId: tournament, arg },
      (/** @type {any} */ m) => has(m.flags, 1),
      STATE_WAIT_MS,
    );
    const state = parseJsonText(answer.json) ?? {};
    return { ok: answer.result === 0, note: state.note ?? '', prompt: state.prompt ?? null };
  },

  /** @param {number} action state 0, image 1, link 2, Discord 3 @param {number} [match] */
  async shareDo(action, match = 0) {
    try {
      const answer = await this.ask(
        'shareState',
        { type: 'shareResults', action, match },
        (/** @type {any} */ m) => has(m.flags, 1),
        action === 3 ? DISCORD_SHARE_WAIT_MS : BOARD_WAIT_MS,
      );
      return parseJsonText(answer.json) ?? {};
    } catch {
      return { ok: false, note: NO_ANSWER_NOTE };
    }
  },

  /** @param {number} [action] state 0, join 1, show mark 2, hide mark 3 */
  async voiceDo(action = 1) {
    try {
      const answer = await this.ask('voiceState', { type: 'voiceAction', action }, (/** @type {any} */ m) => has(m.flags, 1), VOICE_WAIT_MS);
      const state = parseJsonText(answer.json) ?? {};
      if (typeof state.on === 'boolean') this.voiceOn = state.on;
      return state;
    } catch {
      return { ok: false, note: NO_ANSWER_NOTE };
    }
  },

  /**
   * @param {number} action @param {number} [arg] @param {number} [guild] @param {string} [name]
   * @param {string} [guildName] @param {string} [tag]
   */
  async guildRequest(action, arg = 0, guild = 0, name = '', guildName = '', tag = '') {
    return this.ask(
      'guildState',
      { type: 'guildAction', action, arg, guildId: guild, name, guildName, tag },
      (/** @type {any} */ m) => has(m.flags, 1),
      STATE_WAIT_MS,
    );
  },

  /** @param {number} action @param {...any} rest argument, guild, name, guild name, tag */
  async guildDo(action, ...rest) {
    const answer = await this.guildRequest(action, ...rest);
    return { ok: answer.result === 0, note: answer.note };
  },

  async guildState() {
    return withoutType(await this.guildRequest(0));
  },

  /** @param {number} action @param {number} [guild] @param {string} [name] */
  async accountShareRequest(action, guild = 0, name = '') {
    const card = action === 8;
    return this.ask(
      'accountShareState',
      { type: 'accountShare', action, guildId: guild, name },
      (/** @type {any} */ m) => has(m.flags, 1) && (card ? has(m.flags, 16) || has(m.flags, 2) : !has(m.flags, 16)),
      STATE_WAIT_MS,
    );
  },

  /** @param {number} action @param {number} [guild] @param {string} [name] */
  async accountShareDo(action, guild, name) {
    const answer = await this.accountShareRequest(action, guild, name);
    return { ok: !has(answer.flags, 2), note: answer.note };
  },

  /** @param {number} guild */
  async guildSharePreview(guild) {
    const answer = await this.accountShareRequest(2, guild);
    return { ok: !has(answer.flags, 2), note: answer.note, rows: answer.rows };
  },

  /** @param {string} name */
  async accountCard(name) {
    const answer = await this.accountShareRequest(8, 0, name);
    if (has(answer.flags, 2)) throw new Refused(answer.note);
    return withoutType(answer);
  },

  async accountState() {
    const answer = await this.ask('accountState', { type: 'accountAction', action: 0 }, (/** @type {any} */ m) => has(m.flags, 1), BOARD_WAIT_MS);
    return parseJsonText(answer.json);
  },

  /** @param {string} name */
  async renameAccount(name) {
    const answer = await this.ask('accountState', { type: 'accountAction', action: 1, name }, (/** @type {any} */ m) => has(m.flags, 1), BOARD_WAIT_MS);
    const record = parseJsonText(answer.json);
    if (record && typeof record.error === 'string' && record.error) throw new Refused(record.error);
    return record;
  },

  /** @param {Message} message */
  async accountDeleteRequest(message) {
    const answer = await this.ask('accountDeleteState', message, null, BOARD_WAIT_MS);
    const record = parseJsonText(answer.json) ?? {};
    if (has(answer.flags, 4)) throw new Refused(typeof record.error === 'string' && record.error ? record.error : 'Refused.');
    return { answer, record };
  },

  async deletionInfo() {
    return (await this.accountDeleteRequest({ type: 'accountDelete', action: 0 })).record;
  },

  /** @param {string} name @param {string} token the deletion code the server gave @param {boolean} understood */
  async deleteAccount(name, token, understood) {
    const { answer, record } = await this.accountDeleteRequest({
      type: 'accountDelete',
      action: 1,
      name,
      token,
      understood: understood ? 1 : 0,
    });
    if (!has(answer.flags, 2)) throw new Refused('The server did not delete the account.');
    return record;
  },

  /**
   * @param {number} kind @param {string} ui the interface mode @param {string} build
   * @param {string} from @param {string} subject @param {string} text
   */
  async sendFeedback(kind, ui, build, from, subject, text) {
    const answer = await this.ask(
      'feedbackState',
      { type: 'feedbackAction', action: 0, kind, ui: ui === 'classic' ? 1 : 0, build, from, subject, text },
      (/** @type {any} */ m) => has(m.flags, 1),
      STATE_WAIT_MS,
    );
    return { ok: answer.result === 0, note: answer.note };
  },

  async feedbackList() {
    const answer = await this.askOrRefusal(
      'feedbackState',
      { type: 'feedbackAction', action: 1 },
      (/** @type {any} */ m) => has(m.flags, 2),
      'the reports',
    );
    return answer.rows;
  },

  /** @param {string} [from] where the list goes on from */
  async myFeedback(from = '') {
    const answer = await this.ask(
      'myFeedback',
      { type: 'feedbackAction', action: 2, from },
      (/** @type {any} */ m) => has(m.flags, 1) || has(m.flags, 4),
      STATE_WAIT_MS,
    );
    const record = parseJsonText(answer.json) ?? {};
    if (has(answer.flags, 4) || !Array.isArray(record.tickets)) {
      throw new Refused(typeof record.error === 'string' && record.error ? record.error : 'Your reports could not be loaded.');
    }
    return { tickets: record.tickets, more: record.more === true };
  },

  /** @param {number | string} ticket its id @param {string} text */
  async feedbackFollowup(ticket, text) {
    let answer;
    try {
      answer = await this.ask(
        'myFeedback',
        { type: 'feedbackAction', action: 4, from: String(ticket), text },
        (/** @type {any} */ m) => has(m.flags, 8),
        BOARD_WAIT_MS,
      );
    } catch (error) {
      const name = /** @type {Error} */ (error).name;
      if (name === 'ConnectionClosed') throw new Refused('The connection dropped. Your comment is kept - try again in a moment.');
      if (name === 'Timeout') throw new Refused('No answer from the server. Your comment is kept - try again after reloading the page.');
      throw error;
    }
    const record = parseJsonText(answer.json) ?? {};
    if (record.ok === false || !record.ticket) {
      throw new Refused(typeof record.error === 'string' && record.error ? record.error : 'Your comment could not be added.');
    }
    return record.ticket;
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

  /** @param {unknown} settings */
  savePrefs(settings) {
    if (!this.prefsKnown || !this.conn.open) return;
    this.conn.send({ type: 'prefsSave', flags: 0, json: JSON.stringify(settings) });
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
