import { pageKeyStore } from './page-storage.js';
import { shellSetting } from './sync/key-catalogue.js';

/**
 * While a match is played the browser asks before the page closes or reloads (a shortcut
 * such as Ctrl+W included), which would take the player out of the arena; "cv.confirmLeave"
 * "false" turns the question off.
 */

/**
 * Whether leaving the page now asks first.
 * @param {boolean} playing @param {{ getItem(key: string): string | null }} storage a store that never throws
 */
export function leaveGuardAsks(playing, storage) {
  return playing && shellSetting(storage, 'cv.confirmLeave') === 'true';
}

/**
 * @param {Pick<Window, 'addEventListener' | 'removeEventListener'>} target
 * @param {() => boolean} playing
 * @returns {() => void} removes the guard
 */
export function installLeaveGuard(target, playing, storage = pageKeyStore) {
  /** @param {BeforeUnloadEvent} event */
  const ask = (event) => {
    if (!leaveGuardAsks(playing(), storage)) return;
    event.preventDefault();
    // Older engines ask only when a return value is set.
    event.returnValue = '';
  };
  target.addEventListener('beforeunload', ask);
  return () => target.removeEventListener('beforeunload', ask);
}
