/**
 * The wait before a reconnection attempt.
 * @typedef {object} Backoff
 * @property {readonly number[]} table milliseconds before attempt k+1 after k attempts; the last entry repeats
 * @property {number} jitter relative random part of a delay
 * @property {number} jitterMs absolute random part added on top
 */

/** @type {Backoff} */
export const DEFAULT_BACKOFF = Object.freeze({ table: Object.freeze([1000, 2000, 4000, 8000, 15000]), jitter: 0.25, jitterMs: 0 });

/** The page's schedule: the first attempt at once, then doubling up to 15 s. */
export const PAGE_BACKOFF = Object.freeze({ table: Object.freeze([0, 1000, 2000, 4000, 8000, 15000]), jitter: 0.25, jitterMs: 50 });

/**
 * @param {number} attempts attempts made so far
 * @param {Backoff} backoff
 * @param {() => number} random uniform in [0, 1), called once or twice
 */
export function reconnectDelay(attempts, { table, jitter, jitterMs }, random) {
  const base = table.length === 0 ? 1000 : table[Math.min(attempts, table.length - 1)];
  const spread = base * (1 + jitter * random());
  return Math.round(spread + (jitterMs > 0 ? jitterMs * random() : 0));
}
