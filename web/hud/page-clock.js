import { pageClock } from './one-timer.js';

/**
 * The page's time, timers and animation frames as the arena's display uses them; tests and
 * benchmarks give their own, which move only when told.
 * @typedef {import('./one-timer.js').TimerClock & {
 *   requestAnimationFrame: (run: (time: number) => void) => unknown,
 *   cancelAnimationFrame: (frame: unknown) => void,
 * }} HudClock
 */

/** @type {HudClock} */
export const hudClock = Object.freeze({
  ...pageClock,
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
