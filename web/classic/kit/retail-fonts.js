import { decodePcx, pcxToRgba } from '../../gamefiles/index.js';
import { bitmapGlyphStrip, readBitmapFont } from './bitmap-font.js';
import { BoundedCache } from './bounded-cache.js';
import { cssColour, rgbaCanvas, tintedCopy } from './canvas-tools.js';
import { pcxBandColours, pcxBandCount, pcxGlyphTable, pcxInkRows, pcxTextWidth } from './pcx-font.js';
import { smoothFontKey } from './smooth-pack.js';

/**
 * The retail fonts as the kit draws them: PCX fonts (glyph columns of an inked strip, one
 * band per ink), bitmap fonts (8-pixel rows widened by their size) and missing fonts (which
 * draw nothing). Every font measures, draws and tells its ink colours.
 *
 * @typedef {{ index: number, file?: string, pcxFont?: boolean, pcxColors?: unknown, pcxNumeric?: boolean,
 *   extraSpacing?: number, width?: number, size?: number }} FontDefinition
 * @typedef {number | string} Ink an ink number or a CSS colour
 */

const TINTS = 32;
/** Ink colours of the bitmap fonts: normal, red, blue, green, grey, white. */
export const BITMAP_INKS = ['#2a1a08', '#a81c10', '#1c2c9e', '#126820', '#686864', '#f6f4ec'];

/** @param {string} text @param {number} i */
function codeAt(text, i) {
  const code = text.charCodeAt(i);
  return code > 255 ? 200 : code;
}

export class PcxFont {
  /** @param {FontDefinition} definition @param {Uint8Array} bytes */
  constructor(definition, bytes) {
    const picture = decodePcx(bytes);
    if (picture.planes !== 1 || !picture.indices) throw new Error('a PCX font must be 8-bit indexed');
    const bands = pcxBandCount(definition.pcxColors, picture.height);
    if (bands === null) throw new Error(`PCX font colour bands ${String(definition.pcxColors)} do not fit its height ${picture.height}`);
    this.kind = 'pcx';
    this.definition = definition;
    this.key = smoothFontKey(definition.file ?? '');
    this.bands = bands;
    this.rowHeight = Math.floor(picture.height / bands);
    const indexed = { indices: picture.indices, width: picture.width, palette: picture.palette };
    this.glyphs = pcxGlyphTable(indexed, this.rowHeight, { numeric: definition.pcxNumeric === true, extraSpacing: Number(definition.extraSpacing) || 0 });
    this.inkRows = pcxInkRows(indexed, this.glyphs, this.rowHeight);
    this.colours = pcxBandColours(indexed, bands, this.rowHeight).map((band) => ({ ink: cssColour(band.ink), tone: cssColour(band.tone) }));
    this.atlas = rgbaCanvas(pcxToRgba(picture, 0), picture.width, picture.height);
    /** @type {BoundedCache<HTMLCanvasElement>} */
    this.tints = new BoundedCache(TINTS);
  }

  /** @param {string} text */
  measure(text) {
    return pcxTextWidth(this.glyphs, text);
  }

  /** The colour of an ink for drawing other than from the strip. @param {Ink} ink */
  inkColour(ink) {
    if (typeof ink === 'string') return ink;
    return this.colours[ink < this.bands ? ink : 0].tone;
  }

  /** @param {CanvasRenderingContext2D} ctx @param {string} text @param {Ink} ink @param {number} x @param {number} y */
  draw(ctx, text, ink, x, y) {
    const h = this.rowHeight;
    const tinted = typeof ink === 'string';
    const source = tinted ? this.tints.get(ink, () => tintedCopy(this.atlas, 0, 0, this.atlas.width, h, ink)) : this.atlas;
    const top = tinted ? 0 : (ink < this.bands ? ink : 0) * h;
    const { start, end, width } = this.glyphs;
    let pen = x;
    for (let i = 0; i < text.length; i++) {
      const code = codeAt(text, i);
      if (code !== 32 && start[code] >= 0) {
        const w = Math.min(end[code] - start[code] + 1, this.atlas.width - start[code]);
        ctx.drawImage(source, start[code], top, w, h, pen, y, w, h);
      }
      pen += width[code];
    }
  }

  /** The native advance of a character. @param {number} code */
  advance(code) {
    return this.glyphs.width[code > 255 ? 200 : code];
  }
}

export class BitmapFont {
  /** @param {FontDefinition} definition @param {Uint8Array} bytes */
  constructor(definition, bytes) {
    const font = readBitmapFont(bytes);
    if (!font) throw new Error('bitmap font is empty');
    this.kind = 'bitmap';
    this.definition = definition;
    this.key = smoothFontKey(definition.file ?? '');
    this.size = Math.max(1, Math.floor(Number(definition.size) || 1));
    this.advanceWidth = Number(definition.width) || 8 * this.size;
    this.rowHeight = font.height;
    const strip = bitmapGlyphStrip(font, this.size);
    const rgba = new Uint8Array(strip.width * strip.height * 4);
    for (let p = 0; p < strip.alpha.length; p++) rgba.set([255, 255, 255, strip.alpha[p]], p * 4);
    this.strip = rgbaCanvas(rgba, strip.width, strip.height);
    this.inkRows = bitmapInkRows(font);
    /** @type {BoundedCache<HTMLCanvasElement>} */
    this.tints = new BoundedCache(TINTS);
  }

  /** @param {string} text */
  measure(text) {
    return text.length * this.advanceWidth;
  }

  /** @param {Ink} ink */
  inkColour(ink) {
    return typeof ink === 'string' ? ink : BITMAP_INKS[ink] ?? BITMAP_INKS[0];
  }

  /** @param {CanvasRenderingContext2D} ctx @param {string} text @param {Ink} ink @param {number} x @param {number} y */
  draw(ctx, text, ink, x, y) {
    const colour = this.inkColour(ink);
    const strip = this.tints.get(colour, () => tintedCopy(this.strip, 0, 0, this.strip.width, this.strip.height, colour));
    const cell = 8 * this.size;
    for (let i = 0; i < text.length; i++) {
      const code = codeAt(text, i);
      if (code !== 32) ctx.drawImage(strip, code * cell, 0, cell, this.rowHeight, x + i * this.advanceWidth, y, cell, this.rowHeight);
    }
  }

  advance() {
    return this.advanceWidth;
  }
}

/** @param {{ bytes: Uint8Array, height: number }} font */
function bitmapInkRows(font) {
  let top = Infinity;
  let bottom = -1;
  for (let code = 33; code < 127; code++) {
    for (let row = 0; row < font.height; row++) {
      if (!font.bytes[code * font.height + row]) continue;
      top = Math.min(top, row);
      bottom = Math.max(bottom, row);
    }
  }
  const hTop = [...Array(font.height).keys()].find((row) => font.bytes[72 * font.height + row]);
  const hBottom = [...Array(font.height).keys()].reverse().find((row) => font.bytes[72 * font.height + row]);
  return {
    baseline: hBottom ?? font.height - 2,
    capTop: hTop ?? 1,
    top: bottom >= 0 ? top : 0,
    bottom: bottom >= 0 ? bottom + 1 : font.height,
  };
}

/** A font the install does not have: draws nothing. */
export class MissingFont {
  /** @param {FontDefinition} definition */
  constructor(definition) {
    this.kind = 'missing';
    this.definition = definition;
    this.key = smoothFontKey(definition.file ?? '');
    this.bitmap = definition.pcxFont !== true;
    this.rowHeight = 12;
    this.inkRows = { baseline: this.rowHeight - 2, capTop: 1, top: 0, bottom: this.rowHeight };
  }

  /** @param {string} text */
  measure(text) {
    return this.bitmap ? text.length * 8 : 0;
  }

  /** @param {Ink} ink */
  inkColour(ink) {
    return typeof ink === 'string' ? ink : BITMAP_INKS[ink] ?? BITMAP_INKS[0];
  }

  draw() {}

  advance() {
    return this.bitmap ? 8 : 0;
  }
}

/**
 * @param {FontDefinition} definition
 * @param {(path: string) => Promise<Uint8Array | undefined>} read
 * @returns {Promise<PcxFont | BitmapFont | MissingFont>}
 */
export async function loadRetailFont(definition, read) {
  try {
    const bytes = await read(`Fonts/${definition.file}`);
    if (!bytes || bytes.length === 0) return new MissingFont(definition);
    return definition.pcxFont ? new PcxFont(definition, bytes) : new BitmapFont(definition, bytes);
  } catch {
    return new MissingFont(definition);
  }
}
