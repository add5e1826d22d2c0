/**
 * Frame times for the server's frame statistics: durations in tenths of a millisecond, the
 * long frames (over 50 milliseconds) and the active time. A report is due 30 s after the
 * start, then every 60 s, or when 16384 frames are kept; it is worth sending only with at
 * least 30 frames and 5 s of active time.
 */

const MOST_FRAMES = 16384;
const FIRST_DUE_MS = 30000;
const EVERY_MS = 60000;
const LONG_MS = 50;
const IGNORED_MS = 10000;
const LEAST_FRAMES = 30;
const LEAST_ACTIVE_MS = 5000;

/** The k-th percentile of n sorted values: the value at ceil(k × n) − 1. */
function percentile(sorted, n, k) {
  return sorted[Math.max(0, Math.ceil(k * n) - 1)];
}

export class FrameSampler {
  /** @param {number} startedAt milliseconds */
  constructor(startedAt) {
    this.durations = new Uint16Array(MOST_FRAMES);
    this.sorted = new Uint16Array(MOST_FRAMES);
    this.count = 0;
    this.long = 0;
    this.activeMs = 0;
    this.dueAt = (Number.isFinite(startedAt) ? startedAt : 0) + FIRST_DUE_MS;
    this.skipNext = false;
  }

  /** The page was hidden or shown: the next frame's duration does not count. */
  visibilityChanged() {
    this.skipNext = true;
  }

  /** @param {number} durationMs */
  record(durationMs) {
    if (this.skipNext) {
      this.skipNext = false;
      return;
    }
    if (!(durationMs >= 0 && durationMs < IGNORED_MS) || this.count >= MOST_FRAMES) return;
    this.durations[this.count++] = Math.min(65535, Math.round(durationMs * 10));
    if (durationMs > LONG_MS) this.long += 1;
    this.activeMs += durationMs;
  }

  /** @param {number} now */
  due(now) {
    return now >= this.dueAt || this.count >= MOST_FRAMES;
  }

  /**
   * When a report is due: resets the counts and answers the statistics worth sending, else null.
   * @param {number} now
   * @returns {{ frames: number, activeDs: number, p50: number, p95: number, p99: number, max: number, long: number } | null}
   */
  take(now) {
    if (!this.due(now)) return null;
    const n = this.count;
    const active = this.activeMs;
    const long = this.long;
    this.count = 0;
    this.long = 0;
    this.activeMs = 0;
    this.dueAt = now + EVERY_MS;
    if (n < LEAST_FRAMES || active < LEAST_ACTIVE_MS) return null;
    const sorted = this.sorted.subarray(0, n);
    sorted.set(this.durations.subarray(0, n));
    sorted.sort();
    return {
      frames: n,
      activeDs: Math.min(65535, Math.round(active / 100)),
      p50: percentile(sorted, n, 0.5),
      p95: percentile(sorted, n, 0.95),
      p99: percentile(sorted, n, 0.99),
      max: sorted[n - 1],
      long: Math.min(65535, long),
    };
  }
}
