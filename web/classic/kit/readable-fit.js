/**
 * How a readable web-font text is fitted into the retail text's native width.
 *
 * @typedef {object} ReadableFit
 * @property {number} spaceExtra pixels added to each space
 * @property {number} squeeze horizontal factor
 * @property {number} shrink factor in both directions
 * @property {number} drawnWidth the width the text takes
 */

const LEAST_SQUEEZE = 0.84;

/**
 * @param {{ native: number, web: number, spaces?: number, nativeSpace?: number, webSpace?: number }} widths
 * @returns {ReadableFit}
 */
export function readableFit({ native, web, spaces = 0, nativeSpace = 0, webSpace = 0 }) {
  let spaceExtra = 0;
  let w = web;
  if (spaces > 0 && w < native) {
    const widen = Math.min(nativeSpace - webSpace, (native - w) / spaces);
    if (widen > 0.05) {
      spaceExtra = widen;
      w += widen * spaces;
    }
  }
  let squeeze = 1;
  let shrink = 1;
  if (w > native && w > 0) {
    const ratio = native / w;
    if (ratio >= LEAST_SQUEEZE) {
      squeeze = ratio;
    } else {
      squeeze = LEAST_SQUEEZE;
      shrink = ratio / LEAST_SQUEEZE;
    }
  }
  return { spaceExtra, squeeze, shrink, drawnWidth: w * squeeze * shrink };
}

/**
 * The size and baseline of a readable face for a retail font, from the face's proportions
 * measured at size 100 (each divided by 100).
 * @param {{ l: number, c: number, d: number }} face ascent of "H", tallest ascent, deepest descent
 * @param {{ baseline: number, capTop: number, rowHeight: number }} font
 * @param {number} widthRatio the sample text's web width over its native width at the size
 */
export function readableSize(face, font, widthRatio = 0) {
  const l = Math.max(0.3, face.l);
  const c = Math.max(0.4, face.c);
  const d = Math.max(0.1, face.d);
  let size = Math.min((font.baseline - font.capTop) * 1.1 / l, (font.rowHeight + 1) / (c + d));
  if (widthRatio > 0.97) size *= 0.97 / widthRatio;
  const baseline = Math.min(font.rowHeight + 1 - d * size, Math.max(c * size, (font.capTop + font.baseline) / 2 + l * size / 2));
  return { size, baseline };
}
