/**
 * The countdown's lettering: a text rendered once into a spare canvas (the font pack's glyphs
 * when it has loaded, else the system font), coloured by a vertical gradient, then stamped
 * with a glow and an edge shadow at any alpha and scale.
 *
 * @typedef {{ sx: number, sy: number, sw: number, sh: number, advance: number }} PackGlyph rectangles in the 4× atlas
 * @typedef {{ lineHeight: number, atlas: CanvasImageSource, glyph: (char: string) => PackGlyph | null }} GlyphPack
 * @typedef {{ ink: string, ink2: string, glow: string, edge: string }} CountdownColours
 * @typedef {{ canvas: HTMLCanvasElement, pad: number, width: number, height: number }} RenderedText
 */

export const FONT_FAMILY = 'Alegreya';
const MOST_KEPT = 96;

/** @returns {CountdownColours} */
export function countdownColours() {
  const style = getComputedStyle(document.documentElement);
  const read = (/** @type {string} */ name, /** @type {string} */ fallback) => style.getPropertyValue(name).trim() || fallback;
  return {
    ink: read('--cv-countdown-ink', '#ffffff'),
    ink2: read('--cv-countdown-ink-2', '#ffffff'),
    glow: read('--cv-countdown-glow', '#000000'),
    edge: read('--cv-countdown-edge', '#000000'),
  };
}

export class CountdownLettering {
  /** @type {Map<string, RenderedText>} */
  #kept = new Map();
  /** @type {GlyphPack | null} */
  pack = null;

  /** @param {CountdownColours} colours */
  constructor(colours) {
    this.colours = colours;
  }

  /** @param {CountdownColours} colours */
  recolour(colours) {
    this.colours = colours;
    this.#kept.clear();
  }

  /** @param {GlyphPack | null} pack */
  usePack(pack) {
    this.pack = pack;
    this.#kept.clear();
  }

  /**
   * The width the text takes at a size, in CSS pixels.
   * @param {string} text
   * @param {number} size
   */
  measure(text, size) {
    const rendered = this.render(text, size);
    return rendered ? rendered.width - 2 * rendered.pad : 0;
  }

  /**
   * @param {string} text
   * @param {number} size
   * @returns {RenderedText | null}
   */
  render(text, size) {
    const key = `${size}|${text}`;
    const kept = this.#kept.get(key);
    if (kept) return kept;
    const canvas = document.createElement('canvas');
    const context = canvas.getContext('2d');
    if (!context) return null;
    const pad = Math.ceil(size * 0.35);
    const glyphs = this.pack ? this.#packWidth(text, size) : null;
    const font = `600 ${size * 0.82}px ${FONT_FAMILY}, Georgia, serif`;
    context.font = font;
    const inner = Math.ceil(glyphs ?? context.measureText(text).width);
    canvas.width = inner + 2 * pad;
    canvas.height = Math.ceil(size) + 2 * pad;
    if (this.pack && glyphs !== null) {
      this.#drawPack(context, text, size, pad);
    } else {
      context.font = font;
      context.textBaseline = 'middle';
      context.fillStyle = '#ffffff';
      context.fillText(text, pad, pad + size / 2);
    }
    const gradient = context.createLinearGradient(0, pad, 0, pad + size);
    gradient.addColorStop(0, this.colours.ink);
    gradient.addColorStop(1, this.colours.ink2);
    context.globalCompositeOperation = 'source-in';
    context.fillStyle = gradient;
    context.fillRect(0, 0, canvas.width, canvas.height);
    const rendered = { canvas, pad, width: canvas.width, height: canvas.height };
    if (this.#kept.size >= MOST_KEPT) this.#kept.clear();
    this.#kept.set(key, rendered);
    return rendered;
  }

  /**
   * Stamps a text centred on a point, with the glow and the edge shadow.
   * @param {CanvasRenderingContext2D} context
   * @param {string} text
   * @param {number} size
   * @param {number} cx
   * @param {number} cy
   * @param {number} alpha
   * @param {number} scale
   */
  stamp(context, text, size, cx, cy, alpha, scale) {
    if (!(alpha > 0) || text === '') return;
    const rendered = this.render(text, size);
    if (!rendered) return;
    context.save();
    context.globalAlpha = Math.min(1, alpha);
    context.translate(cx, cy);
    context.scale(scale, scale);
    const x = -rendered.width / 2;
    const y = -rendered.height / 2;
    context.shadowColor = this.colours.glow;
    context.shadowBlur = size * 0.22;
    context.drawImage(rendered.canvas, x, y);
    context.shadowColor = this.colours.edge;
    context.shadowBlur = Math.max(2, size * 0.05);
    context.shadowOffsetY = Math.max(1, size * 0.02);
    context.drawImage(rendered.canvas, x, y);
    context.restore();
  }

  /**
   * @param {string} text
   * @param {number} size
   * @returns {number | null} null when the pack lacks a character
   */
  #packWidth(text, size) {
    const pack = /** @type {GlyphPack} */ (this.pack);
    const scale = size / pack.lineHeight;
    let width = 0;
    for (const char of text) {
      const glyph = pack.glyph(char);
      if (!glyph) return null;
      width += (glyph.advance / 4) * scale;
    }
    return width;
  }

  /**
   * Each glyph from the 4× atlas, scaled by size / line height.
   * @param {CanvasRenderingContext2D} context
   * @param {string} text
   * @param {number} size
   * @param {number} pad
   */
  #drawPack(context, text, size, pad) {
    const pack = /** @type {GlyphPack} */ (this.pack);
    const scale = size / pack.lineHeight / 4;
    let x = pad;
    for (const char of text) {
      const glyph = /** @type {PackGlyph} */ (pack.glyph(char));
      context.drawImage(pack.atlas, glyph.sx, glyph.sy, glyph.sw, glyph.sh, x, pad, glyph.sw * scale, glyph.sh * scale);
      x += glyph.advance * scale;
    }
  }
}

/**
 * The glyphs of an HD font pack (its header and its 4× atlas made into an image) as the
 * countdown draws them; a character the pack does not hold has no glyph.
 * @param {{ lineHeight: number, glyphs: number[][] }} pack [advance, draw width, x2, y2, x4, y4] per character code
 * @param {CanvasImageSource} atlas4 the 4× atlas
 * @returns {GlyphPack}
 */
export function smoothGlyphPack(pack, atlas4) {
  return {
    lineHeight: pack.lineHeight,
    atlas: atlas4,
    glyph(char) {
      const code = char.charCodeAt(0);
      const glyph = char.length === 1 && code < 256 ? pack.glyphs[code] : undefined;
      if (!glyph || glyph[1] === 0) return null;
      return { sx: glyph[4], sy: glyph[5], sw: glyph[1] * 4, sh: pack.lineHeight * 4, advance: glyph[0] * 4 };
    },
  };
}
