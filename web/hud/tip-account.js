import { prefStore } from '../shell/pref-store.js';

/**
 * The account's record of seen tips, kept by the server: the page applies the tip state the
 * session hands over and speaks the tip actions through it.
 * @typedef {object} TipState the session's tip state
 * @property {boolean} enabled
 * @property {boolean} off
 * @property {boolean} fresh
 * @property {number} quietSec
 * @property {number} gapSec
 * @property {string[]} seen
 *
 * @typedef {object} TipSession the part of the game session the account uses
 * @property {TipState | null} tips
 * @property {(listener: (state: TipState) => void) => () => void} onTips
 * @property {(action: number, ids: string[]) => void} tipAction
 */

export const TIP_ACTION = Object.freeze({ seen: 1, off: 2, on: 3, reset: 4 });
/** What an old local "cv.hints" count marks as seen. */
const OLD_HINTS = ['welcome', 'controls', 'pool', 'death'];

export class TipAccount {
  known = false;
  rules = { enabled: true, gapSec: 60, quietSec: 8 };
  off = false;
  lastShownAt = -Infinity;
  /** @type {Set<string>} */
  seen = new Set();
  /** Ids marked seen here that the server has not confirmed yet. @type {Set<string>} */
  unconfirmed = new Set();
  /** @type {TipSession | null} */
  #session = null;
  /** @type {(() => void) | null} */
  #unlisten = null;
  /** @type {Set<() => void>} */
  #listeners = new Set();

  /** @param {{ prefs?: Pick<typeof prefStore, 'get' | 'remove'> }} [options] */
  constructor({ prefs = prefStore } = {}) {
    this.prefs = prefs;
  }

  /** A new session starts unknown: nothing of another account's record stays. @param {TipSession} session */
  bind(session) {
    this.#unlisten?.();
    if (session !== this.#session) this.#forget();
    this.#session = session;
    this.#unlisten = session.onTips((state) => this.#apply(state));
    if (session.tips) this.#apply(session.tips);
  }

  /**
   * Tells the listener of every change of the record; returns its removal.
   * @param {() => void} listener
   */
  onChange(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  /** @param {string[]} ids */
  mark(ids) {
    if (!ids.length) return;
    for (const id of ids) {
      this.seen.add(id);
      this.unconfirmed.add(id);
    }
    this.#tell(TIP_ACTION.seen, ids);
  }

  /**
   * @param {string} id
   * @param {number} now
   */
  shown(id, now) {
    this.lastShownAt = now;
    this.mark([id]);
  }

  /** @param {boolean} off */
  setOff(off) {
    this.off = off;
    this.#tell(off ? TIP_ACTION.off : TIP_ACTION.on, []);
  }

  reset() {
    this.seen.clear();
    this.unconfirmed.clear();
    this.off = false;
    this.#tell(TIP_ACTION.reset, []);
  }

  #forget() {
    this.known = false;
    this.lastShownAt = -Infinity;
    this.rules = { enabled: true, gapSec: 60, quietSec: 8 };
    this.off = false;
    this.seen = new Set();
    this.unconfirmed = new Set();
  }

  dispose() {
    this.#unlisten?.();
    this.#unlisten = null;
    this.#session = null;
  }

  /** @param {TipState} state */
  #apply(state) {
    this.known = true;
    this.rules = { enabled: state.enabled, gapSec: state.gapSec, quietSec: state.quietSec };
    this.off = state.off;
    for (const id of state.seen) this.unconfirmed.delete(id);
    this.seen = new Set([...state.seen, ...this.unconfirmed]);
    if (state.fresh) this.#carryOldHints();
    for (const listener of this.#listeners) listener();
  }

  /** A fresh account takes over what the page once kept itself, once. */
  #carryOldHints() {
    const old = this.prefs.get('hints');
    if (old === '') return;
    this.prefs.remove('hints');
    if (old === 'off') {
      this.setOff(true);
      return;
    }
    const count = Number(old);
    if (Number.isInteger(count) && count > 0) this.mark(OLD_HINTS.slice(0, count));
  }

  /**
   * @param {number} action
   * @param {string[]} ids
   */
  #tell(action, ids) {
    this.#session?.tipAction(action, ids);
    for (const listener of this.#listeners) listener();
  }
}
