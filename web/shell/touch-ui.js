import { readTouchSetting, touchWanted } from '../arena/touch-prefs.js';
import { lookFor } from './interface-modes.js';
import { prefStore } from './pref-store.js';
import { interfaceMode } from './settings.js';

/**
 * The root element's class "touch-ui" while touch controls are on: "cv.touch" on, or unset on
 * a touch screen or with "touch" in the page address, and never in a Classic arena. The
 * interface report reads it.
 * @param {Element} root
 */
export function applyTouchClass(root) {
  const touchScreen = Boolean(globalThis.matchMedia?.('(pointer: coarse)')?.matches) || (navigator.maxTouchPoints ?? 0) > 0;
  root.classList.toggle('touch-ui', touchWanted(readTouchSetting(prefStore.get('touch')), {
    touchScreen, address: location.href, classic: lookFor(interfaceMode(), 'arena') === 'classic',
  }));
}
