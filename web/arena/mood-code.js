/**
 * The arena's mood as one integer: 0 is "normal"; otherwise the mode (1 night, 2 Halloween) in
 * bits 0-1, the step (0 to 16) in bits 2-6, "reduce" in bit 7 and a flicker counter in bits
 * 8-15. A code with step 0 is 0.
 */

export const MOOD_NORMAL = 0;
export const MOOD_NIGHT = 1;
export const MOOD_HALLOWEEN = 2;

/** How each mode changes the light: level scale, the level it never darkens below, flicker. */
export const MOOD_TUNING = {
  [MOOD_NIGHT]: { scale: 0.28, floor: 7, flicker: 0 },
  [MOOD_HALLOWEEN]: { scale: 0.1, floor: 6, flicker: 0.05 },
};

/** Spot kinds: level at night, level at Halloween, radius in squares. */
export const SPOT_KINDS = {
  pool: { night: 9, halloween: 15, radius: 9 },
  shrine: { night: 8, halloween: 14, radius: 8 },
  torch: { night: 0, halloween: 8, radius: 8 },
  seed: { night: 0, halloween: 17, radius: 11 },
};

/**
 * @param {{ mode: number, step: number, reduce?: boolean, flicker?: number }} mood
 */
export function encodeMood({ mode, step, reduce = false, flicker = 0 }) {
  const clamped = Math.max(0, Math.min(16, Math.round(step)));
  if (mode === MOOD_NORMAL || clamped === 0) return 0;
  return (mode & 3) | (clamped << 2) | (reduce ? 128 : 0) | ((flicker & 255) << 8);
}

/** @param {number} code */
export function decodeMood(code) {
  const step = (code >> 2) & 31;
  if ((code & 3) === 0 || step === 0) return { mode: MOOD_NORMAL, step: 0, reduce: false, flicker: 0 };
  return { mode: code & 3, step: Math.min(16, step), reduce: (code & 128) !== 0, flicker: (code >> 8) & 255 };
}

/**
 * A hash of two small integers, 0 to 1 (the spots' shimmer and the flicker's pace).
 * @param {number} a @param {number} b
 */
export function hash01(a, b = 0) {
  let h = Math.imul(a ^ 0x9e3779b9, 0x85ebca6b) ^ Math.imul(b + 0x632be5ab, 0xc2b2ae35);
  h ^= h >>> 13;
  h = Math.imul(h, 0x27d4eb2f);
  h ^= h >>> 16;
  return (h >>> 0) / 4294967296;
}
