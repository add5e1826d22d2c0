/**
 * A frame's buffers, column-major (pixel y of column x at x·H + y): opaque ABGR colours, the
 * distance of the surface drawn at each pixel (infinite where nothing), per column the
 * distance at the aim row, and per column a record of 8 numbers for its nearest see-through
 * thin wall (distance, texture, texture column, top row, bottom row, top z, bottom z, table).
 * Their stores are made again only when a size needs more room.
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

  /**
   * Sizes the buffers: views of the exact size on stores that only grow (when they grow, by a
   * quarter more than asked), so that a size that changes often costs no new stores.
   * @param {number} width @param {number} height @returns {boolean} whether the size changed
   */
  size(width, height) {
    if (width === this.width && height === this.height) return false;
    this.width = width;
    this.height = height;
    const pixels = width * height;
    if (this.#pixelStore.cols.length < pixels) {
      const room = this.#pixelStore.cols.length === 0 ? pixels : Math.ceil(pixels * 1.25);
      this.#pixelStore = { cols: new Uint32Array(room), surfaceDepth: new Float32Array(room) };
    }
    if (this.#columnStore.depth.length < width) {
      const room = this.#columnStore.depth.length === 0 ? width : Math.ceil(width * 1.25);
      this.#columnStore = { depth: new Float64Array(room), transCol: new Float64Array(room * TRANS_FIELDS) };
    }
    this.cols = this.#pixelStore.cols.subarray(0, pixels);
    this.surfaceDepth = this.#pixelStore.surfaceDepth.subarray(0, pixels);
    this.depth = this.#columnStore.depth.subarray(0, width);
    this.transCol = this.#columnStore.transCol.subarray(0, width * TRANS_FIELDS);
    return true;
  }

  #pixelStore = { cols: new Uint32Array(0), surfaceDepth: new Float32Array(0) };
  #columnStore = { depth: new Float64Array(0), transCol: new Float64Array(0) };
}
