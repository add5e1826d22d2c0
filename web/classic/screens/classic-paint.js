import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK } from '../kit/classic-kit.js';

/**
 * Drawing on the Classic screens: every text goes through `foldClassicText` first, so a text
 * from the server is only ever glyphs of the Classic fonts.
 *
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {import('../stage/classic-stage.js').Rect} Rect
 * @typedef {import('../kit/classic-kit.js').Ink} Ink
 */

export const GOLD = '#ffd070';

export class ClassicPaint {
  /** @param {ClassicKit} kit @param {ClassicStage} stage @param {CanvasRenderingContext2D} ctx */
  constructor(kit, stage, ctx) {
    this.kit = kit;
    this.stage = stage;
    this.ctx = ctx;
  }

  /** @param {unknown} value @param {number} font @param {Ink} ink @param {number} x @param {number} y */
  text(value, font, ink, x, y) {
    this.kit.text(this.ctx, foldClassicText(value), font, ink, x, y);
  }

  /** @param {unknown} value @param {number} font @param {Ink} ink @param {number} x @param {number} y */
  centred(value, font, ink, x, y) {
    this.kit.textCentred(this.ctx, foldClassicText(value), font, ink, x, y);
  }

  /** @param {unknown} value @param {number} font @param {Ink} ink @param {number} x @param {number} y */
  right(value, font, ink, x, y) {
    this.kit.textRight(this.ctx, foldClassicText(value), font, ink, x, y);
  }

  /** @param {unknown} value @param {number} x @param {number} y @param {Ink} [colour] */
  outlined(value, x, y, colour = '#e8e0c8') {
    this.kit.outlined(this.ctx, foldClassicText(value), x, y, colour);
  }

  /** @param {unknown} value @param {number} font */
  measure(value, font) {
    return this.kit.measure(foldClassicText(value), font);
  }

  /**
   * A text wrapped at a width, its lines from y down; gives the y below the last line.
   * @param {unknown} value @param {number} font @param {Ink} ink @param {number} x @param {number} y @param {number} width
   * @param {{ centred?: boolean, step?: number }} [options]
   */
  wrapped(value, font, ink, x, y, width, { centred = false, step = 0 } = {}) {
    const lines = this.kit.wrap(foldClassicText(value), width, font);
    const lineStep = step || this.kit.lineHeight(font) + 1;
    lines.forEach((line, i) => {
      if (centred) this.kit.textCentred(this.ctx, line, font, ink, x, y + i * lineStep);
      else this.kit.text(this.ctx, line, font, ink, x, y + i * lineStep);
    });
    return y + lines.length * lineStep;
  }

  /**
   * A dark plate with a text centred on it, wrapped at a width.
   * @param {unknown} value @param {number} x @param {number} y @param {number} width @param {Ink} [ink]
   */
  plate(value, x, y, width, ink = INK.white) {
    const lines = this.kit.wrap(foldClassicText(value), width, FONT.list);
    if (!lines.length) return;
    const step = this.kit.lineHeight(FONT.list) + 1;
    const w = Math.max(...lines.map((line) => this.kit.measure(line, FONT.list))) + 12;
    this.ctx.save();
    this.ctx.fillStyle = 'rgba(0,0,0,0.72)';
    this.ctx.fillRect(Math.round(x - w / 2), y - 3, w, lines.length * step + 6);
    this.ctx.restore();
    lines.forEach((line, i) => this.kit.textCentred(this.ctx, line, FONT.list, ink, x, y + i * step));
  }

  /**
   * A text link: its region, gold (or red) while hovered, focusable.
   * @param {{ id: string, text: unknown, x: number, y: number, onClick: () => void, font?: number, ink?: Ink,
   *   align?: 'left' | 'centre' | 'right', label?: string, outlined?: boolean }} link
   */
  link({ id, text, x, y, onClick, font = FONT.list, ink = INK.blue, align = 'left', label, outlined = false }) {
    const folded = foldClassicText(text);
    const w = outlined ? this.kit.measure(folded, FONT.outline) : this.kit.measure(folded, font);
    const left = align === 'centre' ? x - Math.floor(w / 2) : align === 'right' ? x - w : x;
    const rect = { x: left - 1, y: y - 1, w: w + 2, h: this.kit.lineHeight(outlined ? FONT.outline : font) + 2 };
    const hovered = this.stage.over(rect) || this.stage.focusedId() === id;
    if (outlined) this.kit.outlined(this.ctx, folded, left, y, hovered ? GOLD : ink);
    else this.kit.text(this.ctx, folded, font, hovered ? INK.red : ink, left, y);
    this.stage.region({ id, rect, label, focusable: true, onClick });
    return rect;
  }

  /**
   * A retail button from a sheet of 2 columns (rest, lit) by rows.
   * @param {{ id: string, sheet: string, row: number, rect: Rect, onClick: () => void, disabled?: boolean, label?: string }} button
   */
  button({ id, sheet, row, rect, onClick, disabled = false, label }) {
    const lit = !disabled && (this.stage.over(rect) || this.stage.focusedId() === id);
    this.kit.cell(this.ctx, sheet, lit ? 1 : 0, row, rect.w, rect.h, rect.x, rect.y);
    if (disabled) {
      this.fill(rect, 'rgba(0,0,0,0.45)');
      return;
    }
    this.stage.region({ id, rect, label, focusable: true, onClick });
  }

  /** @param {Rect} rect @param {string} colour */
  fill(rect, colour) {
    this.ctx.save();
    this.ctx.fillStyle = colour;
    this.ctx.fillRect(rect.x, rect.y, rect.w, rect.h);
    this.ctx.restore();
  }

  /** @param {Rect} rect @param {string} colour @param {number} [width] */
  frame(rect, colour, width = 1) {
    this.ctx.save();
    this.ctx.strokeStyle = colour;
    this.ctx.lineWidth = width;
    this.ctx.strokeRect(rect.x + width / 2, rect.y + width / 2, rect.w - width, rect.h - width);
    this.ctx.restore();
  }

  /** A region covering the whole picture that takes every press. @param {string} id */
  modal(id) {
    this.stage.region({ id, rect: { x: 0, y: 0, w: this.stage.layout.w, h: 480 }, onClick: () => {} });
  }
}
