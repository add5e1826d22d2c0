/**
 * The steep view: looking far up or down, the column renderer casts a panorama (columns by
 * the angle round the eye, rows by elevation, both evenly spaced) that covers what the screen
 * sees, and every screen pixel then takes the panorama pixel in its direction. The screen's
 * directions blend from the column renderer's (vertical lines stay vertical) at 30 degrees of
 * pitch to a true perspective at 45. The lookup is worked out on an 8-pixel grid and
 * interpolated, exactly where the grid is distorted, and kept while the pitch and the sizes
 * stay.
 */

const BLEND_FROM = Math.PI / 6;
const BLEND_TO = Math.PI / 4;
const MOST_ELEVATION = 1.52;
const GRID = 8;
const BENT = 1;
const JUMP = 32;

/** The steep view's share at a pitch: 0 below 30 degrees, 1 from 45, a smoothstep between. @param {number} pitch */
export function steepBlend(pitch) {
  const t = Math.max(0, Math.min(1, (Math.abs(pitch) - BLEND_FROM) / (BLEND_TO - BLEND_FROM)));
  return t * t * (3 - 2 * t);
}

export class SteepView {
  constructor() {
    this.blend = 0;
    /** the panorama: its size, the angle off the yaw of its first column's left edge, elevation of its top */
    this.width = 0;
    this.height = 0;
    this.aMin = 0;
    this.da = 1;
    this.eMax = 0;
    this.de = 1;
    /** per screen pixel (column-major) the panorama pixel it shows */
    this.map = new Int32Array(0);
    /** what the layout was made for */
    this.made = { W: 0, H: 0, P: 0, pitch: NaN, budget: NaN, smooth: false };
    /** with the smooth lookup: per screen pixel the shares of the next column and row, 0 to 255 each */
    this.weights = /** @type {Uint16Array | null} */ (null);
    this.grid = new Float64Array(0);
    this.exact = new Uint8Array(0);
    this.out = new Float64Array(2);
  }

  /**
   * The direction of a screen pixel as the angle off the yaw and the elevation, into `out`.
   * @param {number} x @param {number} y @param {number} W @param {number} H @param {number} P
   * @param {number} pitch @param {number} s the blend @param {Float64Array} out
   */
  static direction(x, y, W, H, P, pitch, s, out) {
    const u = (x - W / 2) / P;
    const v = (H / 2 - y) / P;
    const cp = Math.cos(pitch);
    const sp = Math.sin(pitch);
    const forward = cp - v * sp;
    const columnAngle = Math.atan(u);
    const columnElevation = Math.max(-MOST_ELEVATION, Math.min(MOST_ELEVATION, Math.atan(v) + pitch));
    const trueAngle = Math.atan2(u, forward);
    const trueElevation = Math.atan2(sp + v * cp, Math.hypot(u, forward));
    out[0] = columnAngle + (trueAngle - columnAngle) * s;
    out[1] = Math.max(-MOST_ELEVATION, Math.min(MOST_ELEVATION, columnElevation + (trueElevation - columnElevation) * s));
  }

  /**
   * Lays the panorama out for a screen of W × H at a pitch; false when the pitch is not steep.
   * With `smooth` the screen mixes the four panorama pixels around its direction.
   * @param {number} W @param {number} H @param {number} P @param {number} pitch @param {number} budget @param {boolean} smooth
   */
  layout(W, H, P, pitch, budget, smooth) {
    const s = steepBlend(pitch);
    this.blend = s;
    if (s === 0) return false;
    const made = this.made;
    if (made.W === W && made.H === H && made.P === P && made.pitch === pitch && made.budget === budget && made.smooth === smooth) return true;
    made.smooth = smooth;
    made.W = W;
    made.H = H;
    made.P = P;
    made.pitch = pitch;
    made.budget = budget;
    const out = this.out;
    let aLow = Infinity;
    let aHigh = -Infinity;
    let eLow = Infinity;
    let eHigh = -Infinity;
    const step = Math.max(4, Math.round(Math.min(W, H) / 36));
    for (let x = 0; x <= W; x += x === W ? 1 : Math.min(step, W - x)) {
      for (let y = 0; y <= H; y += y === H ? 1 : Math.min(step, H - y)) {
        SteepView.direction(x, y, W, H, P, pitch, s, out);
        if (out[0] < aLow) aLow = out[0];
        if (out[0] > aHigh) aHigh = out[0];
        if (out[1] < eLow) eLow = out[1];
        if (out[1] > eHigh) eHigh = out[1];
      }
    }
    // With the zenith or the nadir on the screen the panorama goes all round.
    const cp = Math.cos(pitch);
    const sp = Math.abs(Math.sin(pitch));
    if (s === 1 && (cp * P) / sp <= H / 2) {
      aLow = -Math.PI;
      aHigh = Math.PI;
      if (pitch > 0) eHigh = MOST_ELEVATION;
      else eLow = -MOST_ELEVATION;
    }
    const aSpan = aHigh - aLow;
    const eSpan = Math.max(1e-3, eHigh - eLow);
    const share = budget + (1 - budget) * s;
    const pitchOf = Math.sqrt((aSpan * eSpan) / (W * H * Math.max(0.05, share)));
    this.width = Math.max(16, Math.min(3 * W - ((3 * W) % 16), Math.ceil(aSpan / pitchOf / 16) * 16));
    this.height = Math.max(1, Math.min(3 * H, Math.ceil(eSpan / pitchOf)));
    this.aMin = aLow;
    this.da = aSpan / this.width;
    this.eMax = eHigh;
    this.de = eSpan / this.height;
    this.#buildMap(W, H, P, pitch, s);
    return true;
  }

  /** The panorama's fractional column and row of a direction, into `out`. @param {Float64Array} out */
  #place(out) {
    out[0] = (out[0] - this.aMin) / this.da - 0.5;
    out[1] = (this.eMax - out[1]) / this.de - 0.5;
  }

  /** @param {number} W @param {number} H @param {number} P @param {number} pitch @param {number} s */
  #buildMap(W, H, P, pitch, s) {
    if (this.map.length !== W * H) this.map = new Int32Array(W * H);
    const smooth = this.made.smooth;
    if (smooth && this.weights?.length !== W * H) this.weights = new Uint16Array(W * H);
    const weights = smooth ? this.weights : null;
    const gw = Math.ceil(W / GRID) + 1;
    const gh = Math.ceil(H / GRID) + 1;
    if (this.grid.length !== gw * gh * 2) this.grid = new Float64Array(gw * gh * 2);
    const grid = this.grid;
    const map = this.map;
    const { width, height } = this;
    const round = this.aMin <= -Math.PI;
    const out = this.out;
    for (let gx = 0; gx < gw; gx++) {
      for (let gy = 0; gy < gh; gy++) {
        SteepView.direction(gx * GRID, gy * GRID, W, H, P, pitch, s, out);
        this.#place(out);
        grid[(gx * gh + gy) * 2] = out[0];
        grid[(gx * gh + gy) * 2 + 1] = out[1];
      }
    }
    // Cells where the grid bends or jumps are worked out pixel by pixel.
    const cellsHigh = gh - 1;
    if (this.exact.length !== (gw - 1) * cellsHigh) this.exact = new Uint8Array((gw - 1) * cellsHigh);
    const exact = this.exact;
    for (let gx = 0; gx < gw - 1; gx++) {
      for (let gy = 0; gy < cellsHigh; gy++) {
        const a = (gx * gh + gy) * 2;
        const b = a + gh * 2;
        SteepView.direction(gx * GRID + GRID / 2, gy * GRID + GRID / 2, W, H, P, pitch, s, out);
        this.#place(out);
        const midC = (grid[a] + grid[b] + grid[a + 2] + grid[b + 2]) / 4;
        const midR = (grid[a + 1] + grid[b + 1] + grid[a + 3] + grid[b + 3]) / 4;
        const spread = Math.max(grid[a], grid[b], grid[a + 2], grid[b + 2]) - Math.min(grid[a], grid[b], grid[a + 2], grid[b + 2]);
        exact[gx * cellsHigh + gy] = spread > JUMP || Math.abs(out[0] - midC) > BENT || Math.abs(out[1] - midR) > BENT ? 1 : 0;
      }
    }
    for (let x = 0; x < W; x++) {
      const gx = Math.floor(x / GRID);
      const fx = (x - gx * GRID) / GRID;
      for (let gy = 0; gy < cellsHigh; gy++) {
        const yStart = gy * GRID;
        const yEnd = Math.min(H, yStart + GRID);
        if (exact[gx * cellsHigh + gy] === 1) {
          for (let y = yStart; y < yEnd; y++) {
            SteepView.direction(x, y, W, H, P, pitch, s, out);
            this.#place(out);
            map[x * H + y] = placeIndex(out[0], out[1], width, height, round, weights, x * H + y);
          }
          continue;
        }
        // Down the column the grid's values change evenly: start and step.
        const a = (gx * gh + gy) * 2;
        const b = a + gh * 2;
        const topC = grid[a] + (grid[b] - grid[a]) * fx;
        const topR = grid[a + 1] + (grid[b + 1] - grid[a + 1]) * fx;
        const stepC = (grid[a + 2] + (grid[b + 2] - grid[a + 2]) * fx - topC) / GRID;
        const stepR = (grid[a + 3] + (grid[b + 3] - grid[a + 3]) * fx - topR) / GRID;
        fillRun(map, weights, x * H, yStart, yEnd, topC, stepC, topR, stepR, width, height, round);
      }
    }
  }

  /**
   * Each screen pixel mixed from the four panorama pixels around its direction (the depth is
   * the nearest one's).
   * @param {import('./frame-buffers.js').FrameBuffers} panorama
   * @param {import('./frame-buffers.js').FrameBuffers} screen
   * @param {Uint16Array} weights
   */
  #smoothRemap(panorama, screen, weights) {
    const map = this.map;
    const { cols, surfaceDepth } = screen;
    const from = panorama.cols;
    const fromDepth = panorama.surfaceDepth;
    const Hp = this.height;
    const total = this.width * Hp;
    const round = this.aMin <= -Math.PI;
    for (let i = 0; i < map.length; i++) {
      const p = map[i];
      const next = p + Hp < total ? p + Hp : round ? p + Hp - total : p;
      const down = (p % Hp) + 1 < Hp ? 1 : 0;
      const wc = (weights[i] >>> 8) / 255;
      const wr = (weights[i] & 255) / 255;
      const a = from[p];
      const b = from[next];
      const c = from[p + down];
      const d = from[next + down];
      let colour = 0xff000000;
      for (let shift = 0; shift < 24; shift += 8) {
        const top = ((a >>> shift) & 255) * (1 - wc) + ((b >>> shift) & 255) * wc;
        const bottom = ((c >>> shift) & 255) * (1 - wc) + ((d >>> shift) & 255) * wc;
        colour |= Math.round(top * (1 - wr) + bottom * wr) << shift;
      }
      cols[i] = colour >>> 0;
      surfaceDepth[i] = fromDepth[(wc < 0.5 ? p : next) + (wr < 0.5 ? 0 : down)];
    }
  }

  /**
   * The screen's frame from the panorama's.
   * @param {import('./frame-buffers.js').FrameBuffers} panorama
   * @param {import('./frame-buffers.js').FrameBuffers} screen
   * @param {number} aimRow
   */
  remap(panorama, screen, aimRow) {
    const map = this.map;
    const { cols, surfaceDepth } = screen;
    const from = panorama.cols;
    const fromDepth = panorama.surfaceDepth;
    const weights = this.made.smooth ? this.weights : null;
    if (weights) {
      this.#smoothRemap(panorama, screen, weights);
    } else {
      for (let i = 0; i < map.length; i++) {
        cols[i] = from[map[i]];
        surfaceDepth[i] = fromDepth[map[i]];
      }
    }
    const H = screen.height;
    for (let x = 0; x < screen.width; x++) screen.depth[x] = surfaceDepth[x * H + aimRow];
  }
}

/**
 * The panorama pixel nearest a fractional column and row, or with `weights` the one before
 * both (their shares of the next column and row go to weights[at]); columns wrap when the
 * panorama goes all round, else they are clamped.
 * @param {number} column @param {number} row @param {number} width @param {number} height @param {boolean} round
 * @param {Uint16Array | null} weights @param {number} at
 */
function placeIndex(column, row, width, height, round, weights, at) {
  let pc = weights ? Math.floor(column) : Math.round(column);
  let pr = weights ? Math.floor(row) : Math.round(row);
  if (weights) weights[at] = (Math.round((column - pc) * 255) << 8) | Math.round((row - pr) * 255);
  if (pc < 0) pc = round ? pc + width : 0;
  if (pc >= width) pc = round ? pc - width : width - 1;
  if (pc < 0) pc = 0;
  if (pc >= width) pc = width - 1;
  if (pr < 0) pr = 0;
  if (pr >= height) pr = height - 1;
  return pc * height + pr;
}

/**
 * A run of a screen column down a grid cell, from the column and row at its start and their
 * steps per pixel.
 * @param {Int32Array} map @param {Uint16Array | null} weights @param {number} base @param {number} yStart @param {number} yEnd
 * @param {number} column @param {number} stepC @param {number} row @param {number} stepR
 * @param {number} width @param {number} height @param {boolean} round
 */
function fillRun(map, weights, base, yStart, yEnd, column, stepC, row, stepR, width, height, round) {
  for (let y = yStart; y < yEnd; y++) {
    const k = y - yStart;
    map[base + y] = placeIndex(column + stepC * k, row + stepR * k, width, height, round, weights, base + y);
  }
}
