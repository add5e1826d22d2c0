/** The longest time one frame moves the world, in seconds. */
export const MOST_FRAME_S = 0.1;

/**
 * The seconds a frame at timestamp `now` moves the world after the frame at `last`: within
 * 0..0.1, and 0 when the timestamps repeat, go backwards or are not numbers.
 * @param {number} last milliseconds @param {number} now milliseconds
 */
export function frameSeconds(last, now) {
  const dt = (now - last) / 1000;
  return Number.isFinite(dt) && dt > 0 ? Math.min(MOST_FRAME_S, dt) : 0;
}
