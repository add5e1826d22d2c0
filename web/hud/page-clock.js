/**
 * The page's time and timers as the heads-up display uses them; tests and benchmarks give
 * their own, which move only when told.
 * @typedef {object} HudClock
 * @property {() => number} now milliseconds
 * @property {(run: () => void, ms: number) => unknown} setTimeout
 * @property {(timer: unknown) => void} clearTimeout
 * @property {(run: (time: number) => void) => unknown} requestAnimationFrame
 * @property {(frame: unknown) => void} cancelAnimationFrame
 */

/** @type {HudClock} */
export const pageClock = Object.freeze({
  now: () => globalThis.performance.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (timer) => globalThis.clearTimeout(/** @type {any} */ (timer)),
  requestAnimationFrame: (run) => globalThis.requestAnimationFrame(run),
  cancelAnimationFrame: (frame) => globalThis.cancelAnimationFrame(/** @type {number} */ (frame)),
});

/** Whether the page asks for reduced motion. */
export function prefersReducedMotion() {
  try {
    return globalThis.matchMedia?.('(prefers-reduced-motion: reduce)').matches === true;
  } catch {
    return false;
  }
}
