/**
 * Listeners told of every retry of a game-data load (to show that the download is slow).
 * @typedef {(label: string, attempt: number, reason: string) => void} GameDataRetryListener
 */

/** @type {Set<GameDataRetryListener>} */
const listeners = new Set();

/**
 * @param {GameDataRetryListener} listener
 * @returns {() => void} unregisters it
 */
export function onGameDataRetry(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** @type {GameDataRetryListener} */
export function notifyGameDataRetry(label, attempt, reason) {
  for (const listener of [...listeners]) {
    try {
      listener(label, attempt, reason);
    } catch {
      // A broken listener is left out.
    }
  }
}
