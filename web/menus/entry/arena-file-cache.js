/**
 * The one loaded arena kept for the next entry: the last map asked for, when its load started,
 * the load, its listeners and the last progress. The same map is reused unless it belongs to a
 * rotation and its load is older than 20 s; a failed load leaves the cache.
 *
 * @template Arena, Progress
 * @typedef {(progress: Progress) => void} ProgressListener
 */

const ROTATION_FRESH_MS = 20000;

/** @template Arena, Progress */
export class ArenaFileCache {
  /**
   * @param {{ load: (map: number, report: (progress: Progress) => void) => Promise<Arena>, now: () => number }} options
   */
  constructor({ load, now }) {
    this.load = load;
    this.now = now;
    /** @type {{ map: number, startedAt: number, promise: Promise<Arena>, listeners: Set<(progress: Progress) => void>, last: Progress | undefined, settled: boolean } | null} */
    this.entry = null;
  }

  /**
   * @param {number} map
   * @param {{ rotation?: boolean, listener?: (progress: Progress) => void }} [options]
   * @returns {Promise<Arena>}
   */
  get(map, { rotation = false, listener } = {}) {
    const kept = this.entry;
    const fresh = kept && kept.map === map && !(rotation && this.now() - kept.startedAt > ROTATION_FRESH_MS);
    const entry = fresh && kept ? kept : this.start(map);
    if (listener) {
      if (entry.last !== undefined) listener(entry.last);
      if (!entry.settled) entry.listeners.add(listener);
    }
    return entry.promise;
  }

  /** @param {number} map */
  start(map) {
    /** @type {NonNullable<ArenaFileCache<Arena, Progress>['entry']>} */
    const entry = { map, startedAt: this.now(), promise: /** @type {any} */ (null), listeners: new Set(), last: undefined, settled: false };
    /** @param {Progress} progress */
    const report = (progress) => {
      entry.last = progress;
      for (const listener of [...entry.listeners]) {
        try {
          listener(progress);
        } catch {
          // A broken listener does not stop the load.
        }
      }
    };
    entry.promise = Promise.resolve().then(() => this.load(map, report));
    const settle = () => {
      entry.settled = true;
      entry.listeners.clear();
    };
    entry.promise.then(settle, () => {
      settle();
      if (this.entry === entry) this.entry = null;
    });
    this.entry = entry;
    return entry;
  }

  /** Whether a load has been started and not settled yet. */
  loading() {
    return this.entry !== null && !this.entry.settled;
  }
}
