/**
 * A component's one pending animation frame: asking again replaces the pending one, and
 * `cancel` (on dispose) leaves nothing behind. The callback is set once, so a running
 * animation allocates nothing per frame.
 * @typedef {Pick<import('./page-clock.js').HudClock, 'requestAnimationFrame' | 'cancelAnimationFrame'>} FrameClock
 */

export class FrameTimer {
  /** @type {unknown} */
  #frame = null;
  #fire = () => {
    this.#frame = null;
    this.run();
  };

  /**
   * @param {FrameClock} clock
   * @param {() => void} run what each frame does
   */
  constructor(clock, run) {
    this.clock = clock;
    this.run = run;
  }

  get pending() {
    return this.#frame !== null;
  }

  request() {
    this.cancel();
    this.#frame = this.clock.requestAnimationFrame(this.#fire);
  }

  cancel() {
    if (this.#frame === null) return;
    this.clock.cancelAnimationFrame(this.#frame);
    this.#frame = null;
  }
}
