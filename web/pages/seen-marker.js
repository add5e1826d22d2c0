import { readKey, writeKey } from '../shell/page-storage.js';
import { isUnseen } from './log-dates.js';

/** The date of the newest day when the viewer was last opened. */
export const SEEN_KEY = 'corvantis.whatsNew.seen';

/**
 * The seen marker over a storage: a blocked storage reads as "" and keeps no write, so the
 * mark stays.
 * @param {import('../shell/page-storage.js').StorageSource} source
 * @param {readonly { date: string }[]} days newest first
 */
export function createSeenMarker(source, days) {
  /** @type {Set<() => void>} */
  const listeners = new Set();
  const stored = () => readKey(source, SEEN_KEY) ?? '';
  return Object.freeze({
    stored,
    hasUnseen: () => isUnseen(days, stored()),
    /** Stores the newest day's date and tells every subscriber. */
    markSeen() {
      if (days.length === 0) return;
      writeKey(source, SEEN_KEY, days[0].date);
      for (const listener of [...listeners]) listener();
    },
    /**
     * @param {() => void} listener
     * @returns {() => void} unsubscribes
     */
    onSeenChange(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  });
}
