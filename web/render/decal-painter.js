import { mixAbgr } from './abgr.js';

/**
 * Floor decals of the CPU renderer: a frame of skin art lying flat, `size` units square,
 * centred on the billboard at its height, drawn only while that plane is more than 1 unit
 * below the eye. In every column the ray's stretch over the square is followed row by row;
 * a pixel is left where a surface more than 6 units nearer is, outside the mask and where the
 * texel is clear; otherwise its colour moves towards the texel's (times the shade) by the
 * texel's alpha times the decal's.
 *
 * @typedef {import('./billboard.js').Billboard} Billboard
 * @typedef {{ size: number, art: string, part: string, frame: number, mask?: { n: number, cells: ArrayLike<number> } | null, alpha?: number, bright?: number }} Decal
 */

const ABOVE = 1;
const NEARER = 6;
const LEAST_REACH = 16;

/**
 * The shade of a decal at a light level (0 dark to 32 full): darker by a fortieth a level
 * below full, never below a quarter.
 * @param {number} level
 */
export function decalShade(level) {
  return Math.max(0.25, 1 - (32 - level) / 40);
}

export class DecalPainter {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
    this.at = { column: 0, distance: 0 };
    this.span = new Float64Array(2);
  }

  /**
   * @param {Billboard} b with its decal
   * @returns {boolean} whether anything of it was on the screen
   */
  paint(b) {
    const r = this.r;
    const decal = /** @type {Decal} */ (b.decal);
    const size = decal.size;
    const ez = r.eye.z;
    const drop = ez - b.z;
    if (!(size > 0) || !(drop > ABOVE) || !r.sprites) return false;
    const frame = r.sprites.skinFrame(decal.art, decal.part, decal.frame ?? 0);
    if (!frame) return false;
    const proj = r.projection;
    const { W, H } = proj;
    const half = size / 2;
    const x0w = b.x - half;
    const y0w = b.y - half;
    // The columns the square's corners fall in; all of them when a corner is behind.
    let first = Infinity;
    let last = -Infinity;
    for (let k = 0; k < 4; k++) {
      const at = proj.place(x0w + (k & 1) * size - r.eye.x, y0w + (k >> 1) * size - r.eye.y, this.at);
      if (!(at.distance > 0)) {
        first = -Infinity;
        last = Infinity;
        break;
      }
      first = Math.min(first, at.column);
      last = Math.max(last, at.column);
    }
    const xs = Math.max(0, Math.floor(first) - 1);
    const xe = Math.min(W - 1, Math.ceil(last) + 1);
    if (xs > xe) return false;
    const reach = Math.max(LEAST_REACH, Math.hypot(b.x - r.eye.x, b.y - r.eye.y));
    const lit = decalShade(r.spriteLevel(b.x, b.y, 0, reach));
    const bright = typeof decal.bright === 'number' && decal.bright > 0 ? decal.bright : 1;
    const strength = Math.max(0, Math.min(1, decal.alpha ?? 1));
    const mask = decal.mask && decal.mask.n > 0 ? decal.mask : null;
    const { cols, surfaceDepth } = r.buffers;
    const { w, h, ox, oy, cw, ch, rgba, emit } = frame;
    const ex = r.eye.x;
    const ey = r.eye.y;
    let drawn = false;
    for (let x = xs; x <= xe; x++) {
      const dx = proj.rayX[x];
      const dy = proj.rayY[x];
      // Where the ray's ground line is inside the square.
      const span = this.span;
      span[0] = 0;
      span[1] = Infinity;
      slab(ex, dx, x0w, size, span);
      slab(ey, dy, y0w, size, span);
      const tIn = span[0];
      const tOut = span[1];
      if (!(tOut > tIn)) continue;
      const near = proj.rowFor(-drop, Math.max(tIn, 1e-3));
      const far = proj.rowFor(-drop, tOut);
      const ys = Math.max(0, Math.ceil(Math.min(near, far)));
      const ye = Math.min(H - 1, Math.floor(Math.max(near, far)));
      for (let y = ys; y <= ye; y++) {
        const slope = proj.slope[y];
        if (!(slope < 0)) continue;
        const d = -drop / slope;
        const i = x * H + y;
        if (surfaceDepth[i] < d - NEARER) continue;
        const u = (ex + dx * d - x0w) / size;
        const v = (ey + dy * d - y0w) / size;
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
        if (mask && !mask.cells[Math.floor(v * mask.n) * mask.n + Math.floor(u * mask.n)]) continue;
        const cu = Math.floor(u * w) - ox;
        const cv = Math.floor(v * h) - oy;
        if (cu < 0 || cu >= cw || cv < 0 || cv >= ch) continue;
        const t = cu * ch + cv;
        const texel = rgba[t];
        const alpha = texel >>> 24;
        if (alpha === 0) continue;
        const glow = emit ? emit[t] / 255 : 0;
        const shade = (glow + (1 - glow) * lit) * bright;
        cols[i] = mixAbgr(cols[i], Math.min(255, (texel & 255) * shade), Math.min(255, ((texel >>> 8) & 255) * shade), Math.min(255, ((texel >>> 16) & 255) * shade), (alpha / 255) * strength);
        drawn = true;
      }
    }
    return drawn;
  }
}

/**
 * Narrows a ray's stretch [span[0], span[1]] to where it is between low and low + size on one
 * axis. @param {number} e the eye @param {number} d the ray's step @param {number} low @param {number} size @param {Float64Array} span
 */
function slab(e, d, low, size, span) {
  if (d === 0) {
    if (e < low || e >= low + size) span[1] = -1;
    return;
  }
  const a = (low - e) / d;
  const c = (low + size - e) / d;
  span[0] = Math.max(span[0], Math.min(a, c));
  span[1] = Math.min(span[1], Math.max(a, c));
}
