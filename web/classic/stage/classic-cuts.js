/**
 * A background made for 640 pixels widened by repeating a band of it, along one axis: the
 * head (s0 to b0) and the tail (b1 to s1) as they are, and between them the band as often as
 * the wanted length needs, every second half mirrored so that the seams match.
 *
 * @typedef {{ src: number, len: number, dst: number, mirror: boolean }} CutPiece
 */

/**
 * @param {number} s0 the image's start
 * @param {number} b0 the band's start
 * @param {number} b1 the band's end
 * @param {number} s1 the image's end
 * @param {number} length the wanted length
 * @returns {CutPiece[]}
 */
export function classicCuts(s0, b0, b1, s1, length) {
  /** @type {CutPiece[]} */
  const pieces = [];
  let dst = 0;
  /** @param {number} src @param {number} len @param {boolean} mirror */
  const emit = (src, len, mirror = false) => {
    if (len <= 0) return;
    pieces.push({ src, len, dst, mirror });
    dst += len;
  };
  emit(s0, b0 - s0);
  const fill = Math.max(0, length - (b0 - s0) - (s1 - b1));
  const band = b1 - b0;
  if (fill <= band) {
    emit(b0, fill);
  } else if (band > 0) {
    let left = fill - band;
    const steps = Math.ceil(left / (2 * band));
    for (let step = 0; step < steps; step++) {
      const m = Math.ceil(left / (steps - step));
      const plain = Math.ceil(m / 2);
      emit(b0, plain);
      emit(b0, m - plain, true);
      left -= m;
    }
    emit(b0, band);
  }
  emit(b1, s1 - b1);
  return pieces;
}
