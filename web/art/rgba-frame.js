// The full-colour frame pipeline: a rectangle of a decoded atlas cut into a cell-placed crop
// (colours, light values, glow mask, the rows with alpha per column) and its halvings.

/**
 * @typedef {{ width: number, height: number, rgba: Uint8Array | Uint8ClampedArray }} Atlas RGBA bytes, row by row
 * @typedef {object} RgbaFrame
 * @property {number} w cell width
 * @property {number} h cell height
 * @property {number} ox crop position in the cell
 * @property {number} oy
 * @property {number} cw crop size
 * @property {number} ch
 * @property {Uint32Array} rgba per crop texel, column after column: R | G << 8 | B << 16 | A << 24
 * @property {Uint8Array} inten light values 0 to 31
 * @property {Int16Array} top first row with alpha per column, -1 for none
 * @property {Int16Array} bottom last row with alpha per column, -1 for none
 * @property {Uint8Array} [emit] glow mask
 * @property {RgbaFrame[]} [levels] its halvings, when made
 */

/** @param {RgbaFrame} frame */
function markRows(frame) {
  const { cw, ch, rgba, top, bottom } = frame;
  for (let x = 0; x < cw; x++) {
    top[x] = -1;
    bottom[x] = -1;
    for (let y = 0; y < ch; y++) {
      if (rgba[x * ch + y] >>> 24 === 0) continue;
      if (top[x] < 0) top[x] = y;
      bottom[x] = y;
    }
  }
}

/**
 * @param {number} w @param {number} h @param {number} ox @param {number} oy @param {number} cw @param {number} ch
 * @param {boolean} withMask
 * @returns {RgbaFrame}
 */
function emptyFrame(w, h, ox, oy, cw, ch, withMask) {
  const frame = { w, h, ox, oy, cw, ch, rgba: new Uint32Array(cw * ch), inten: new Uint8Array(cw * ch), top: new Int16Array(cw), bottom: new Int16Array(cw) };
  return withMask ? { ...frame, emit: new Uint8Array(cw * ch) } : frame;
}

/**
 * Cuts the cw × ch rectangle at (x, y) of an atlas into a frame of a w × h cell at (ox, oy).
 * @param {Atlas} atlas
 * @param {number} x @param {number} y @param {number} cw @param {number} ch
 * @param {number} w @param {number} h @param {number} ox @param {number} oy
 * @param {number} brightness colour gain
 * @param {number} intensity light gain
 * @param {Atlas} [mask] whose red channel is the glow
 * @returns {RgbaFrame}
 */
export function cutFrame(atlas, x, y, cw, ch, w, h, ox, oy, brightness, intensity, mask) {
  const frame = emptyFrame(w, h, ox, oy, cw, ch, Boolean(mask));
  const { rgba: src, width, height } = atlas;
  const gain = (/** @type {number} */ c) => Math.min(255, Math.round(c * brightness));
  for (let cx = 0; cx < cw; cx++) {
    const ax = x + cx;
    if (ax < 0 || ax >= width) continue;
    for (let cy = 0; cy < ch; cy++) {
      const ay = y + cy;
      if (ay < 0 || ay >= height) continue;
      const at = (ay * width + ax) * 4;
      const a = src[at + 3];
      if (a === 0) continue;
      const r = src[at];
      const g = src[at + 1];
      const b = src[at + 2];
      const i = cx * ch + cy;
      frame.rgba[i] = (gain(r) | (gain(g) << 8) | (gain(b) << 16) | (a << 24)) >>> 0;
      frame.inten[i] = Math.min(31, Math.round(Math.round((Math.max(r, g, b) * a * 31) / 65025) * intensity));
      if (mask && frame.emit && ax < mask.width && ay < mask.height) frame.emit[i] = mask.rgba[(ay * mask.width + ax) * 4];
    }
  }
  markRows(frame);
  return frame;
}

/**
 * Half a frame: each texel the alpha-weighted average of the 2 × 2 block it covers.
 * @param {RgbaFrame} frame
 * @returns {RgbaFrame}
 */
function halve(frame) {
  const { ox, oy, cw, ch } = frame;
  const nox = ox >> 1;
  const noy = oy >> 1;
  const ncw = cw > 0 ? ((ox + cw - 1) >> 1) - nox + 1 : 0;
  const nch = ch > 0 ? ((oy + ch - 1) >> 1) - noy + 1 : 0;
  const half = emptyFrame(Math.max(1, frame.w >> 1), Math.max(1, frame.h >> 1), nox, noy, ncw, nch, Boolean(frame.emit));
  for (let bx = 0; bx < ncw; bx++) {
    for (let by = 0; by < nch; by++) {
      let sumA = 0;
      let sumL = 0;
      let r = 0;
      let g = 0;
      let b = 0;
      let glow = 0;
      for (let dx = 0; dx < 2; dx++) {
        const sx = (nox + bx) * 2 + dx - ox;
        if (sx < 0 || sx >= cw) continue;
        for (let dy = 0; dy < 2; dy++) {
          const sy = (noy + by) * 2 + dy - oy;
          if (sy < 0 || sy >= ch) continue;
          const i = sx * ch + sy;
          const c = frame.rgba[i];
          const a = c >>> 24;
          sumA += a;
          sumL += frame.inten[i];
          r += (c & 255) * a;
          g += ((c >>> 8) & 255) * a;
          b += ((c >>> 16) & 255) * a;
          if (frame.emit && frame.emit[i] > glow) glow = frame.emit[i];
        }
      }
      const alpha = Math.round(sumA / 4);
      const light = Math.round(sumL / 4);
      if (alpha === 0 && light === 0) continue;
      const o = bx * nch + by;
      const avg = (/** @type {number} */ sum) => (sumA > 0 ? Math.round(sum / sumA) : 0);
      half.rgba[o] = (avg(r) | (avg(g) << 8) | (avg(b) << 16) | (alpha << 24)) >>> 0;
      half.inten[o] = light;
      if (half.emit) half.emit[o] = glow;
    }
  }
  markRows(half);
  return half;
}

/**
 * The frame and its halvings while the remaining scale is above 1.
 * @param {RgbaFrame} frame
 * @param {number} scale
 * @returns {RgbaFrame[]}
 */
export function frameLevels(frame, scale) {
  const levels = [frame];
  for (let left = scale; left > 1; left /= 2) levels.push(halve(levels[levels.length - 1]));
  return levels;
}

/** A frame with nothing in it, one texel large. @param {number} w @param {number} h @param {boolean} withMask */
export function blankFrame(w, h, withMask) {
  const frame = emptyFrame(w, h, 0, 0, 1, 1, withMask);
  markRows(frame);
  return frame;
}

/** Bytes a frame's arrays take. @param {RgbaFrame} frame */
export function frameBytes(frame) {
  return frame.rgba.byteLength + frame.inten.byteLength + frame.top.byteLength + frame.bottom.byteLength + (frame.emit?.byteLength ?? 0);
}
