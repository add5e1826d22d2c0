import { systemClock } from '../../session/clock.js';

/**
 * The background start of an arena's map files when the tavern points one out (under the
 * pointer or picked): 800 ms later, a newer call replacing the wait, only on a connection
 * that is not slow and while no arena loads. Failures are left to the real entry.
 * @typedef {import('../../session/clock.js').Clock} Clock
 */

const DELAY_MS = 800;

export class MapPrefetch {
  /**
   * @param {{ load: (map: number) => Promise<unknown>, slow: () => boolean, arenaLoading: () => boolean, clock?: Clock }} options
   */
  constructor({ load, slow, arenaLoading, clock = systemClock }) {
    this.load = load;
    this.slow = slow;
    this.arenaLoading = arenaLoading;
    this.clock = clock;
    /** @type {unknown} */
    this.timer = null;
  }

  /** @param {number | null | undefined} map the map to load, its current one for a rotation */
  point(map) {
    this.cancel();
    if (!Number.isInteger(map) || /** @type {number} */ (map) < 0) return;
    this.timer = this.clock.setTimeout(() => {
      this.timer = null;
      if (this.slow() || this.arenaLoading()) return;
      this.load(/** @type {number} */ (map)).catch(() => {});
    }, DELAY_MS);
  }

  cancel() {
    if (this.timer === null) return;
    this.clock.clearTimeout(this.timer);
    this.timer = null;
  }
}
