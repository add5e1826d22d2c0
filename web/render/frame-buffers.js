/**
 * A frame's buffers, column-major (pixel y of column x at x·H + y): opaque ABGR colours, the
 * distance of the surface drawn at each pixel (infinite where nothing), per column the
 * distance at the aim row, and per column a record of 8 numbers for its nearest see-through
 * thin wall (distance, texture, texture column, top row, bottom row, top z, bottom z, table).
 * Resized only when the size changes.
 */

export const TRANS_FIELDS = 8;

export class FrameBuffers {
  constructor() {
    this.width = 0;
    this.height = 0;
    this.cols = new Uint32Array(0);
    this.surfaceDepth = new Float32Array(0);
    this.depth = new Float64Array(0);
    this.transCol = new Float64Array(0);
  }

  /** @param {number} width @param {number} height @returns {boolean} whether they were remade */
  size(width, height) {
    if (width === this.width && height === this.height) return false;
    this.width = width;
    this.height = height;
    this.cols = new Uint32Array(width * height);
    this.surfaceDepth = new Float32Array(width * height);
    this.depth = new Float64Array(width);
    this.transCol = new Float64Array(width * TRANS_FIELDS);
    return true;
  }
}
