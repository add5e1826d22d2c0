import { moodGrade } from './mood-grade.js';

/**
 * The sky behind everything: a picture wrapped round a cylinder (column by the ray's angle,
 * row by the horizon and the picture's pixels per radian), graded by the mood, or the sky
 * colour without a picture. Columns and rows are worked out once per frame.
 *
 * @typedef {import('./raycaster.js').Sky} Sky
 */

export class SkyPainter {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
    /** @type {Sky | null} */
    this.sky = null;
    /** @type {Map<number, Uint32Array>} graded pictures by mood, for the current sky */
    this.graded = new Map();
    /** @type {Uint32Array | null} */
    this.picture = null;
    this.columnOf = new Int32Array(0);
    this.rowOf = new Int32Array(0);
    this.grade = new Float64Array(3);
  }

  /** @param {Sky | null} sky @param {number} mood */
  prepare(sky, mood) {
    const valid = sky && sky.width > 0 && sky.height > 0 && sky.abgr?.length >= sky.width * sky.height ? sky : null;
    if (valid !== this.sky) {
      this.sky = valid;
      this.graded.clear();
    }
    if (!valid) {
      this.picture = null;
      return;
    }
    let picture = this.graded.get(mood);
    if (!picture) {
      if (this.graded.size >= 8) this.graded.delete(/** @type {number} */ (this.graded.keys().next().value));
      const grade = moodGrade(mood, this.grade);
      picture = new Uint32Array(valid.width * valid.height);
      for (let i = 0; i < picture.length; i++) {
        const c = valid.abgr[i];
        const r = Math.min(255, Math.round((c & 255) * grade[0]));
        const g = Math.min(255, Math.round(((c >>> 8) & 255) * grade[1]));
        const b = Math.min(255, Math.round(((c >>> 16) & 255) * grade[2]));
        picture[i] = ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
      }
      this.graded.set(mood, picture);
    }
    this.picture = picture;
    const proj = this.r.projection;
    const { W, H, P } = proj;
    if (this.columnOf.length !== W) this.columnOf = new Int32Array(W);
    if (this.rowOf.length !== H) this.rowOf = new Int32Array(H);
    const ppr = Number.isFinite(valid.pixelsPerRadian) ? valid.pixelsPerRadian : 1;
    const yaw = this.r.eye.yaw;
    for (let x = 0; x < W; x++) {
      const angle = yaw + Math.atan((x - W / 2) / P);
      let column = Math.floor(angle * ppr) % valid.width;
      if (column < 0) column += valid.width;
      this.columnOf[x] = column;
    }
    const horizonRow = Number.isFinite(valid.horizonRow) ? valid.horizonRow : valid.height / 2;
    for (let y = 0; y < H; y++) {
      const row = proj.perspective ? horizonRow - Math.atan(proj.slope[y]) * ppr : horizonRow + ((y - proj.horizon) * ppr) / P;
      this.rowOf[y] = Math.max(0, Math.min(valid.height - 1, Math.floor(row)));
    }
  }

  /** Fills the uncovered pixels of a column. @param {number} x */
  paint(x) {
    const r = this.r;
    const H = r.buffers.height;
    const base = x * H;
    const cols = r.buffers.cols;
    const depth = r.buffers.surfaceDepth;
    const picture = this.picture;
    if (!picture || !this.sky) {
      const colour = r.skyColour;
      for (let y = 0; y < H; y++) if (depth[base + y] === Infinity) cols[base + y] = colour;
      return;
    }
    const width = this.sky.width;
    const column = this.columnOf[x];
    for (let y = 0; y < H; y++) if (depth[base + y] === Infinity) cols[base + y] = picture[this.rowOf[y] * width + column];
  }
}
