import { FONT } from '../kit/classic-kit.js';

/**
 * The match countdown in the Classic view, from the countdown model's frame: before the start
 * the first line at 32 % of the view's height and the big number at 55 %; before the end the
 * big number 64 below the view's top; each at 5 times the model's scale, in its alpha.
 *
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../../hud/countdown-frame.js').CountdownFrame} CountdownFrame
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 */

export const COUNTDOWN_SCALE = 5;
const LINE_INK = '#f4e6b8';
const BIG_INK = '#ffd070';
const END_INK = '#ff7a3c';
const LINE_HEIGHT = 11;

/**
 * An outlined text centred on a point, scaled about it.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {string} text @param {number} cx @param {number} cy
 * @param {number} scale @param {number} alpha @param {string} colour
 */
function centredText(ctx, kit, text, cx, cy, scale, alpha, colour) {
  if (!text || alpha <= 0) return 0;
  const width = kit.measure(text, FONT.outline);
  ctx.save();
  ctx.globalAlpha = Math.min(1, alpha);
  ctx.translate(cx, cy);
  ctx.scale(scale, scale);
  kit.outlined(ctx, text, -Math.floor(width / 2), -Math.floor(LINE_HEIGHT / 2), colour);
  ctx.restore();
  return width * scale;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {Rect} view @param {CountdownFrame} frame
 * @returns {Rect | null} the box of the big text, none while nothing shows
 */
export function drawCountdown(ctx, kit, view, frame) {
  if (frame.kind === 'none') return null;
  const cx = view.x + Math.floor(view.w / 2);
  const scale = COUNTDOWN_SCALE * frame.scale;
  if (frame.kind === 'end') {
    const y = view.y + 64;
    const w = centredText(ctx, kit, frame.big, cx, y, scale, frame.alpha, END_INK);
    return { x: Math.round(cx - w / 2), y: Math.round(y - (LINE_HEIGHT * scale) / 2), w: Math.round(w), h: Math.round(LINE_HEIGHT * scale) };
  }
  centredText(ctx, kit, frame.line1, cx, view.y + Math.round(view.h * 0.32), 1, frame.alpha1, LINE_INK);
  const y = view.y + Math.round(view.h * 0.55);
  const w = centredText(ctx, kit, frame.big, cx, y, scale, frame.alpha, BIG_INK);
  return { x: Math.round(cx - w / 2), y: Math.round(y - (LINE_HEIGHT * scale) / 2), w: Math.round(w), h: Math.round(LINE_HEIGHT * scale) };
}
