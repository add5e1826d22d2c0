/**
 * The tooltip of the hovered region: its lines in the title font, or in the list font
 * wrapped at 280 when there are several or one is wider than 300; beside the pointer, kept
 * on the picture.
 */

const TITLE = 6;
const LIST = 0;

/**
 * @param {CanvasRenderingContext2D} ctx
 * @param {import('../kit/classic-kit.js').ClassicKit} kit
 * @param {string} label
 * @param {{ x: number, y: number }} pointer
 * @param {number} w the logical width
 */
export function drawTooltip(ctx, kit, label, pointer, w) {
  let lines = label.split('\n');
  let font = TITLE;
  const wrapped = lines.length > 1 || kit.measure(lines[0], TITLE) > 300;
  if (wrapped) {
    font = LIST;
    lines = lines.flatMap((line) => kit.wrap(line, 280, LIST));
  }
  const lineHeight = kit.lineHeight(font) + (wrapped ? 1 : 0);
  const boxW = Math.max(...lines.map((line) => kit.measure(line, font))) + 10;
  const boxH = lineHeight * lines.length + 4;
  let x = pointer.x + 12;
  let y = pointer.y + 14;
  if (x + boxW > w - 2) x = w - 2 - boxW;
  if (y + boxH > 478) y = pointer.y - 4 - boxH;
  x = Math.round(x);
  y = Math.round(y);
  ctx.save();
  ctx.fillStyle = kit.colours.tipBg;
  ctx.fillRect(x, y, boxW, boxH);
  ctx.strokeStyle = kit.colours.tipBorder;
  ctx.lineWidth = 1;
  ctx.strokeRect(x + 0.5, y + 0.5, boxW - 1, boxH - 1);
  ctx.restore();
  lines.forEach((line, i) => kit.text(ctx, line, font, 0, x + 5, y + 2 + i * lineHeight));
}
