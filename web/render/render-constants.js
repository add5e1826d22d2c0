/**
 * What both renderers share: the field of view, the buffer's share of the canvas, the light
 * levels and the colour where no sky picture is drawn.
 */

/** Horizontal field of view, about 86 degrees. */
export const FOV = 2 * Math.atan(210 / 225);
/** The drawing buffer's share of the canvas unless the screen sets a size. */
export const RESOLUTION_SCALE = 0.75;
export const LIGHT_LEVELS = 33;
export const FULL_LIGHT = 32;
/** Light fades to nothing over this distance without a light map. */
export const LIGHT_FADE = 1600;
/** Opaque red 20, green 28, blue 42. */
export const SKY_COLOUR = Object.freeze({ r: 20, g: 28, b: 42 });
/** A cell is this many world units on a side. */
export const CELL_SIZE = 64;
/** A ceiling or roof of this height is none. */
export const OPEN_SKY = 32767;
/** Where a wall meets open sky it reaches this far above the higher floor. */
export const SKY_WALL = 384;

/** The level at a distance without a light map, 0 to 32. @param {number} d */
export function distanceLevel(d) {
  const f = Math.max(0, 1 - d / LIGHT_FADE);
  return Math.max(0, Math.min(FULL_LIGHT, Math.round(FULL_LIGHT * f * f)));
}

/** The same in 513 steps: entry e for distances from e·1600/512. */
export const DISTANCE_LIGHT = (() => {
  const table = new Uint8Array(513);
  for (let e = 0; e <= 512; e++) {
    const f = 1 - e / 512;
    table[e] = Math.max(0, Math.min(FULL_LIGHT, Math.round(FULL_LIGHT * f * f)));
  }
  return table;
})();

/** @param {number} d */
export function distanceEntry(d) {
  return d > 0 ? Math.min(512, Math.floor((d * 512) / LIGHT_FADE)) : 0;
}
