/** Opaque ABGR colours (red in the low byte): mixing and row averages. */

/**
 * An opaque colour moved from `under` towards red, green, blue (0..255) by a share.
 * @param {number} under @param {number} red @param {number} green @param {number} blue @param {number} share
 */
export function mixAbgr(under, red, green, blue, share) {
  const r = under & 255;
  const g = (under >>> 8) & 255;
  const b = (under >>> 16) & 255;
  return (0xff000000 | (Math.round(b + (blue - b) * share) << 16) | (Math.round(g + (green - g) * share) << 8) | Math.round(r + (red - r) * share)) >>> 0;
}

/** A channel lit by a gain that the glow lifts towards 1. @param {number} c @param {number} gain @param {number} glow 0..1 */
export function litChannel(c, gain, glow) {
  const value = Math.round(c * (gain + (1 - gain) * glow));
  return value > 255 ? 255 : value;
}

/**
 * The average colour of a row of a picture, as 0..1 channels.
 * @param {Uint32Array} abgr @param {number} width @param {number} row
 * @param {number[]} [out]
 */
export function rowAverage(abgr, width, row, out = [0, 0, 0]) {
  let r = 0;
  let g = 0;
  let b = 0;
  for (let x = 0; x < width; x++) {
    const c = abgr[row * width + x];
    r += c & 255;
    g += (c >>> 8) & 255;
    b += (c >>> 16) & 255;
  }
  out[0] = r / width / 255;
  out[1] = g / width / 255;
  out[2] = b / width / 255;
  return out;
}
