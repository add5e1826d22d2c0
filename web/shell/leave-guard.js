import { prefStore } from './pref-store.js';

/**
 * While a match is played, the browser asks before the page is closed or reloaded (Ctrl+W
 * included), since that takes the player out of the arena; "cv.confirmLeave" set to "false"
 * turns the question off. What is shown is read at the moment of leaving.
 * @param {Pick<Window, 'addEventListener' | 'removeEventListener'>} target the window
 * @param {() => boolean} playing a match is being played
 * @param {{ get(name: string): string }} [prefs]
 * @returns {() => void} removes the guard
 */
export function installLeaveGuard(target, playing, prefs = prefStore) {
  /** @param {BeforeUnloadEvent} event */
  const ask = (event) => {
    if (!playing() || prefs.get('confirmLeave') === 'false') return;
    event.preventDefault();
    event.returnValue = '';
  };
  target.addEventListener('beforeunload', ask);
  return () => target.removeEventListener('beforeunload', ask);
}
