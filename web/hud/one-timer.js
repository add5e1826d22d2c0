/**
 * A component's one pending timer: starting it again replaces the one that waits, and
 * `cancel` (on dispose) leaves nothing behind.
 * @typedef {object} TimerClock
 * @property {() => number} now
 * @property {(run: () => void, ms: number) => unknown} setTimeout
 * @property {(timer: unknown) => void} clearTimeout
 */

/** @type {TimerClock} */
export const pageClock = Object.freeze({
  now: () => Date.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (timer) => globalThis.clearTimeout(/** @type {any} */ (timer)),
});

export class OneTimer {
  /** @type {unknown} */
  #timer = null;

  /** @param {TimerClock} clock */
  constructor(clock) {
    this.clock = clock;
  }

  get pending() {
    return this.#timer !== null;
  }

  /**
   * @param {number} ms
   * @param {() => void} run
   */
  start(ms, run) {
    this.cancel();
    this.#timer = this.clock.setTimeout(() => {
      this.#timer = null;
      run();
    }, Math.max(0, ms));
  }

  cancel() {
    if (this.#timer === null) return;
    this.clock.clearTimeout(this.#timer);
    this.#timer = null;
  }
}
