import { MOOD_HALLOWEEN, MOOD_NORMAL, decodeMood, hash01 } from '../arena/mood-code.js';

/**
 * The colour grading of a mood, the same in both renderers: night cools and darkens, Halloween
 * warms towards orange with a slight shimmer that follows the flicker counter. Multipliers of
 * red, green and blue, reached in full at step 16 (half with "reduce").
 */

const NIGHT = [0.72, 0.8, 1.04];
const HALLOWEEN = [1.06, 0.78, 0.82];

/**
 * @param {number} code the mood code
 * @param {Float64Array | number[]} [out] three multipliers
 */
export function moodGrade(code, out = new Float64Array(3)) {
  const mood = decodeMood(code);
  if (mood.mode === MOOD_NORMAL) {
    out[0] = 1;
    out[1] = 1;
    out[2] = 1;
    return out;
  }
  const s = (mood.step / 16) * (mood.reduce ? 0.5 : 1);
  const target = mood.mode === MOOD_HALLOWEEN ? HALLOWEEN : NIGHT;
  const shimmer = mood.mode === MOOD_HALLOWEEN && !mood.reduce ? 0.97 + 0.06 * hash01(mood.flicker, 7) : 1;
  for (let c = 0; c < 3; c++) out[c] = (1 + (target[c] - 1) * s) * shimmer;
  return out;
}

/** The key a grading is kept under: the code, 0 for every normal one. @param {number} code */
export function moodKey(code) {
  return decodeMood(code).mode === MOOD_NORMAL ? 0 : code;
}

/**
 * An opaque ABGR colour graded.
 * @param {number} r @param {number} g @param {number} b 0 to 255
 * @param {ArrayLike<number>} grade
 */
export function gradedAbgr(r, g, b, grade) {
  const R = Math.max(0, Math.min(255, Math.round(r * grade[0])));
  const G = Math.max(0, Math.min(255, Math.round(g * grade[1])));
  const B = Math.max(0, Math.min(255, Math.round(b * grade[2])));
  return ((255 << 24) | (B << 16) | (G << 8) | R) >>> 0;
}
