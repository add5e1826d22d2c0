import { readableFit, readableSize } from './readable-fit.js';

/**
 * The readable style: web faces in place of the retail glyphs, sized per retail font so that
 * caps and rows match, and fitted into the retail text's width.
 */

const SAMPLE = 'The quick brown fox jumps over the lazy dog. Thunder Keep 20v20v20 (Conquest) 0123456789';
const SERIF = { family: 'Alegreya', weight: 600 };
const SANS = { family: 'Alegreya Sans', weight: 500 };
const BY_KEY = { clibra13: SERIF, clibra10: SANS, clibra8: SANS, cbasker9: SANS, 'small-f09': SANS };

/** @param {string} key */
export function readableFaceFor(key) {
  return BY_KEY[/** @type {keyof typeof BY_KEY} */ (key)] ?? SANS;
}

/** DEL as a tick and control characters as "*". @param {string} text */
export function readableText(text) {
  let out = '';
  for (const character of text) {
    const code = character.charCodeAt(0);
    out += code === 127 ? '\u2713' : code < 32 ? '*' : character;
  }
  return out;
}

/**
 * @typedef {{ face: { family: string, weight: number }, size: number, baseline: number, css: string }} ReadableSizing
 * @typedef {{ key: string, rowHeight: number, inkRows: { baseline: number, capTop: number }, measure: (text: string) => number }} RetailFont
 */

export class ReadableFaces {
  constructor() {
    this.ready = false;
    /** @type {Promise<void> | null} */
    this.loading = null;
    /** @type {WeakMap<object, ReadableSizing>} */
    this.sizing = new WeakMap();
    this.measurer = /** @type {CanvasRenderingContext2D} */ (document.createElement('canvas').getContext('2d'));
  }

  /** Waits for the web faces once. */
  load() {
    this.loading ??= Promise.all([SERIF, SANS].map((face) => document.fonts.load(`${face.weight} 100px "${face.family}"`)))
      .then(() => {
        this.ready = true;
      }, () => {
        this.ready = false;
      });
    return this.loading;
  }

  /** @param {RetailFont} font @returns {ReadableSizing} */
  sizingFor(font) {
    let sizing = this.sizing.get(font);
    if (sizing) return sizing;
    const face = readableFaceFor(font.key);
    const ctx = this.measurer;
    ctx.font = `${face.weight} 100px "${face.family}"`;
    const proportions = {
      l: ctx.measureText('H').actualBoundingBoxAscent / 100,
      c: ctx.measureText("Hdlfkb[](){}|/'").actualBoundingBoxAscent / 100,
      d: ctx.measureText('gjpqy[](){}|/,').actualBoundingBoxDescent / 100,
    };
    const retail = { baseline: font.inkRows.baseline, capTop: font.inkRows.capTop, rowHeight: font.rowHeight };
    const first = readableSize(proportions, retail);
    ctx.font = `${face.weight} ${first.size}px "${face.family}"`;
    const native = font.measure(SAMPLE);
    const ratio = native > 0 ? ctx.measureText(SAMPLE).width / native : 0;
    const { size, baseline } = readableSize(proportions, retail, ratio);
    sizing = { face, size, baseline, css: `${face.weight} ${size}px "${face.family}"` };
    this.sizing.set(font, sizing);
    return sizing;
  }

  /**
   * Draws a text in the font's web face within its native width.
   * @param {CanvasRenderingContext2D} ctx
   * @param {RetailFont} font
   * @param {string} text @param {string} colour @param {number} x @param {number} y
   * @param {number} [align] 0 left, 0.5 centred, 1 right, within the native width
   */
  draw(ctx, font, text, colour, x, y, align = 0) {
    const sizing = this.sizingFor(font);
    const shown = readableText(text);
    const native = font.measure(text);
    ctx.save();
    ctx.font = sizing.css;
    ctx.fillStyle = colour;
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    const web = ctx.measureText(shown).width;
    if ([...shown].length === 1) {
      const metrics = ctx.measureText(shown);
      const tall = metrics.actualBoundingBoxAscent + metrics.actualBoundingBoxDescent;
      const sx = web > native && web > 0 ? native / web : 1;
      const sy = tall > font.rowHeight + 1 ? (font.rowHeight + 1) / tall : 1;
      const baseline = Math.min(sizing.baseline, font.rowHeight + 1 - metrics.actualBoundingBoxDescent * sy);
      ctx.translate(x + (native - web * sx) * align, y + baseline);
      ctx.scale(sx, sy);
    } else {
      const spaces = shown.split(' ').length - 1;
      const fit = readableFit({ native, web, spaces, nativeSpace: font.measure(' '), webSpace: spaces ? ctx.measureText(' ').width : 0 });
      if (fit.spaceExtra > 0) ctx.wordSpacing = `${fit.spaceExtra}px`;
      ctx.translate(x + (native - fit.drawnWidth) * align, y + sizing.baseline);
      ctx.scale(fit.squeeze * fit.shrink, fit.shrink);
    }
    ctx.fillText(shown, 0, 0);
    ctx.restore();
  }
}
