import { emptyCell } from '../arena/grid-map.js';
import { CellSample, PLAIN_STEP } from './cell-sample.js';
import { TRANS_FIELDS } from './frame-buffers.js';
import { CELL_SIZE, DISTANCE_LIGHT, FULL_LIGHT, OPEN_SKY, SKY_WALL, distanceEntry } from './render-constants.js';

/**
 * One column of the CPU renderer: a walk along the column's ray through the cell grid that
 * paints the flats of each stretch of equal ground, the wall pieces where the next ground
 * closes what is open, and afterwards the thin walls far to near; the sky fills what nothing
 * covered. The open rows of the column are kept as spans; the walk ends when none is open.
 */

const MOST_CELLS = 160;
const MOST_STEPS = 5120;
const MOST_THINS = 64;
const MOST_SPANS = 64;
const FLAT_SLACK = 0.0001;
const LIGHT_BACK = 0.1;
const FINE = 4;
const FINE_PER_CELL = CELL_SIZE / FINE;
const KIND_OPEN_TOP = Infinity;

export class ColumnCaster {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
    this.cur = new CellSample();
    this.next = new CellSample();
    this.scratch = emptyCell();
    this.spanTop = new Int32Array(MOST_SPANS);
    this.spanBottom = new Int32Array(MOST_SPANS);
    this.spanCount = 0;
    this.newTop = new Int32Array(MOST_SPANS);
    this.newBottom = new Int32Array(MOST_SPANS);
    // Open and solid height intervals of the current and the next ground.
    this.openA = new Float64Array(4);
    this.openB = new Float64Array(4);
    this.solidB = new Float64Array(6);
    this.thinSlots = new Int32Array(MOST_THINS);
    this.thinT = new Float64Array(MOST_THINS);
    this.thinU = new Float64Array(MOST_THINS);
    this.thinOpen = new Float64Array(MOST_THINS);
    this.thinCount = 0;
    this.seen = new Uint32Array(256);
    this.seenStamp = 0;
    this.steps = 0;
    this.walls = 0;
  }

  /**
   * @param {CellSample} s @param {Float64Array} out pairs of bottom, top
   * @returns {number} how many intervals
   */
  static open(s, out) {
    if (s.void) {
      out[0] = -Infinity;
      out[1] = Infinity;
      return 1;
    }
    out[0] = s.floor;
    if (s.ceil === OPEN_SKY) {
      out[1] = KIND_OPEN_TOP;
      return 1;
    }
    out[1] = s.ceil;
    if (s.roof === OPEN_SKY) return 1;
    out[2] = s.roof;
    out[3] = s.upper === OPEN_SKY ? KIND_OPEN_TOP : s.upper;
    return 2;
  }

  /** @param {CellSample} s @param {Float64Array} out @returns {number} */
  static solid(s, out) {
    if (s.void) return 0;
    out[0] = -Infinity;
    out[1] = s.floor;
    if (s.ceil === OPEN_SKY) return 1;
    out[2] = s.ceil;
    out[3] = s.roof === OPEN_SKY ? Infinity : s.roof;
    if (s.roof === OPEN_SKY || s.upper === OPEN_SKY) return 2;
    out[4] = s.upper;
    out[5] = Infinity;
    return 3;
  }

  /** @param {number} x */
  cast(x) {
    const r = this.r;
    const grid = r.grid;
    const proj = r.projection;
    const H = proj.H;
    const dx = proj.rayX[x];
    const dy = proj.rayY[x];
    const ex = r.eye.x;
    const ey = r.eye.y;
    const base = x * H;
    const depth = r.buffers.surfaceDepth;
    for (let y = 0; y < H; y++) depth[base + y] = Infinity;
    this.spanTop[0] = 0;
    this.spanBottom[0] = H - 1;
    this.spanCount = 1;
    this.thinCount = 0;
    this.seenStamp = (this.seenStamp + 1) >>> 0 || 1;
    const trans = r.buffers.transCol;
    trans[x * TRANS_FIELDS] = Infinity;

    // The walk: fine-grid coordinates (4 units), advanced by whole sub-cells of the current cell.
    let fx = Math.floor(ex / FINE);
    let fy = Math.floor(ey / FINE);
    let t = 0;
    let tEnter = 0;
    const cur = this.cur;
    const next = this.next;
    let cx = Math.floor(fx / FINE_PER_CELL);
    let cy = Math.floor(fy / FINE_PER_CELL);
    let wasInside = grid.inside(cx, cy);
    this.#sample(cur, cx, cy, ex, ey);
    this.#collectThins(cx, cy, ex, ey, dx, dy);
    let cells = 0;
    let steps = 0;
    const stepX = dx > 0 ? 1 : -1;
    const stepY = dy > 0 ? 1 : -1;
    while (this.spanCount > 0 && steps < MOST_STEPS) {
      steps++;
      const g = wasInside ? r.stepOf(cx, cy) : FINE_PER_CELL;
      // The next sub-cell boundary in fine units along each axis.
      let tx = Infinity;
      let ty = Infinity;
      let bx = 0;
      let by = 0;
      if (dx !== 0) {
        bx = dx > 0 ? (Math.floor(fx / g) + 1) * g : Math.floor(fx / g) * g;
        tx = (bx * FINE - ex) / dx;
      }
      if (dy !== 0) {
        by = dy > 0 ? (Math.floor(fy / g) + 1) * g : Math.floor(fy / g) * g;
        ty = (by * FINE - ey) / dy;
      }
      const crossX = tx <= ty;
      t = crossX ? tx : ty;
      if (!Number.isFinite(t)) break;
      if (crossX) {
        fx = stepX > 0 ? bx : bx - 1;
        if (tx === ty) fy = stepY > 0 ? by : by - 1;
        else fy = Math.floor((ey + dy * t) / FINE);
      } else {
        fy = stepY > 0 ? by : by - 1;
        fx = Math.floor((ex + dx * t) / FINE);
      }
      const ncx = Math.floor(fx / FINE_PER_CELL);
      const ncy = Math.floor(fy / FINE_PER_CELL);
      const newCell = ncx !== cx || ncy !== cy;
      const inside = grid.inside(ncx, ncy);
      if (newCell) {
        cells++;
        if (cells > MOST_CELLS) break;
      }
      const hx = ex + dx * t;
      const hy = ey + dy * t;
      if (!inside && wasInside) {
        // Leaving the grid: what is open ends in a wall of the current ground's texture.
        this.#flats(x, tEnter, t);
        this.#leaveWalls(x, t, crossX, dx, dy, hx, hy);
        this.spanCount = 0;
        break;
      }
      if (inside) {
        const gn = r.stepOf(ncx, ncy);
        const sx = (Math.floor(fx / gn) * gn + gn / 2) * FINE;
        const sy = (Math.floor(fy / gn) * gn + gn / 2) * FINE;
        this.#sample(next, ncx, ncy, sx, sy);
      } else {
        next.outside();
      }
      if (newCell && inside) this.#collectThins(ncx, ncy, ex, ey, dx, dy);
      if (!next.same(cur)) {
        this.#flats(x, tEnter, t);
        this.#walls(x, t, crossX, dx, dy, hx, hy);
        this.#narrow(t);
        tEnter = t;
        cur.copy(next);
      }
      cx = ncx;
      cy = ncy;
      wasInside = inside || wasInside;
      if (!inside && !wasInside && !this.#mayEnter(hx, hy, dx, dy)) break;
    }
    if (this.spanCount > 0 && cur.inside && !cur.void) this.#flats(x, tEnter, Infinity);
    this.steps += steps;
    r.paintSky(x);
    if (this.thinCount > 0) this.#paintThins(x, dx, dy);
  }

  /** Whether a ray outside the grid still heads towards it. */
  #mayEnter(hx, hy, dx, dy) {
    const grid = this.r.grid;
    const w = grid.width * CELL_SIZE;
    const h = grid.height * CELL_SIZE;
    if ((hx < 0 && dx <= 0) || (hx >= w && dx >= 0)) return false;
    return !((hy < 0 && dy <= 0) || (hy >= h && dy >= 0));
  }

  /** @param {CellSample} s @param {number} cx @param {number} cy @param {number} sx @param {number} sy */
  #sample(s, cx, cy, sx, sy) {
    const r = this.r;
    s.read(r.grid, cx, cy, sx, sy, r.stepOf(cx, cy) === PLAIN_STEP, this.scratch);
  }

  /**
   * Paints the current ground's flats between two distances within the open spans.
   * @param {number} x @param {number} t0 @param {number} t1
   */
  #flats(x, t0, t1) {
    const cur = this.cur;
    if (cur.void) return;
    // Every level's planes seen from their side; the nearest hit wins by depth.
    this.#flat(x, t0, t1, cur.floor, cur.floorTex, true);
    if (cur.ceil === OPEN_SKY) return;
    this.#flat(x, t0, t1, cur.ceil, cur.ceilTex, false);
    if (cur.roof === OPEN_SKY) return;
    this.#flat(x, t0, t1, cur.roof, cur.roofTex, true);
    if (cur.upper !== OPEN_SKY) this.#flat(x, t0, t1, cur.upper, cur.upperTex, false);
  }

  /**
   * @param {number} x @param {number} t0 @param {number} t1
   * @param {number} z the plane's height @param {number} tex @param {boolean} below a floor or roof, seen from above
   */
  #flat(x, t0, t1, z, tex, below) {
    const r = this.r;
    const proj = r.projection;
    const ez = r.eye.z;
    const dz = z - ez;
    if (below ? dz >= 0 : dz <= 0) return;
    const H = proj.H;
    const near = t0 > 1 ? proj.rowFor(dz, t0) : below ? H : -1;
    const far = proj.rowFor(dz, t1);
    let y0 = Math.ceil(Math.min(near, far));
    let y1 = Math.floor(Math.max(near, far));
    if (y0 < 0) y0 = 0;
    if (y1 > H - 1) y1 = H - 1;
    if (y0 > y1) return;
    const native = r.looks.frame(tex);
    const shade = r.looks.shade(tex);
    if (!shade) return;
    if (native.lod.length) {
      this.#levelledFlat(x, t0, t1, dz, y0, y1, native, shade);
      return;
    }
    const frame = native;
    const tw = frame.width;
    const th = frame.height;
    const texels = frame.columns;
    const sx = tw / CELL_SIZE;
    const sy = th / CELL_SIZE;
    // Power-of-two textures wrap by masks.
    const maskU = (tw & (tw - 1)) === 0 ? tw - 1 : -1;
    const maskV = (th & (th - 1)) === 0 ? th - 1 : -1;
    const dx = proj.rayX[x];
    const dy = proj.rayY[x];
    const ex = r.eye.x;
    const ey = r.eye.y;
    const inverse = proj.inverse;
    const base = x * H;
    const cols = r.buffers.cols;
    const depth = r.buffers.surfaceDepth;
    const lo = t0 - FLAT_SLACK;
    const hi = t1 + FLAT_SLACK;
    const lighting = r.torch ? null : r.lighting;
    const levels = lighting ? lighting.levels : null;
    const lw = lighting ? lighting.width : 0;
    const lh = lighting ? lighting.height : 0;
    for (let s = 0; s < this.spanCount; s++) {
      const a = Math.max(y0, this.spanTop[s]);
      const b = Math.min(y1, this.spanBottom[s]);
      for (let y = a; y <= b; y++) {
        const d = dz * inverse[y];
        if (!(d >= lo && d <= hi && d > 0)) continue;
        const i = base + y;
        if (d > depth[i]) continue;
        // Flats lie inside the grid: their coordinates are never negative.
        const px = ex + dx * d;
        const py = ey + dy * d;
        let u = (px * sx) | 0;
        u = maskU >= 0 ? u & maskU : u % tw;
        let v = (py * sy) | 0;
        v = maskV >= 0 ? v & maskV : v % th;
        let level;
        if (levels) {
          let qx = (px * 0.0625) | 0;
          let qy = (py * 0.0625) | 0;
          if (qx >= lw) qx = lw - 1;
          if (qy >= lh) qy = lh - 1;
          level = levels[qy * lw + qx];
          if (level < 0) level = 0;
          else if (level > FULL_LIGHT) level = FULL_LIGHT;
        } else {
          level = r.flatLevel(px, py, d);
        }
        cols[i] = shade[level * 256 + texels[u * th + v]];
        depth[i] = d;
      }
    }
  }

  /** A flat of an HD texture: each pixel takes the level of its footprint. */
  #levelledFlat(x, t0, t1, dz, y0, y1, native, shade) {
    const r = this.r;
    const proj = r.projection;
    const H = proj.H;
    const base = x * H;
    const { cols, surfaceDepth: depth } = r.buffers;
    const dx = proj.rayX[x];
    const dy = proj.rayY[x];
    for (let s = 0; s < this.spanCount; s++) {
      const a = Math.max(y0, this.spanTop[s]);
      const b = Math.min(y1, this.spanBottom[s]);
      for (let y = a; y <= b; y++) {
        const d = dz * proj.inverse[y];
        if (!(d >= t0 - FLAT_SLACK && d <= t1 + FLAT_SLACK && d > 0)) continue;
        const i = base + y;
        if (d > depth[i]) continue;
        const frame = levelFor(native, d / proj.P);
        const tw = frame.width;
        const th = frame.height;
        const px = r.eye.x + dx * d;
        const py = r.eye.y + dy * d;
        const u = ((Math.floor((px * tw) / CELL_SIZE) % tw) + tw) % tw;
        const v = ((Math.floor((py * th) / CELL_SIZE) % th) + th) % th;
        cols[i] = shade[r.flatLevel(px, py, d) * 256 + frame.columns[u * th + v]];
        depth[i] = d;
      }
    }
  }

  /**
   * Wall pieces at a boundary: the current ground's open intervals against the next ground's
   * solid ones.
   */
  #walls(x, t, crossX, dx, dy, hx, hy) {
    const cur = this.cur;
    const next = this.next;
    const openCount = ColumnCaster.open(cur, this.openA);
    const solidCount = ColumnCaster.solid(next, this.solidB);
    for (let a = 0; a < openCount; a++) {
      const a0 = this.openA[a * 2];
      const a1 = this.openA[a * 2 + 1];
      for (let b = 0; b < solidCount; b++) {
        const b0 = this.solidB[b * 2];
        const b1 = this.solidB[b * 2 + 1];
        const bottom = Math.max(a0, b0);
        let top = Math.min(a1, b1);
        if (!(top > bottom)) continue;
        if (top === Infinity) top = Math.max(cur.floor, next.floor) + SKY_WALL;
        if (!(top > bottom)) continue;
        const above = next.ceil !== OPEN_SKY && bottom >= next.ceil;
        this.#paintWall(x, t, bottom, top, above ? next.upperWallTex : next.wallTex, crossX, dx, dy, hx, hy, 0);
      }
    }
  }

  #leaveWalls(x, t, crossX, dx, dy, hx, hy) {
    const cur = this.cur;
    if (cur.void) return;
    const openCount = ColumnCaster.open(cur, this.openA);
    for (let a = 0; a < openCount; a++) {
      const bottom = this.openA[a * 2];
      let top = this.openA[a * 2 + 1];
      if (top === Infinity) top = cur.floor + SKY_WALL;
      if (top > bottom) this.#paintWall(x, t, bottom, top, a === 0 ? cur.wallTex : cur.upperWallTex, crossX, dx, dy, hx, hy, 0);
    }
  }

  /**
   * @param {number} x @param {number} t distance
   * @param {number} z0 @param {number} z1 bottom and top
   * @param {number} tex
   * @param {boolean} crossX the face lies across x
   * @param {number} dx @param {number} dy @param {number} hx @param {number} hy the hit point
   * @param {number} offset light offset
   */
  #paintWall(x, t, z0, z1, tex, crossX, dx, dy, hx, hy, offset) {
    const r = this.r;
    const proj = r.projection;
    const H = proj.H;
    const ez = r.eye.z;
    if (t <= 0) return;
    let y0 = Math.ceil(z1 === Infinity ? 0 : proj.rowFor(z1 - ez, t));
    let y1 = Math.floor(z0 === -Infinity ? H - 1 : proj.rowFor(z0 - ez, t));
    if (y0 < 0) y0 = 0;
    if (y1 > H - 1) y1 = H - 1;
    if (y0 > y1) return;
    const frame = levelFor(r.looks.frame(tex), t / r.projection.P);
    const shade = r.looks.shade(tex);
    if (!shade) return;
    this.walls++;
    const tw = frame.width;
    const th = frame.height;
    const along = crossX ? hy : hx;
    let f = (along - Math.floor(along / CELL_SIZE) * CELL_SIZE) / CELL_SIZE;
    if ((crossX && dx > 0) || (!crossX && dy < 0)) f = 1 - f;
    const u = Math.min(tw - 1, Math.max(0, Math.floor(f * tw)));
    const column = u * th;
    const texels = frame.columns;
    const len = Math.hypot(dx, dy);
    const level = r.pointLevel(hx - (dx / len) * LIGHT_BACK, hy - (dy / len) * LIGHT_BACK, offset, t);
    const row = level * 256;
    const slope = proj.slope;
    const base = x * H;
    const cols = r.buffers.cols;
    const depth = r.buffers.surfaceDepth;
    const rowScale = th / CELL_SIZE;
    const mask = frame.heightShift >= 0 ? th - 1 : -1;
    for (let s = 0; s < this.spanCount; s++) {
      const a = Math.max(y0, this.spanTop[s]);
      const b = Math.min(y1, this.spanBottom[s]);
      for (let y = a; y <= b; y++) {
        const i = base + y;
        if (t > depth[i]) continue;
        const z = ez + slope[y] * t;
        let v = Math.floor(-z * rowScale);
        v = mask >= 0 ? v & mask : ((v % th) + th) % th;
        cols[i] = shade[row + texels[column + v]];
        depth[i] = t;
      }
    }
  }

  /** Keeps of the open spans only the rows that pass the boundary through an opening of both grounds. @param {number} t */
  #narrow(t) {
    const r = this.r;
    const proj = r.projection;
    const H = proj.H;
    const ez = r.eye.z;
    const countA = ColumnCaster.open(this.cur, this.openA);
    const countB = ColumnCaster.open(this.next, this.openB);
    let made = 0;
    for (let a = 0; a < countA; a++) {
      for (let b = 0; b < countB; b++) {
        const z0 = Math.max(this.openA[a * 2], this.openB[b * 2]);
        const z1 = Math.min(this.openA[a * 2 + 1], this.openB[b * 2 + 1]);
        if (!(z1 > z0)) continue;
        const top = z1 === Infinity ? 0 : Math.max(0, Math.ceil(proj.rowFor(z1 - ez, t)));
        const bottom = z0 === -Infinity ? H - 1 : Math.min(H - 1, Math.floor(proj.rowFor(z0 - ez, t)));
        if (top > bottom) continue;
        for (let s = 0; s < this.spanCount && made < MOST_SPANS; s++) {
          const lo = Math.max(top, this.spanTop[s]);
          const hi = Math.min(bottom, this.spanBottom[s]);
          if (lo > hi) continue;
          this.newTop[made] = lo;
          this.newBottom[made] = hi;
          made++;
        }
      }
    }
    // Sorted and merged where they touch.
    for (let i = 1; i < made; i++) {
      const top = this.newTop[i];
      const bottom = this.newBottom[i];
      let j = i - 1;
      while (j >= 0 && this.newTop[j] > top) {
        this.newTop[j + 1] = this.newTop[j];
        this.newBottom[j + 1] = this.newBottom[j];
        j--;
      }
      this.newTop[j + 1] = top;
      this.newBottom[j + 1] = bottom;
    }
    let count = 0;
    for (let i = 0; i < made; i++) {
      if (count > 0 && this.newTop[i] <= this.spanBottom[count - 1] + 1) {
        if (this.newBottom[i] > this.spanBottom[count - 1]) this.spanBottom[count - 1] = this.newBottom[i];
      } else {
        this.spanTop[count] = this.newTop[i];
        this.spanBottom[count] = this.newBottom[i];
        count++;
      }
    }
    this.spanCount = count;
  }

  /** Notes the thin walls of a cell that the ray meets. */
  #collectThins(cx, cy, ex, ey, dx, dy) {
    const doors = this.r.doors;
    if (!doors || !doors.occupied[cy * doors.width + cx]) return;
    const slots = doors.inCell(cx, cy);
    for (let k = 0; k < slots.length && this.thinCount < MOST_THINS; k++) {
      const slot = slots[k];
      if (slot >= this.seen.length) this.seen = new Uint32Array(slot + 64);
      if (this.seen[slot] === this.seenStamp) continue;
      this.seen[slot] = this.seenStamp;
      const thin = /** @type {import('../arena/misc-dat.js').ThinWall} */ (doors.thins.get(slot));
      const w = thin.x2 - thin.x1;
      const h = thin.y2 - thin.y1;
      const denominator = dx * h - dy * w;
      if (denominator === 0) continue;
      const t = ((thin.x1 - ex) * h - (thin.y1 - ey) * w) / denominator;
      if (!(t > 0)) continue;
      let u = ((thin.x1 - ex) * dy - (thin.y1 - ey) * dx) / denominator;
      const cap = doors.caps.get(slot) ?? 0;
      if (u < -cap || u > 1 + cap) continue;
      u = Math.max(0, Math.min(1, u));
      const door = doors.doors.get(slot);
      const openness = door && !door.managed ? door.openness : 0;
      if (openness > 0 && u > 1 - openness) continue;
      const n = this.thinCount++;
      this.thinSlots[n] = slot;
      this.thinT[n] = t;
      this.thinU[n] = u;
      this.thinOpen[n] = openness;
    }
  }

  /** The thin walls met, far to near: opaque ones drawn, of the see-through ones only the nearest. */
  #paintThins(x, dx, dy) {
    const r = this.r;
    const n = this.thinCount;
    // Insertion sort, farthest first.
    for (let i = 1; i < n; i++) {
      const slot = this.thinSlots[i];
      const t = this.thinT[i];
      const u = this.thinU[i];
      const o = this.thinOpen[i];
      let j = i - 1;
      while (j >= 0 && this.thinT[j] < t) {
        this.thinSlots[j + 1] = this.thinSlots[j];
        this.thinT[j + 1] = this.thinT[j];
        this.thinU[j + 1] = this.thinU[j];
        this.thinOpen[j + 1] = this.thinOpen[j];
        j--;
      }
      this.thinSlots[j + 1] = slot;
      this.thinT[j + 1] = t;
      this.thinU[j + 1] = u;
      this.thinOpen[j + 1] = o;
    }
    let nearestSee = -1;
    for (let i = n - 1; i >= 0; i--) {
      if (r.thinSeeThrough(this.thinSlots[i]) >= 0) {
        nearestSee = i;
        break;
      }
    }
    for (let i = 0; i < n; i++) {
      const table = r.thinSeeThrough(this.thinSlots[i]);
      if (table >= 0 && i !== nearestSee) continue;
      this.#paintThin(x, i, dx, dy, table);
    }
  }

  /** @param {number} x @param {number} i @param {number} dx @param {number} dy @param {number} table see-through table, or -1 */
  #paintThin(x, i, dx, dy, table) {
    const r = this.r;
    const thin = /** @type {import('../arena/misc-dat.js').ThinWall} */ (r.doors?.thins.get(this.thinSlots[i]));
    if (thin.texture === 255 || thin.texture === 0) return;
    const t = this.thinT[i];
    const proj = r.projection;
    const H = proj.H;
    const ez = r.eye.z;
    const z0 = thin.z;
    const z1 = thin.z + thin.height;
    let y0 = Math.ceil(proj.rowFor(z1 - ez, t));
    let y1 = Math.floor(proj.rowFor(z0 - ez, t));
    if (y0 < 0) y0 = 0;
    if (y1 > H - 1) y1 = H - 1;
    if (y0 > y1) return;
    const frame = r.looks.frame(thin.texture);
    const shade = r.looks.shade(thin.texture);
    if (!shade) return;
    const tw = frame.width;
    const th = frame.height;
    const along = (this.thinU[i] + this.thinOpen[i]) * thin.effectiveTexlength();
    const f = (along - Math.floor(along / CELL_SIZE) * CELL_SIZE) / CELL_SIZE;
    const u = Math.min(tw - 1, Math.max(0, Math.floor(f * tw)));
    const column = u * th;
    const texels = frame.columns;
    const len = Math.hypot(dx, dy);
    const hx = r.eye.x + dx * t;
    const hy = r.eye.y + dy * t;
    const level = r.pointLevel(hx - (dx / len) * LIGHT_BACK, hy - (dy / len) * LIGHT_BACK, thin.lightOffset, t);
    const row = level * 256;
    const slope = proj.slope;
    const base = x * H;
    const cols = r.buffers.cols;
    const depth = r.buffers.surfaceDepth;
    const rowScale = th / CELL_SIZE;
    const translucency = r.translucency;
    for (let y = y0; y <= y1; y++) {
      const k = base + y;
      if (t > depth[k]) continue;
      const z = ez + slope[y] * t;
      let v = Math.floor(-z * rowScale) % th;
      if (v < 0) v += th;
      const texel = texels[column + v];
      if (texel === 0) continue;
      if (table >= 0 && translucency) {
        cols[k] = translucency.blend(texel, cols[k], table);
      } else {
        cols[k] = shade[row + texel];
        depth[k] = t;
      }
    }
    if (table >= 0) {
      const at = x * TRANS_FIELDS;
      const trans = r.buffers.transCol;
      trans[at] = t;
      trans[at + 1] = thin.texture;
      trans[at + 2] = u;
      trans[at + 3] = y0;
      trans[at + 4] = y1;
      trans[at + 5] = z1;
      trans[at + 6] = z0;
      trans[at + 7] = table;
    }
  }
}

/**
 * The level of a texture to draw at a footprint (world units a pixel covers): the first at
 * which a texel is not less than half a pixel, as a power of two; textures without smaller
 * copies (the game's own) are always drawn at their own resolution.
 * @param {import('../art/texture-frame.js').TextureFrame} frame
 * @param {number} unitsPerPixel
 */
export function levelFor(frame, unitsPerPixel) {
  const lod = frame.lod;
  if (!lod.length) return frame;
  const footprint = (Math.max(frame.width, frame.height) / CELL_SIZE) * unitsPerPixel;
  if (!(footprint >= 2)) return frame;
  const k = Math.min(lod.length, Math.floor(Math.log2(footprint)));
  return lod[k - 1];
}

/** Distance light, for renderers without a light map. @param {number} d @param {number} offset */
export function distanceLight(d, offset) {
  const level = DISTANCE_LIGHT[distanceEntry(d)] + offset;
  return level < 0 ? 0 : level > FULL_LIGHT ? FULL_LIGHT : level;
}
