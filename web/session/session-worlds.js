import { sleep } from './clock.js';
import { ofType } from './game-socket.js';
import { isRefusal, refusalText } from './refusal.js';
import { Refused } from './session-errors.js';
import { forgetArena } from '../world/session-state.js';
import { withoutType } from '../wire/message-fields.js';

/**
 * Entering and leaving the tavern and the arenas.
 * @typedef {import('./game-client.js').GameClient} GameClient
 * @typedef {import('../wire/message-codec.js').Message} Message
 * @typedef {import('./game-socket.js').MessageTest} MessageTest
 *
 * @typedef {object} ArenaStart
 * @property {number} id this player's id in the arena
 * @property {number} x
 * @property {number} y
 * @property {number} z
 * @property {number | null} team null when neither the server nor the rules tell
 */

const TAVERN = 255;
const REFUSAL_WAIT_MS = 8000;
const ARENA_WAIT_MS = 10000;
const RESUMED_WAIT_MS = 8000;
const PLAYERS_WAIT_MS = 1000;
const WRAPUP_WAIT_MS = 5000;
const TEAM_RETRIES = 10;
const TEAM_RETRY_MS = 30;
const CROWD = 10;
const TAVERN_LINES = 500;
const FREE_FOR_ALL_RULE = 32;

/** @type {ThisType<GameClient> & Record<string, Function>} */
export const worldOperations = {
  /**
   * Waits for the expected answer, or a system line that refuses the request.
   * @param {MessageTest} test
   * @param {() => void} send
   * @param {string} label
   * @param {number} [timeoutMs]
   * @returns {Promise<Message>}
   */
  async orRefusal(test, send, label, timeoutMs = REFUSAL_WAIT_MS) {
    const answer = await this.conn.requestOf((message) => test(message) || isRefusal(message), send, timeoutMs, label);
    if (!test(answer)) throw new Refused(refusalText(answer));
    return answer;
  },

  clearTavernChat() {
    this.tavernChat = [];
    this.raise('TavernReset', null);
  },

  /** @param {string} name @param {number} [team] */
  async enterTavern(name, team = 0) {
    this.clearTavernChat();
    await this.orRefusal(
      ofType('enteredWorld', null),
      () => this.conn.send({ type: 'enterWorld', worldId: TAVERN, team, name }),
      'enteredWorld',
    );
  },

  /**
   * Back into the tavern after a reconnect, keeping the lines already shown.
   * @param {string} name
   * @param {number} team
   * @param {number} lastSeenAt time of the last line seen
   */
  async rejoinTavern(name, team, lastSeenAt) {
    const shown = this.tavernChat;
    this.rejoinLines = [];
    try {
      await this.orRefusal(
        ofType('enteredWorld', null),
        () => this.conn.send({ type: 'enterWorld', worldId: TAVERN, team, name }),
        'enteredWorld',
      );
    } finally {
      const arrived = this.rejoinLines ?? [];
      this.rejoinLines = null;
      this.tavernChat = mergeTavernLines(shown, arrived, lastSeenAt, this.username).slice(-TAVERN_LINES);
      this.raise('TavernReset', null);
    }
  },

  /**
   * @param {number} arenaId
   * @param {number} team
   * @param {string} name
   * @returns {Promise<ArenaStart>}
   */
  async joinArena(arenaId, team, name) {
    forgetArena(this.mirror, false);
    this.arenaId = arenaId;
    const arrival = this.waitForArrival();
    try {
      this.conn.send({ type: 'botPreference', fill: this.botFill ? 1 : 0 });
      const ui = this.uiMessage();
      if (ui) this.conn.send(ui);
      await this.orRefusal(
        ofType('arenaEntry', null),
        () => this.conn.send({ type: 'enterWorld', worldId: arenaId, team, name }),
        'arenaEntry',
        ARENA_WAIT_MS,
      );
    } catch (error) {
      arrival.drop();
      this.arenaId = 0;
      throw error;
    }
    return this.settleInArena(arrival, team & 3);
  },

  /** @returns {Promise<ArenaStart | null>} nothing when the place is gone */
  async resumeInto() {
    const held = this.heldPlace;
    if (!held) return null;
    this.heldPlace = null;
    forgetArena(this.mirror, false);
    this.arenaId = held.arenaId;
    const arrival = this.waitForArrival();
    let answer = null;
    try {
      answer = await this.conn.request('resumed', () => this.conn.send({ type: 'resumeSession' }), null, RESUMED_WAIT_MS);
    } catch {
      answer = null;
    }
    if (!answer || answer.result !== 1) {
      arrival.drop();
      this.arenaId = 0;
      return null;
    }
    return this.settleInArena(arrival, null);
  },

  /** The server's answers that place this player: its arena id and its start. */
  waitForArrival() {
    const id = this.conn.wait(ofType('playerId', null), ARENA_WAIT_MS, 'playerId');
    const yank = this.conn.wait(ofType('playerYank', null), ARENA_WAIT_MS, 'playerYank');
    id.answer.catch(() => {});
    yank.answer.catch(() => {});
    return {
      id: id.answer,
      yank: yank.answer,
      drop() {
        id.drop();
        yank.drop();
      },
    };
  },

  /**
   * @param {{ id: Promise<Message>, yank: Promise<Message> }} arrival
   * @param {number | null} requestedTeam
   * @returns {Promise<ArenaStart>}
   */
  async settleInArena(arrival, requestedTeam) {
    const id = await arrival.id;
    this.arenaPlayerId = /** @type {number} */ (id.playerId);
    this.players.delete(this.arenaPlayerId);
    const start = await arrival.yank;
    let listed = 0;
    try {
      const listing = await this.conn.request(
        'playerEnterLarge',
        () => this.conn.send({ type: 'requestAllPlayers' }),
        null,
        PLAYERS_WAIT_MS,
      );
      listed = /** @type {any[]} */ (listing.players).length;
    } catch (error) {
      if (/** @type {Error} */ (error).name !== 'Timeout') throw error;
    }
    // A big arena lists its players in several messages; this player may come in a later one.
    for (let i = 0; i < TEAM_RETRIES && this.arenaTeam === null && listed >= CROWD; i += 1) {
      await sleep(this.clock, TEAM_RETRY_MS);
    }
    let team = this.arenaTeam;
    if (team === null) team = (this.rules.ruleBits & FREE_FOR_ALL_RULE) !== 0 ? 0 : requestedTeam;
    this.arenaTeam = team;
    return {
      id: this.arenaPlayerId,
      x: /** @type {number} */ (start.x),
      y: /** @type {number} */ (start.y),
      z: /** @type {number} */ (start.z),
      team,
    };
  },

  leaveArena() {
    this.clearTavernChat();
    const resultsShown = this.matchResult !== null;
    const wrapup = this.conn.wait(
      (message) => message.type === 'stayWrapup' && (/** @type {number} */ (message.flags) & 1) === 0,
      WRAPUP_WAIT_MS,
      'stayWrapup',
    );
    wrapup.answer.then(
      (message) => {
        this.lastExit = { ...withoutType(message), at: this.now(), resultsShown };
      },
      () => {},
    );
    try {
      this.conn.send({ type: 'exitWorld' });
    } finally {
      const gone = [...this.players.values()];
      forgetArena(this.mirror, true);
      for (const player of gone) this.raise('playerLeft', player);
    }
  },
};

/**
 * The lines already shown, then the lines that arrived since the last one seen. Own lines
 * that the server did not echo back (same name ignoring case, same text, matched from the
 * newest) are marked unsent.
 * @param {any[]} shown
 * @param {any[]} arrived
 * @param {number} lastSeenAt
 * @param {string} username
 */
export function mergeTavernLines(shown, arrived, lastSeenAt, username) {
  const own = username.toLowerCase();
  const fresh = arrived.filter((line) => line.at > lastSeenAt);
  const echoed = new Set();
  const kept = shown.map((line) => ({ ...line }));
  for (let i = kept.length - 1; i >= 0; i -= 1) {
    const line = kept[i];
    if (line.at <= lastSeenAt || String(line.name).toLowerCase() !== own) continue;
    let match = -1;
    for (let j = fresh.length - 1; j >= 0; j -= 1) {
      const candidate = fresh[j];
      if (!echoed.has(j) && String(candidate.name).toLowerCase() === own && candidate.text === line.text) {
        match = j;
        break;
      }
    }
    if (match >= 0) echoed.add(match);
    else line.unsent = true;
  }
  return [...kept, ...fresh.filter((_, index) => !echoed.has(index))];
}
