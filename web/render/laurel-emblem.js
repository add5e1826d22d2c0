/** The laurel on a 24-unit square: two stems and their leaves. */
const LEAVES = [[6, 17, 0.9], [5, 12, 1.2], [6, 7, 1.5], [18, 17, -0.9], [19, 12, -1.2], [18, 7, -1.5]];

/**
 * The honour laurel in one colour, its square's top-left corner at (left, top); it sets the
 * context's stroke, fill and line width.
 * @param {CanvasRenderingContext2D} context @param {number} left @param {number} top @param {number} size @param {string} colour
 */
export function drawLaurel(context, left, top, size, colour) {
  const k = size / 24;
  context.strokeStyle = colour;
  context.fillStyle = colour;
  context.lineWidth = Math.max(1, 1.6 * k);
  context.beginPath();
  context.moveTo(left + 12 * k, top + 22 * k);
  context.quadraticCurveTo(left + 3 * k, top + 16 * k, left + 7 * k, top + 3 * k);
  context.moveTo(left + 12 * k, top + 22 * k);
  context.quadraticCurveTo(left + 21 * k, top + 16 * k, left + 17 * k, top + 3 * k);
  context.stroke();
  for (const [cx, cy, turn] of LEAVES) {
    context.beginPath();
    context.ellipse(left + cx * k, top + cy * k, 3.2 * k, 1.5 * k, turn, 0, Math.PI * 2);
    context.fill();
  }
}
