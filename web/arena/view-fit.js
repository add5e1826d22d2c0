/**
 * The view's projection and whether the GPU canvas may be scaled without smoothing.
 */

const LENS = 156.5 / 225;
const CRISP_SLACK = 0.01;

/**
 * The horizontal field of view in radians for a drawing buffer.
 * @param {number} bufferW @param {number} bufferH
 */
export function fieldOfView(bufferW, bufferH) {
  const aspect = bufferW > 0 && bufferH > 0 && Number.isFinite(bufferW / bufferH) ? bufferW / bufferH : 4 / 3;
  return 2 * Math.atan(aspect * LENS);
}

/**
 * Whether the window's device pixels are a whole multiple (2 or more, within 1 %) of the buffer's width.
 * @param {number} windowW CSS pixels @param {number} dpr @param {number} bufferW
 */
export function crispCanvas(windowW, dpr, bufferW) {
  const factor = (windowW * dpr) / bufferW;
  if (!Number.isFinite(factor) || !(bufferW > 0)) return false;
  const whole = Math.round(factor);
  return whole >= 2 && Math.abs(factor - whole) <= whole * CRISP_SLACK;
}
