import { encodePcx } from '../../tests/fixtures/gamefiles/pcx.js';
import { GLYPH_ROWS, fontCharacters, glyph } from './glyphs.js';
import { smoothPackContainer } from './packs.js';
import { encodePng } from './png.js';
import { enlarge } from './raster.js';

/**
 * The generated fonts: PCX fonts (an 8-bit strip of glyphs, one band of rows per ink), bitmap
 * fonts (256 glyphs of `height` bytes) and smooth packs ("CFH1") of the PCX fonts.
 *
 * @typedef {{ rowHeight: number, top: number, bold?: boolean, numeric?: boolean, bands?: number, extraSpacing?: number }} PcxFontSpec
 */

/** Normal, red, blue, green, grey and white ink. */
export const BAND_INKS = [[58, 36, 16], [168, 22, 12], [22, 44, 158], [18, 104, 32], [104, 104, 100], [246, 244, 236]];
const SPACE_GAP = 4;

/** @param {number[]} colour @param {number} towards @param {number} t */
function mix(colour, towards, t) {
  return colour.map((value) => Math.round(value + (towards - value) * t));
}

/**
 * The strip of a PCX font: glyph after glyph, one empty column between them, bands stacked.
 * @param {PcxFontSpec} spec
 */
export function pcxFontPicture({ rowHeight, top, bold = false, numeric = false, bands = 6 }) {
  const glyphs = fontCharacters(numeric).map((character) => glyph(character, { bold }));
  const width = SPACE_GAP + glyphs.reduce((sum, g) => sum + (g?.width ?? 0) + 1, 0) + 2;
  const height = rowHeight * bands;
  const indices = new Uint8Array(width * height);
  /** @type {{ start: number, width: number }[]} */
  const placed = [];
  let x = SPACE_GAP;
  for (const g of glyphs) {
    if (!g) continue;
    placed.push({ start: x, width: g.width });
    for (let band = 0; band < bands; band++) {
      for (let y = 0; y < GLYPH_ROWS && top + y < rowHeight; y++) {
        for (let i = 0; i < g.width; i++) {
          const ink = g.ink[y * g.width + i];
          if (ink) indices[(band * rowHeight + top + y) * width + x + i] = 1 + band * 2 + (ink === 2 ? 1 : 0);
        }
      }
    }
    x += g.width + 1;
  }
  const palette = new Uint8Array(768);
  BAND_INKS.slice(0, bands).forEach((ink, band) => {
    palette.set(ink, (1 + band * 2) * 3);
    palette.set(mix(ink, 200, 0.55), (2 + band * 2) * 3);
  });
  return { width, height, indices, palette, placed };
}

/** @param {PcxFontSpec} spec */
export function pcxFontFile(spec) {
  const picture = pcxFontPicture(spec);
  return encodePcx({ width: picture.width, height: picture.height, indices: picture.indices, palette: picture.palette });
}

/**
 * A bitmap font of `height` rows, glyph rows starting at `top`.
 * @param {{ height: number, top: number }} spec
 */
export function bitmapFontFile({ height, top }) {
  const bytes = new Uint8Array(256 * height);
  for (let code = 33; code < 128; code++) {
    const g = glyph(String.fromCharCode(code));
    if (!g) continue;
    for (let y = 0; y < GLYPH_ROWS && top + y < height; y++) {
      let bits = 0;
      for (let x = 0; x < g.width; x++) if (g.ink[y * g.width + x] === 1) bits |= 0x80 >> x;
      bytes[code * height + top + y] = bits;
    }
  }
  return bytes;
}

/**
 * A smooth pack of a PCX font: white glyphs with soft edges at 2 and 4 times, every code
 * pointing at its glyph (codes without one at "*").
 * @param {PcxFontSpec} spec
 * @param {string} key
 */
export function smoothPackFile(spec, key) {
  const picture = pcxFontPicture(spec);
  const { rowHeight } = spec;
  const characters = fontCharacters(spec.numeric ?? false);
  /** @type {Map<number, { start: number, width: number }>} */
  const byCode = new Map(characters.map((character, i) => [character.charCodeAt(0), picture.placed[i]]));
  const star = byCode.get(42) ?? picture.placed[0];
  const extra = spec.extraSpacing ?? 0;
  const atlasWidth = picture.placed.reduce((sum, g) => sum + g.width + 3, 0);
  const mask = new Uint8Array(atlasWidth * rowHeight * 4);
  /** @type {Map<{ start: number, width: number }, number>} */
  const atlasX = new Map();
  let x = 1;
  for (const g of picture.placed) {
    atlasX.set(g, x);
    for (let y = 0; y < rowHeight; y++) {
      for (let i = 0; i < g.width + 1; i++) {
        const index = picture.indices[y * picture.width + g.start + i];
        const alpha = index === 1 ? 255 : index === 2 ? 40 : 0;
        mask.set([255, 255, 255, alpha], (y * atlasWidth + x + i) * 4);
      }
    }
    x += g.width + 3;
  }
  const glyphs = [];
  for (let code = 0; code < 256; code++) {
    const g = code === 32 ? null : byCode.get(code) ?? star;
    if (!g) {
      glyphs.push([SPACE_GAP - 1 + extra, 0, 0, 0, 0, 0]);
      continue;
    }
    const at = /** @type {number} */ (atlasX.get(g));
    glyphs.push([g.width + extra, g.width + 1, at * 2, 0, at * 4, 0]);
  }
  const atlas2 = encodePng(enlarge(mask, atlasWidth, rowHeight, 2, { soft: true }), atlasWidth * 2, rowHeight * 2);
  const atlas4 = encodePng(enlarge(mask, atlasWidth, rowHeight, 4, { soft: true }), atlasWidth * 4, rowHeight * 4);
  return smoothPackContainer({ key, lineHeight: rowHeight, glyphs }, atlas2, atlas4);
}
