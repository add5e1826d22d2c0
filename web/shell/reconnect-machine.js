import { DEFAULT_BACKOFF, reconnectDelay } from './backoff.js';

/**
 * The retry engine after a lost connection: attempts spaced by the back-off schedule, an
 * overlay that stays hidden for a quiet time, a fatal error or the last attempt to give up.
 *
 * @typedef {'idle' | 'waiting' | 'trying' | 'gaveup'} MachineState
 * @typedef {object} MachineView what the overlay shows
 * @property {MachineState} state
 * @property {number} attempt the attempt waited for or running; after giving up, the attempts made
 * @property {number} [delayMs] until the next attempt, while waiting
 * @property {number} [nextAt] the clock's time of the next attempt, while waiting
 * @property {string} [reason] after giving up
 * @property {() => void} retry
 * @typedef {{ show(view: MachineView): void, hide(): void }} MachineOverlay
 * @typedef {{ attempts: number, elapsedMs: number }} SeriesEnd
 *
 * @typedef {object} MachineOptions
 * @property {(attempt: number) => Promise<unknown>} attempt fails to retry; fails with `fatal` set to give up
 * @property {import('../session/clock.js').Clock} clock
 * @property {() => number} [random]
 * @property {import('./backoff.js').Backoff} [backoff]
 * @property {number} [maxAttempts]
 * @property {number} [quietMs] the overlay stays hidden this long after the loss
 * @property {MachineOverlay | null} [overlay]
 * @property {(end: SeriesEnd) => void} [onResumed]
 * @property {(reason: string, end: SeriesEnd) => void} [onGiveUp]
 */

export const NO_ANSWER = 'The server did not answer.';

export class ReconnectMachine {
  /** @param {MachineOptions} options */
  constructor({ attempt, clock, random = Math.random, backoff = DEFAULT_BACKOFF, maxAttempts = 12, quietMs = 0, overlay = null, onResumed = () => {}, onGiveUp = () => {} }) {
    Object.assign(this, { run: attempt, clock, random, backoff, maxAttempts, quietMs, overlay, onResumed, onGiveUp });
    /** @type {MachineState} */
    this.state = 'idle';
    this.attempts = 0;
    this.lostAt = 0;
    /** @type {unknown} */
    this.timer = null;
    /** @type {unknown} */
    this.quietTimer = null;
    /** @type {MachineView | null} */
    this.view = null;
    // Counts attempts and cancellations: the result of an attempt counts only while it is the
    // latest thing that happened.
    this.generation = 0;
  }

  lost() {
    if (this.state === 'waiting' || this.state === 'trying') return;
    this.attempts = 0;
    this.lostAt = this.clock.now();
    if (this.quietMs > 0 && this.overlay) {
      this.stopQuietTimer();
      this.quietTimer = this.clock.setTimeout(() => {
        this.quietTimer = null;
        if (this.state !== 'idle' && this.view) this.overlay?.show(this.view);
      }, this.quietMs);
    }
    this.schedule();
  }

  now() {
    if (this.state === 'trying') return;
    this.stopTimer();
    if (this.state === 'gaveup' || this.state === 'idle') this.attempts = 0;
    this.attemptNow();
  }

  cancel() {
    this.generation += 1;
    this.stopTimer();
    this.state = 'idle';
    this.stopQuietTimer();
    this.overlay?.hide();
  }

  /** @returns {SeriesEnd} */
  seriesEnd() {
    return { attempts: this.attempts, elapsedMs: this.clock.now() - this.lostAt };
  }

  schedule() {
    if (this.attempts >= this.maxAttempts) {
      this.giveUp(NO_ANSWER);
      return;
    }
    const delayMs = reconnectDelay(this.attempts, this.backoff, this.random);
    this.state = 'waiting';
    const nextAt = this.clock.now() + delayMs;
    this.hand({ state: 'waiting', attempt: this.attempts + 1, delayMs, nextAt, retry: () => this.now() });
    this.timer = this.clock.setTimeout(() => {
      this.timer = null;
      this.attemptNow();
    }, delayMs);
  }

  attemptNow() {
    this.state = 'trying';
    this.attempts += 1;
    this.hand({ state: 'trying', attempt: this.attempts, retry: () => this.now() });
    const generation = ++this.generation;
    const current = () => this.state === 'trying' && this.generation === generation;
    let work;
    try {
      work = Promise.resolve(this.run(this.attempts));
    } catch (error) {
      work = Promise.reject(error);
    }
    work.then(
      () => {
        if (!current()) return;
        this.state = 'idle';
        this.stopQuietTimer();
        this.overlay?.hide();
        this.onResumed(this.seriesEnd());
      },
      (error) => {
        if (!current()) return;
        if (error?.fatal === true) this.giveUp(String(error.message ?? error));
        else this.schedule();
      },
    );
  }

  /** @param {string} reason */
  giveUp(reason) {
    this.state = 'gaveup';
    this.stopQuietTimer();
    this.hand({ state: 'gaveup', attempt: this.attempts, reason, retry: () => this.now() }, true);
    this.onGiveUp(reason, this.seriesEnd());
  }

  /** @param {MachineView} view @param {boolean} [force] */
  hand(view, force = false) {
    this.view = view;
    const quietOver = this.clock.now() - this.lostAt >= this.quietMs;
    if (force || this.quietMs <= 0 || quietOver) this.overlay?.show(view);
  }

  stopTimer() {
    if (this.timer === null) return;
    this.clock.clearTimeout(this.timer);
    this.timer = null;
  }

  stopQuietTimer() {
    if (this.quietTimer === null) return;
    this.clock.clearTimeout(this.quietTimer);
    this.quietTimer = null;
  }
}
