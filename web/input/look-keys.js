/**
 * Looking up and down with keys, one per arena. A press turns the view by the step in an eased
 * turn; holding on turns it at the look rate after a short wait, with a soft start; a step of
 * 0 turns at the rate for as long as the key is held. `update` answers the turn of a frame.
 * Times in milliseconds, settings in degrees, answers in radians (up is positive).
 * @typedef {'up' | 'down'} Side
 */

const RADIANS = Math.PI / 180;
const STEP_MS = 80;
const LEVEL_MS = 120;
const HOLD_WAIT_MS = 250;
const SOFT_START_S = 0.1;
/** Eased presses that can overlap; a press beyond them finishes the oldest at once. */
const EASE_SLOTS = 4;

/** @param {number} p from 0 to 1 */
const easeOut = (p) => 1 - (1 - p) ** 3;

/**
 * How far a hold has turned, in seconds at the full rate.
 * @param {number} heldMs
 */
function holdDistance(heldMs) {
  const h = (heldMs - HOLD_WAIT_MS) / 1000;
  if (h <= 0) return 0;
  return h < SOFT_START_S ? (h * h) / (2 * SOFT_START_S) : h - SOFT_START_S / 2;
}

class EasedTurn {
  active = false;
  start = 0;
  duration = 0;
  amount = 0;
  added = 0;

  /** @param {number} start @param {number} duration @param {number} amount */
  begin(start, duration, amount) {
    this.active = true;
    this.start = start;
    this.duration = duration;
    this.amount = amount;
    this.added = 0;
  }

  /** @param {number} now @returns {number} the part of the turn not yet added */
  advance(now) {
    if (!this.active) return 0;
    const p = Math.min(1, Math.max(0, (now - this.start) / this.duration));
    const covered = this.amount * easeOut(p);
    const part = covered - this.added;
    this.added = covered;
    if (p >= 1) this.active = false;
    return part;
  }

  /** @returns {number} what was left */
  finish() {
    if (!this.active) return 0;
    this.active = false;
    return this.amount - this.added;
  }
}

class HeldSide {
  held = false;
  smooth = false;
  since = 0;
  /** smooth: the time up to which the turn was added; stepped: the hold's turn added */
  mark = 0;

  /** @param {number} sign */
  constructor(sign) {
    this.sign = sign;
  }

  /** @param {number} now @param {number} rate radians per second */
  advance(now, rate) {
    if (!this.held) return 0;
    if (this.smooth) {
      const part = (this.sign * rate * (now - this.mark)) / 1000;
      this.mark = now;
      return part;
    }
    const covered = this.sign * rate * holdDistance(now - this.since);
    const part = covered - this.mark;
    this.mark = covered;
    return part;
  }
}

export class LookKeys {
  #up = new HeldSide(1);
  #down = new HeldSide(-1);
  #steps = Array.from({ length: EASE_SLOTS }, () => new EasedTurn());
  #levelling = new EasedTurn();
  /** turns that happened between frames, added by the next `update` */
  #pending = 0;

  /** @param {{ rate?: number, step?: number }} [settings] degrees per second and per press */
  constructor({ rate = 60, step = 3 } = {}) {
    this.rate = rate;
    this.step = step;
  }

  /** @param {{ rate: number, step: number }} settings */
  configure({ rate, step }) {
    this.rate = rate;
    this.step = step;
  }

  /** @param {Side} side */
  #side(side) {
    return side === 'up' ? this.#up : this.#down;
  }

  /** @param {Side} side @param {number} now */
  press(side, now) {
    const state = this.#side(side);
    if (state.held) return;
    state.held = true;
    state.smooth = !(this.step > 0);
    state.since = now;
    state.mark = state.smooth ? now : 0;
    if (state.smooth) return;
    let slot = this.#steps.find((turn) => !turn.active);
    if (!slot) {
      slot = this.#steps.reduce((oldest, turn) => (turn.start < oldest.start ? turn : oldest));
      this.#pending += slot.finish();
    }
    slot.begin(now, STEP_MS, state.sign * this.step * RADIANS);
  }

  /** @param {Side} side @param {number} now */
  release(side, now) {
    const state = this.#side(side);
    if (!state.held) return;
    this.#pending += state.advance(now, this.rate * RADIANS);
    state.held = false;
  }

  /**
   * Levels the view: the eased presses stop and the pitch turns back to 0.
   * @param {number} pitch the current pitch in radians
   * @param {number} now
   */
  level(pitch, now) {
    for (const turn of this.#steps) turn.active = false;
    this.#pending = 0;
    this.#levelling.begin(now, LEVEL_MS, -pitch);
  }

  /** @param {number} now @returns {number} radians to add to the pitch this frame */
  update(now) {
    const rate = this.rate * RADIANS;
    let turn = this.#pending + this.#levelling.advance(now) + this.#up.advance(now, rate) + this.#down.advance(now, rate);
    this.#pending = 0;
    for (const step of this.#steps) turn += step.advance(now);
    return turn;
  }
}
