/**
 * Boxes in device pixels of the canvas, [x0, y0, x1, y1]; the empty box has x0 > x1 and the
 * "everything" box is infinite. A matrix is [a, b, c, d, e, f] as the 2D context keeps it.
 *
 * @typedef {[number, number, number, number]} Box
 * @typedef {[number, number, number, number, number, number]} Matrix
 */

/** @returns {Box} */
export const emptyBox = () => [Infinity, Infinity, -Infinity, -Infinity];
/** @returns {Box} */
export const everythingBox = () => [-Infinity, -Infinity, Infinity, Infinity];

/** @param {Box} box */
export const isEmpty = (box) => box[0] > box[2] || box[1] > box[3];
/** @param {Box} box */
export const isEverything = (box) => box[0] === -Infinity && box[2] === Infinity;

/** Grows `into` to hold `box`. @param {Box} into @param {Box} box */
export function unite(into, box) {
  if (isEmpty(box)) return into;
  if (box[0] < into[0]) into[0] = box[0];
  if (box[1] < into[1]) into[1] = box[1];
  if (box[2] > into[2]) into[2] = box[2];
  if (box[3] > into[3]) into[3] = box[3];
  return into;
}

/** @param {Box} a @param {Box} b */
export function meets(a, b) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

/** @param {Matrix} m @param {Matrix} n @returns {Matrix} m × n */
export function multiply(m, n) {
  return [
    m[0] * n[0] + m[2] * n[1],
    m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3],
    m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4],
    m[1] * n[4] + m[3] * n[5] + m[5],
  ];
}

/**
 * Adds a logical point, moved by the matrix, to a box.
 * @param {Box} box @param {Matrix} m @param {number} x @param {number} y
 */
export function addPoint(box, m, x, y) {
  const dx = m[0] * x + m[2] * y + m[4];
  const dy = m[1] * x + m[3] * y + m[5];
  if (!(dx >= box[0])) box[0] = Number.isNaN(dx) ? -Infinity : dx;
  if (!(dy >= box[1])) box[1] = Number.isNaN(dy) ? -Infinity : dy;
  if (!(dx <= box[2])) box[2] = Number.isNaN(dx) ? Infinity : dx;
  if (!(dy <= box[3])) box[3] = Number.isNaN(dy) ? Infinity : dy;
  return box;
}

/**
 * A box grown to whole pixels with one pixel of margin; "everything" when not finite.
 * @param {Box} box
 * @returns {Box}
 */
export function pixelBox(box) {
  if (isEmpty(box)) return box;
  const out = /** @type {Box} */ ([Math.floor(box[0]) - 1, Math.floor(box[1]) - 1, Math.ceil(box[2]) + 1, Math.ceil(box[3]) + 1]);
  return out.every(Number.isFinite) ? out : everythingBox();
}

/**
 * The device box of a logical rectangle.
 * @param {Matrix} m @param {number} x @param {number} y @param {number} w @param {number} h @param {number} [grow]
 */
export function rectBox(m, x, y, w, h, grow = 0) {
  const box = emptyBox();
  addPoint(box, m, x - grow, y - grow);
  addPoint(box, m, x + w + grow, y - grow);
  addPoint(box, m, x - grow, y + h + grow);
  addPoint(box, m, x + w + grow, y + h + grow);
  return pixelBox(box);
}

/** The larger axis scale of a matrix. @param {Matrix} m */
export function axisScale(m) {
  return Math.max(Math.hypot(m[0], m[1]), Math.hypot(m[2], m[3]));
}
