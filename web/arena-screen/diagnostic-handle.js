/**
 * The page's diagnostic handle: with "?diag=1" in the page's address, `window.cvArena` runs
 * one frame at a given time (`frame(ms)`) and shows the screen's state (`state()`).
 */

/** @returns {boolean} */
function asked() {
  try {
    return new URLSearchParams(globalThis.location?.search ?? '').get('diag') === '1';
  } catch {
    return false;
  }
}

/**
 * @param {{ frame: (ms: number) => void, state: () => object, stop: () => void } | null} screen
 */
export function setDiagnosticHandle(screen) {
  if (!asked()) return;
  if (!screen) {
    delete (/** @type {any} */ (globalThis)).cvArena;
    return;
  }
  Object.defineProperty(globalThis, 'cvArena', {
    configurable: true,
    value: Object.freeze({
      frame: (/** @type {number} */ ms) => screen.frame(Number(ms)),
      state: () => screen.state(),
      stop: () => screen.stop(),
    }),
  });
}
