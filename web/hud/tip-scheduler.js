import { TIPS, tipOf } from './tip-catalogue.js';

/**
 * Paces the tips of one arena visit: what asks for a tip (an event, or a condition that held a
 * while), and when one may show (never in a fight, a menu or a wind-up, never too soon after the
 * last).
 * @typedef {import('./tip-account.js').TipAccount} TipAccount
 * @typedef {import('./tip-catalogue.js').TipId} TipId
 *
 * @typedef {object} TipArenaState
 * @property {number} level
 * @property {boolean} dead
 * @property {boolean} matchRunning
 * @property {number | null} ownShrineBias
 * @property {boolean} monsters
 * @property {boolean} wildHotbar
 * @property {boolean} arenaEvent
 * @property {boolean} inPool
 * @property {number} statPointsOnEntry
 * @property {boolean} bigScreen
 *
 * @typedef {object} TipBusy
 * @property {boolean} menu a menu is open
 * @property {boolean} windUp a spell winds up
 * @property {number} lastFightAt the last time the player hurt, was hit, cast or was in combat
 */

const ENTRY_QUIET_MS = 4000;
const HOLD_MS = 1500;
const BEGINNER_LEVEL = 5;
const CHAT_AFTER_MS = 90000;
const STUCK_AFTER_MS = 180000;
/** @type {Partial<Record<TipId, number>>} */
const TRIGGER_WAIT_MS = { nopower: 45000, levelup: 180000 };
const TRIGGER_WAIT_OTHERS_MS = 30000;

/** @type {Record<string, (state: TipArenaState, inArenaMs: number) => boolean>} */
const CONDITIONS = {
  death: (s) => s.dead,
  welcome: () => true,
  controls: () => true,
  shrine: (s) => !s.dead && s.matchRunning && s.ownShrineBias !== null && s.ownShrineBias > 0 && s.ownShrineBias < 50,
  monsters: (s) => s.monsters,
  wildhotbar: (s) => s.wildHotbar,
  event: (s) => s.arenaEvent,
  pool: (s) => !s.dead && s.inPool,
  statpoints: (s) => !s.dead && s.statPointsOnEntry > 0,
  chat: (s, t) => !s.dead && t >= CHAT_AFTER_MS,
  stuck: (s, t) => !s.dead && t >= STUCK_AFTER_MS,
  hudsize: (s) => !s.dead && s.bigScreen,
};

export class TipScheduler {
  /** @type {Map<string, { since: number, until: number, triggered: boolean }>} */
  waiting = new Map();

  /**
   * @param {TipAccount} account
   * @param {number} enteredAt
   * @param {number} level the player's level on entering
   */
  constructor(account, enteredAt, level) {
    this.account = account;
    this.enteredAt = enteredAt;
    this.level = level;
  }

  /** @param {string} id */
  #offered(id) {
    const tip = tipOf(id);
    return tip !== null && !this.account.seen.has(id) && !(tip.beginner && this.level > BEGINNER_LEVEL);
  }

  /**
   * A tip an event asks for; it waits from its first trigger for its time.
   * @param {TipId} id
   * @param {number} now
   */
  trigger(id, now) {
    if (!this.#offered(id) || this.waiting.get(id)?.triggered) return;
    this.waiting.set(id, { since: now, until: now + (TRIGGER_WAIT_MS[id] ?? TRIGGER_WAIT_OTHERS_MS), triggered: true });
  }

  /**
   * @param {TipArenaState} state
   * @param {number} now
   */
  observe(state, now) {
    this.level = state.level;
    const inArena = now - this.enteredAt;
    for (const [id, wait] of this.waiting) {
      const holds = CONDITIONS[id]?.(state, inArena) ?? false;
      if (wait.triggered ? now >= wait.until : !holds) this.waiting.delete(id);
    }
    for (const [id, holds] of Object.entries(CONDITIONS)) {
      if (!this.waiting.has(id) && holds(state, inArena) && this.#offered(id)) this.waiting.set(id, { since: now, until: Infinity, triggered: false });
    }
  }

  /** @param {number} now */
  blocked(now) {
    const { account } = this;
    return !account.known || !account.rules.enabled || account.off
      || now - this.enteredAt < ENTRY_QUIET_MS || now - account.lastShownAt < account.rules.gapSec * 1000;
  }

  /**
   * The tip to show now, marked shown, or null.
   * @param {number} now
   * @param {TipBusy} busy
   * @returns {TipId | null}
   */
  next(now, busy) {
    if (this.blocked(now) || busy.menu || busy.windUp || now - busy.lastFightAt < this.account.rules.quietSec * 1000) return null;
    for (const tip of TIPS) {
      const wait = this.waiting.get(tip.id);
      if (!wait || !this.#offered(tip.id) || !(wait.triggered || now - wait.since >= HOLD_MS)) continue;
      this.waiting.delete(tip.id);
      this.account.shown(tip.id, now);
      return tip.id;
    }
    return null;
  }

  /** The visit is over: nothing waits any more. */
  dispose() {
    this.waiting.clear();
  }
}
