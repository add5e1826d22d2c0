import { applyFirstRun } from './first-run.js';
import { InterfaceModes } from './interface-modes.js';
import { pageStorage } from './page-storage.js';

/**
 * The page's settings. Loading this module takes the first-run decision, so every later read
 * of the interface mode sees it.
 */

function coarsePointer() {
  try {
    return globalThis.matchMedia?.('(pointer: coarse)').matches === true;
  } catch {
    return false;
  }
}

applyFirstRun({
  storage: pageStorage,
  webdriver: globalThis.navigator?.webdriver === true,
  coarsePointer: coarsePointer(),
  touchPoints: globalThis.navigator?.maxTouchPoints ?? 0,
  now: Date.now(),
});

export { prefStore } from './pref-store.js';

const modes = new InterfaceModes(pageStorage);

export const interfaceMode = () => modes.mode();
export const altInterfaceMode = () => modes.altMode();
/** @param {import('./interface-modes.js').Mode} mode */
export const setInterfaceMode = (mode) => modes.set(mode);
/** @param {(mode: import('./interface-modes.js').Mode) => void} listener */
export const onInterfaceModeChange = (listener) => modes.subscribe(listener);
export const menuLook = () => modes.menuLook();
