/**
 * A texture as the renderers take it: palette indices column after column.
 * @typedef {{ width: number, height: number, columns: Uint8Array, colorTable: number, heightShift: number,
 *   name: string, translucent: number, lod: TextureFrame[] }} TextureFrame
 */

/** log2 of a power of two, else -1. @param {number} n */
export function heightShift(n) {
  return n > 0 && (n & (n - 1)) === 0 ? Math.log2(n) : -1;
}

/**
 * @param {{ width: number, height: number }} size
 * @param {Uint8Array} indices row by row
 * @param {{ colorTable: number, name: string, translucent?: number }} about
 * @returns {TextureFrame}
 */
export function textureFrame({ width, height }, indices, { colorTable, name, translucent = 0 }) {
  const columns = new Uint8Array(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) columns[x * height + y] = indices[y * width + x];
  }
  return { width, height, columns, colorTable, heightShift: heightShift(height), name, translucent, lod: [] };
}

/** "(missing)": 64 × 64 squares of 16 in indices 8 and 16. */
export const MISSING_TEXTURE = (() => {
  const indices = new Uint8Array(64 * 64);
  for (let y = 0; y < 64; y++) {
    for (let x = 0; x < 64; x++) indices[y * 64 + x] = ((x >> 4) + (y >> 4)) % 2 === 1 ? 8 : 16;
  }
  return textureFrame({ width: 64, height: 64 }, indices, { colorTable: 0, name: '(missing)' });
})();
