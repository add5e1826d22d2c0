/**
 * A bitmap font: 256 glyphs of `height` bytes each, one byte per row, bit 7 leftmost.
 * @typedef {{ bytes: Uint8Array, height: number }} BitmapFont
 */

/**
 * @param {Uint8Array} bytes
 * @returns {BitmapFont | null} null for an empty file, which counts as missing
 */
export function readBitmapFont(bytes) {
  if (bytes.length === 0) return null;
  if (bytes.length % 256 !== 0) throw new Error(`bitmap font size ${bytes.length} is not a multiple of 256`);
  return { bytes, height: bytes.length / 256 };
}

/**
 * The glyphs side by side as alpha: 256 cells of 8 × size by height, each bit `size` wide.
 * @param {BitmapFont} font
 * @param {number} size
 */
export function bitmapGlyphStrip(font, size) {
  const cell = 8 * size;
  const width = 256 * cell;
  const alpha = new Uint8Array(width * font.height);
  for (let code = 0; code < 256; code++) {
    for (let row = 0; row < font.height; row++) {
      const bits = font.bytes[code * font.height + row];
      for (let bit = 0; bit < 8; bit++) {
        if (!(bits & (0x80 >> bit))) continue;
        const at = row * width + code * cell + bit * size;
        alpha.fill(255, at, at + size);
      }
    }
  }
  return { width, height: font.height, alpha };
}
