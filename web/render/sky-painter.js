import { mixAbgr, rowAverage } from './abgr.js';
import { moodGrade } from './mood-grade.js';

/**
 * The sky behind everything: a picture wrapped round a cylinder (column by the ray's angle,
 * row by the horizon and the picture's pixels per radian), graded by the mood, or the sky
 * colour without a picture. Columns and rows are worked out once per frame.
 *
 * @typedef {import('./raycaster.js').Sky} Sky
 */

const FADE_FROM = (55 * Math.PI) / 180;
const FADE_TO = (88 * Math.PI) / 180;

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
    this.fadeOf = new Float64Array(0);
    /** the top and bottom rows' average colours, 0..255 */
    this.top = [0, 0, 0];
    this.bottom = [0, 0, 0];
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
    for (let x = 0; x < W; x++) {
      const angle = proj.columnAngle(x);
      let column = Math.floor(angle * ppr) % valid.width;
      if (column < 0) column += valid.width;
      this.columnOf[x] = column;
    }
    const horizonRow = Number.isFinite(valid.horizonRow) ? valid.horizonRow : valid.height / 2;
    if (this.fadeOf.length !== H) this.fadeOf = new Float64Array(H);
    const blend = proj.panorama ? proj.panorama.blend : 0;
    for (let y = 0; y < H; y++) {
      const elevation = Math.atan(proj.slope[y]);
      const row = proj.perspective ? horizonRow - elevation * ppr : horizonRow + ((y - proj.horizon) * ppr) / P;
      this.rowOf[y] = Math.max(0, Math.min(valid.height - 1, Math.floor(row)));
      // In the steep view the picture fades to its top (bottom) row's average from 55 degrees.
      const t = Math.max(0, Math.min(1, (Math.abs(elevation) - FADE_FROM) / (FADE_TO - FADE_FROM)));
      this.fadeOf[y] = blend * t * t * (3 - 2 * t);
    }
    if (blend > 0) {
      rowAverage(picture, valid.width, 0, this.top);
      rowAverage(picture, valid.width, valid.height - 1, this.bottom);
      for (let c = 0; c < 3; c++) {
        this.top[c] *= 255;
        this.bottom[c] *= 255;
      }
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
    const slope = r.projection.slope;
    for (let y = 0; y < H; y++) {
      if (depth[base + y] !== Infinity) continue;
      const colour = picture[this.rowOf[y] * width + column];
      const fade = this.fadeOf[y];
      if (fade > 0) {
        const to = slope[y] > 0 ? this.top : this.bottom;
        cols[base + y] = mixAbgr(colour, to[0], to[1], to[2], fade);
      } else {
        cols[base + y] = colour;
      }
    }
  }
}
