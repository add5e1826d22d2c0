/**
 * Why a game file could not be had: "connection" (the server could not be reached, or kept
 * failing), "signed-out" (401 or 403) or "missing" (any other status that is not worth
 * repeating).
 * @typedef {'connection' | 'signed-out' | 'missing'} FailureKind
 */

const KINDS = new Set(['connection', 'signed-out', 'missing']);

export class FetchFailure extends Error {
  /**
   * @param {string} message
   * @param {FailureKind} kind
   * @param {number} [status]
   */
  constructor(message, kind, status) {
    super(message);
    this.name = 'FetchFailure';
    this.kind = kind;
    if (status !== undefined) this.status = status;
  }
}

/**
 * The kind of a failure; an object that only looks like a `FetchFailure` (from a worker, say)
 * counts as one.
 * @param {unknown} error
 * @returns {FailureKind | undefined}
 */
export function failureKind(error) {
  if (typeof error !== 'object' || error === null) return undefined;
  const { name, kind } = /** @type {{ name?: unknown, kind?: unknown }} */ (error);
  return name === 'FetchFailure' && typeof kind === 'string' && KINDS.has(kind) ? /** @type {FailureKind} */ (kind) : undefined;
}

const FAILURE_TEXTS = {
  connection: 'A connection problem stopped the game data from downloading. Please try again.',
  'signed-out': 'Your sign-in has ended: please sign in again.',
  missing: 'The server is missing part of the game data. Reload the page; if it happens again, please tell us on Discord.',
};

/**
 * What the page says about a failed game-data load; a failure without a kind reads as a
 * connection problem.
 * @param {unknown} error
 */
export function failureText(error) {
  return FAILURE_TEXTS[failureKind(error) ?? 'connection'];
}

/**
 * Whether a cached result should be dropped so that a later attempt runs again: a missing
 * file stays missing.
 * @param {unknown} error
 */
export function isPassingFailure(error) {
  const kind = failureKind(error);
  return kind === 'connection' || kind === 'signed-out';
}
