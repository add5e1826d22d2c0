/**
 * Monster kinds drawn recoloured: each channel a formula of the colour and its luminance
 * l = 0.3 r + 0.59 g + 0.11 b (channels 0 to 255). The first fourteen are numbered 1 to 14 for
 * the GPU renderer, which draws the wards untinted.
 * @typedef {(r: number, g: number, b: number, l: number) => [number, number, number]} Tint
 */

/** @type {[string, Tint][]} */
const TINTS = [
  ['goblin', (r, g, b, l) => [0.35 * r + 0.25 * l, 0.55 * g + 0.65 * l, 0.25 * b + 0.1 * l]],
  ['ghoul', (r, g, b, l) => [0.6 * l + 8, l + 30, 0.5 * l]],
  ['banshee', (r, g, b, l) => [0.6 * l + 50, 0.95 * l + 60, l + 70]],
  ['pumpkin-witch', (r, g, b, l) => [1.15 * l + 40, 0.6 * l + 10, 0.12 * l]],
  ['scarecrow', (r, g, b, l) => [1.25 * l + 45, 1.1 * l + 35, 0.45 * l + 5]],
  ['wild-turkey', (r, g, b, l) => [l + 30, 0.7 * l + 12, 0.4 * l]],
  ['gobbler', (r, g, b, l) => [1.05 * l + 25, 0.5 * l + 5, 0.3 * l]],
  ['pilgrim-musketeer', (r, g, b, l) => [0.75 * l + 10, 0.78 * l + 12, 0.85 * l + 18]],
  ['spirit-wolf', (r, g, b, l) => [0.4 * l + 20, l + 60, 0.95 * l + 55]],
  ['ancient-guardian', (r, g, b, l) => [0.7 * l + 18, 0.95 * l + 28, 0.4 * l + 4]],
  ['mischief-elf', (r, g, b, l) => [0.45 * l + 10, 1.05 * l + 40, 0.45 * l + 8]],
  ['nutcracker', (r, g, b, l) => [1.2 * l + 55, 0.4 * l + 8, 0.35 * l + 8]],
  ['krampus', (r, g, b, l) => [0.75 * l + 15, 0.55 * l + 8, 0.45 * l + 5]],
  ['snowman', (r, g, b, l) => [0.9 * l + 80, 0.95 * l + 85, l + 95]],
  ['ward-neutral', (r, g, b, l) => [0.9 * l + 40, 0.95 * l + 45, l + 55]],
  ['ward-cinder', (r, g, b, l) => [1.2 * l + 60, 0.45 * l + 10, 0.25 * l]],
  ['ward-moon', (r, g, b, l) => [0.35 * l + 10, 0.9 * l + 40, 1.2 * l + 70]],
  ['ward-reed', (r, g, b, l) => [0.45 * l + 10, 1.15 * l + 50, 0.4 * l + 5]],
];

export const BODY_TINTS = new Map(TINTS);
/** The GPU renderer's numbers, 1 to 14. */
export const GPU_TINT_NUMBERS = new Map(TINTS.slice(0, 14).map(([kind], i) => [kind, i + 1]));

/**
 * An ABGR colour recoloured for a kind (unknown kinds: unchanged).
 * @param {number} abgr @param {string} kind
 */
export function tintAbgr(abgr, kind) {
  const tint = BODY_TINTS.get(kind);
  if (!tint) return abgr;
  const r = abgr & 255;
  const g = (abgr >>> 8) & 255;
  const b = (abgr >>> 16) & 255;
  const l = 0.3 * r + 0.59 * g + 0.11 * b;
  const [R, G, B] = tint(r, g, b, l).map((v) => Math.max(0, Math.min(255, Math.round(v))));
  return ((abgr & 0xff000000) | (B << 16) | (G << 8) | R) >>> 0;
}
