/** A grid cell is this many world units on a side. */
export const CELL = 64;
/** Signed 16-bit fields per cell in GRID.DAT. */
export const FIELDS = 19;
/** A ceiling or roof height meaning none (open sky, no roof). */
export const NO_CEILING = 32767;
