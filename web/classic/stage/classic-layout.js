/**
 * Where the 640 by 480 logical picture goes in a window: the scale, the canvas size, the
 * picture's place and, in wide layout, a logical width from 640 to 1280.
 *
 * @typedef {object} ClassicLayout
 * @property {number} res canvas pixels per logical pixel
 * @property {boolean} shrunk the window is smaller than the picture at scale 1
 * @property {number} scale CSS pixels per logical pixel
 * @property {{ x: number, y: number }} origin CSS position of logical (0, 0)
 * @property {{ width: number, height: number }} canvas
 * @property {number} w the logical width
 */

export const LOGICAL_W = 640;
export const LOGICAL_H = 480;
const WIDEST = 1280;
const MOST_SCALE = 8;
const STEPS = 160;
const EPSILON = 0.000001;

/** @param {unknown} value */
function positive(value) {
  return typeof value === 'number' && Number.isFinite(value) && value > 0;
}

/**
 * @param {{ width: number, height: number, dpr?: number, wide?: boolean }} window the inner
 *   size in CSS pixels, the device pixel ratio and whether to lay out wide
 * @returns {ClassicLayout}
 */
export function classicLayout({ width, height, dpr = 1, wide = false }) {
  const ratio = positive(dpr) ? dpr : 1;
  const usable = positive(width) && positive(height) && (dpr === undefined || positive(dpr));
  // A window of no usable size lays out as the smallest picture instead of NaN.
  const W = positive(width) && positive(height) ? width * ratio : 0;
  const H = positive(width) && positive(height) ? height * ratio : 0;
  const n = Math.min(W / LOGICAL_W, H / LOGICAL_H);
  let scale = n >= 1 && Math.floor(n) / n >= 0.75 ? Math.floor(n) : Math.max(0.25, n);
  if (wide && W * 3 >= H * 4 && H >= LOGICAL_H) scale = H / LOGICAL_H;
  if (!Number.isInteger(scale)) scale = Math.max(1, Math.floor(scale * STEPS + EPSILON)) / STEPS;
  scale = Math.min(MOST_SCALE, scale);

  const shrunk = scale < 1;
  let w = LOGICAL_W;
  if (wide && !shrunk && usable && W * 3 >= H * 4) {
    w = Math.min(WIDEST, Math.max(LOGICAL_W, Math.floor(W / scale + EPSILON)));
  }
  const res = shrunk ? 1 : scale;
  const canvas = shrunk
    ? { width: LOGICAL_W, height: LOGICAL_H }
    : { width: Math.round(w * scale), height: Math.round(LOGICAL_H * scale) };
  // Centred by the size the picture takes on the screen, which for a shrunk canvas is less
  // than the canvas itself.
  const shownW = shrunk ? Math.round(LOGICAL_W * scale) : canvas.width;
  const shownH = shrunk ? Math.round(LOGICAL_H * scale) : canvas.height;
  const left = Math.max(0, Math.floor((W - shownW) / 2));
  const top = Math.max(0, Math.floor((H - shownH) / 2));
  return { res, shrunk, scale: scale / ratio, origin: { x: left / ratio, y: top / ratio }, canvas, w };
}

/**
 * The logical point under a window point, or null off the picture.
 * @param {ClassicLayout} layout
 * @param {number} clientX
 * @param {number} clientY
 */
export function layoutToLocal(layout, clientX, clientY) {
  const x = (clientX - layout.origin.x) / layout.scale;
  const y = (clientY - layout.origin.y) / layout.scale;
  return x >= 0 && x < layout.w && y >= 0 && y < LOGICAL_H ? { x, y } : null;
}

/** The offset that centres content made for 640 pixels in a wider picture. @param {number} w */
export function centreOffset(w) {
  return Math.max(0, Math.floor((w - LOGICAL_W) / 2));
}
