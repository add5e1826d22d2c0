import { labelSizes, nameText, placeLabels, subText } from './label-layout.js';
import { drawLaurel } from './laurel-emblem.js';

/**
 * Paints the renderers' name labels as text on a canvas over the arena view, so they stay
 * sharp at any buffer size. Only the rectangles painted last time are cleared, and an overlay
 * without labels is hidden. Painting into the renderer's own canvas (no overlay) clears
 * nothing: the frame was just put there.
 *
 * @typedef {import('./label-layout.js').PlacedLabel} PlacedLabel
 * @typedef {{ width: number, height: number, style?: { display: string },
 *   getContext: (kind: '2d') => CanvasRenderingContext2D | null }} LabelCanvas
 */

const MARGIN = 3;
const MOST_RECTS = 5;

export class LabelPainter {
  /**
   * @param {LabelCanvas} canvas
   * @param {{ overlay?: boolean, shadow?: string, scale?: number }} [options]
   */
  constructor(canvas, { overlay = true, shadow = '#05080c', scale = 1 } = {}) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.overlay = overlay;
    this.shadow = shadow;
    this.scale = scale;
    /** @type {number | null} the buffer width the labels are sized for, else the frame's */
    this.sizedFor = null;
    this.shown = overlay ? canvas.style?.display !== 'none' : true;
    this.rects = new Float64Array(0);
    this.rectCount = 0;
    this.scratch = { order: new Int32Array(0), nameW: new Float64Array(0), subW: new Float64Array(0), boxes: new Float64Array(0), placed: new Float64Array(0) };
    this.measureFn = (font, text) => this.#measure(font, text);
    /** @type {import('./label-layout.js').LabelSizes | null} */
    this.sizes = null;
    this.sizesRatio = 0;
    this.sizesScale = 0;
    this.toOverlay = { x: 1, y: 1 };
  }

  /** @param {number} count */
  #reserve(count) {
    if (this.scratch.order.length >= count) return;
    const size = Math.max(16, count * 2);
    this.scratch = { order: new Int32Array(size), nameW: new Float64Array(size), subW: new Float64Array(size), boxes: new Float64Array(size * 4), placed: new Float64Array(size * 4) };
    this.rects = new Float64Array(size * MOST_RECTS * 4);
  }

  /** @param {string} font @param {string} text */
  #measure(font, text) {
    const context = /** @type {CanvasRenderingContext2D} */ (this.context);
    context.font = font;
    return context.measureText(text).width;
  }

  /** @param {number} x @param {number} y @param {number} w @param {number} h */
  #remember(x, y, w, h) {
    const at = this.rectCount * 4;
    if (at + 4 > this.rects.length) return;
    this.rects[at] = x - MARGIN;
    this.rects[at + 1] = y - MARGIN;
    this.rects[at + 2] = w + 2 * MARGIN;
    this.rects[at + 3] = h + 2 * MARGIN;
    this.rectCount += 1;
  }

  /** Clears what was painted last time. */
  clear() {
    if (!this.overlay || !this.context) {
      this.rectCount = 0;
      return;
    }
    for (let i = 0; i < this.rectCount; i++) {
      const at = i * 4;
      this.context.clearRect(this.rects[at], this.rects[at + 1], this.rects[at + 2], this.rects[at + 3]);
    }
    this.rectCount = 0;
  }

  /** @param {boolean} shown */
  #show(shown) {
    if (!this.overlay || shown === this.shown) return;
    this.shown = shown;
    if (this.canvas.style) this.canvas.style.display = shown ? '' : 'none';
  }

  /**
   * @param {PlacedLabel[]} labels
   * @param {number} count
   * @param {number} bufferWidth
   * @param {number} bufferHeight
   */
  paint(labels, count, bufferWidth, bufferHeight) {
    this.clear();
    const context = this.context;
    if (!context || count <= 0) {
      this.#show(false);
      return 0;
    }
    this.#reserve(count);
    const ratio = this.canvas.width / Math.max(1, this.sizedFor ?? bufferWidth);
    // Sizes are worked out again only when the ratio or the scale changed.
    if (!this.sizes || this.sizesRatio !== ratio || this.sizesScale !== this.scale) {
      this.sizes = labelSizes(ratio, this.scale);
      this.sizesRatio = ratio;
      this.sizesScale = this.scale;
    }
    const sizes = this.sizes;
    const toOverlay = this.toOverlay;
    toOverlay.x = this.canvas.width / Math.max(1, bufferWidth);
    toOverlay.y = this.canvas.height / Math.max(1, bufferHeight);
    const placed = placeLabels(labels, count, sizes, this.measureFn, toOverlay, this.scratch);
    for (let p = 0; p < placed; p++) {
      const at = p * 4;
      this.#draw(labels[this.scratch.placed[at]].plate, this.scratch.placed[at + 1], this.scratch.placed[at + 2], this.scratch.placed[at + 3], sizes);
    }
    this.#show(placed > 0);
    return placed;
  }

  /**
   * @param {import('./label-layout.js').Nameplate} plate
   * @param {number} x centre
   * @param {number} y the name's bottom
   * @param {number} nameW
   * @param {import('./label-layout.js').LabelSizes} sizes
   */
  #draw(plate, x, y, nameW, sizes) {
    const context = /** @type {CanvasRenderingContext2D} */ (this.context);
    const { S } = sizes;
    const name = nameText(plate.text);
    context.font = sizes.nameFont;
    context.textAlign = 'center';
    context.textBaseline = 'bottom';
    if (plate.outline) {
      context.lineJoin = 'round';
      context.lineWidth = sizes.outline;
      context.strokeStyle = plate.outline;
      context.strokeText(name, x, y);
    } else {
      context.fillStyle = this.shadow;
      context.fillText(name, x + 1, y + 1);
    }
    context.fillStyle = plate.color;
    context.fillText(name, x, y);
    const spread = plate.outline ? sizes.outline / 2 : 1;
    this.#remember(x - nameW / 2 - spread, y - S - 2 - spread, nameW + 2 * spread + 1, S + 4 + 2 * spread);

    let left = x - nameW / 2;
    if (plate.laurel) {
      left -= sizes.laurelGap + sizes.laurel;
      const top = y - S / 2 - sizes.laurel / 2 - S * 0.1;
      drawLaurel(context, left + 1, top + 1, sizes.laurel, this.shadow);
      drawLaurel(context, left, top, sizes.laurel, plate.laurel);
      this.#remember(left, top, sizes.laurel + 1, sizes.laurel + 1);
    }
    if (plate.mark) {
      left -= sizes.markGap + sizes.mark;
      const top = y - S / 2 - sizes.mark / 2 - S * 0.1;
      context.fillStyle = this.shadow;
      context.fillRect(left - 1, top - 1, sizes.mark + 2, sizes.mark + 2);
      context.fillStyle = plate.markColor ?? plate.color;
      context.fillRect(left, top, sizes.mark, sizes.mark);
      context.font = sizes.markFont;
      context.textBaseline = 'middle';
      context.fillStyle = this.shadow;
      context.fillText(plate.mark.slice(0, 2), left + sizes.mark / 2, top + sizes.mark / 2 + 0.5);
      context.textBaseline = 'bottom';
      this.#remember(left - 1, top - 1, sizes.mark + 2, sizes.mark + 2);
    }
    let below = y;
    if (plate.bar !== undefined) {
      const fraction = Math.max(0, Math.min(1, Number.isFinite(plate.bar) ? plate.bar : 0));
      const width = Math.round(Math.max(28, Math.min(72, nameW)));
      const barLeft = Math.round(x - width / 2);
      const top = Math.round(below + sizes.barGap);
      context.fillStyle = this.shadow;
      context.fillRect(barLeft - 1, top - 1, width + 2, sizes.bar + 2);
      context.fillStyle = plate.barColor ?? plate.color;
      context.fillRect(barLeft, top, Math.round(width * fraction), sizes.bar);
      this.#remember(barLeft - 1, top - 1, width + 2, sizes.bar + 2);
      below = top + sizes.bar;
    }
    if (plate.sub) {
      const sub = subText(plate.sub);
      context.font = sizes.subFont;
      const bottom = below + sizes.subLine;
      context.fillStyle = this.shadow;
      context.fillText(sub, x + 1, bottom + 1);
      context.globalAlpha = 0.85;
      context.fillStyle = plate.subColor ?? plate.color;
      context.fillText(sub, x, bottom);
      context.globalAlpha = 1;
      const width = context.measureText(sub).width;
      this.#remember(x - width / 2, bottom - sizes.subLine, width + 2, sizes.subLine + 2);
    }
  }
}
