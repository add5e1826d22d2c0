import { u32 } from '../../gamefiles/le-bytes.js';

/**
 * An HD font pack, "CFH1": the magic, then three blobs (a 32-bit little-endian length and
 * its bytes): the JSON header {key, lineHeight, glyphs}, a PNG atlas at 2 times and one at
 * 4 times. Each of the 256 glyphs is [advance, draw width, x2, y2, x4, y4].
 *
 * @typedef {{ key: string, lineHeight: number, glyphs: number[][], atlas2: Uint8Array, atlas4: Uint8Array }} SmoothPack
 */

const MAGIC = 'CFH1';
const MOST_COORDINATE = 8191;

/** @param {Uint8Array} bytes @returns {SmoothPack} */
export function readSmoothPack(bytes) {
  if (bytes.length < 16 || String.fromCharCode(...bytes.subarray(0, 4)) !== MAGIC) throw new Error('not an CFH1 font pack');
  /** @type {Uint8Array[]} */
  const blobs = [];
  let at = 4;
  for (let i = 0; i < 3; i++) {
    if (at + 4 > bytes.length) throw new Error('font pack truncated');
    const length = u32(bytes, at);
    at += 4;
    if (length > bytes.length - at) throw new Error('font pack truncated');
    blobs.push(bytes.subarray(at, at + length));
    at += length;
  }
  let header;
  try {
    header = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(blobs[0]));
  } catch {
    throw new Error('font pack header is malformed');
  }
  const { key, lineHeight, glyphs } = header ?? {};
  if (typeof key !== 'string' || typeof lineHeight !== 'number' || !(lineHeight > 0 && lineHeight < 64)
    || !Array.isArray(glyphs) || glyphs.length !== 256) {
    throw new Error('font pack header is malformed');
  }
  for (const glyph of glyphs) {
    if (!Array.isArray(glyph) || glyph.length !== 6
      || !glyph.every((value) => Number.isInteger(value) && value >= 0 && value <= MOST_COORDINATE)) {
      throw new Error('font pack glyph is malformed');
    }
  }
  return { key, lineHeight, glyphs, atlas2: blobs[1], atlas4: blobs[2] };
}

/**
 * The key a pack serves: the font's file name in lower case without ".pcx", each run of
 * characters other than a to z and 0 to 9 made "-".
 * @param {string} file
 */
export function smoothFontKey(file) {
  return file.toLowerCase().replace(/\.pcx$/, '').replace(/[^a-z0-9]+/g, '-');
}
