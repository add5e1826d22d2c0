/**
 * A component's one pending timer or animation frame: starting it again replaces the pending
 * one, and `cancel` (on dispose) leaves nothing behind.
 * @typedef {import('./page-clock.js').HudClock} HudClock
 */

export class OneTimer {
  /** @type {unknown} */
  #handle = null;
  /** @type {'timeout' | 'frame' | null} */
  #kind = null;
  /** @type {(time: number) => void} */
  #run = () => {};
  #fire = (/** @type {number} */ time) => {
    this.#handle = null;
    this.#kind = null;
    this.#run(time ?? this.clock.now());
  };

  /** @param {HudClock} clock */
  constructor(clock) {
    this.clock = clock;
  }

  /**
   * @param {number} ms
   * @param {(time: number) => void} run
   */
  after(ms, run) {
    this.cancel();
    this.#run = run;
    this.#kind = 'timeout';
    this.#handle = this.clock.setTimeout(this.#fire, ms);
  }

  /** @param {(time: number) => void} run */
  nextFrame(run) {
    this.cancel();
    this.#run = run;
    this.#kind = 'frame';
    this.#handle = this.clock.requestAnimationFrame(this.#fire);
  }

  get pending() {
    return this.#kind !== null;
  }

  cancel() {
    if (this.#kind === 'timeout') this.clock.clearTimeout(this.#handle);
    else if (this.#kind === 'frame') this.clock.cancelAnimationFrame(this.#handle);
    this.#handle = null;
    this.#kind = null;
  }
}
