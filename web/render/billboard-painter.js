import { TRANS_FIELDS } from './frame-buffers.js';
import { CELL_SIZE } from './render-constants.js';

/**
 * The CPU renderer's billboards, after the world: far to near, each scaled by its depth, lit
 * once at its feet, written where nothing nearer is, see-through ones blended through their
 * table, and a billboard behind a column's see-through thin wall blended through that wall.
 * Billboards with a nameplate leave a label.
 *
 * @typedef {import('./billboard.js').Billboard} Billboard
 */

const NEAREST = 24;
const INSERTION_MOST = 384;
const LABEL_REACH = 2048;
const TURN = 4096;

export class BillboardPainter {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
    this.order = new Int32Array(64);
    this.keys = new Float64Array(64);
    this.drawn = 0;
    /** @type {import('./label-layout.js').PlacedLabel[]} */
    this.labels = [];
    this.labelCount = 0;
    this.sortKeys = (a, b) => this.keys[b] - this.keys[a];
  }

  /** @param {Billboard[]} billboards */
  paint(billboards) {
    const r = this.r;
    this.drawn = 0;
    this.labelCount = 0;
    const n = billboards.length;
    if (this.order.length < n) {
      this.order = new Int32Array(n * 2);
      this.keys = new Float64Array(n * 2);
    }
    const { x: ex, y: ey } = r.eye;
    const { cos, sin } = r.projection;
    let count = 0;
    for (let i = 0; i < n; i++) {
      const b = billboards[i];
      if (!b || !Number.isFinite(b.x) || !Number.isFinite(b.y) || !Number.isFinite(b.z)) continue;
      const forward = (b.x - ex) * cos + (b.y - ey) * sin;
      if (forward <= NEAREST) continue;
      this.order[count] = i;
      this.keys[i] = (b.x - ex) ** 2 + (b.y - ey) ** 2;
      count++;
    }
    const order = this.order;
    if (count <= INSERTION_MOST) {
      for (let i = 1; i < count; i++) {
        const item = order[i];
        const key = this.keys[item];
        let j = i - 1;
        while (j >= 0 && this.keys[order[j]] < key) {
          order[j + 1] = order[j];
          j--;
        }
        order[j + 1] = item;
      }
    } else {
      order.subarray(0, count).sort(this.sortKeys);
    }
    for (let k = 0; k < count; k++) this.#one(billboards[order[k]]);
  }

  /** @param {Billboard} b */
  #one(b) {
    const r = this.r;
    const proj = r.projection;
    const { W, H, P, cos, sin } = proj;
    const ex = r.eye.x;
    const ey = r.eye.y;
    const ez = r.eye.z;
    const rx = b.x - ex;
    const ry = b.y - ey;
    const f = rx * cos + ry * sin;
    const side = -rx * sin + ry * cos;
    const centre = W / 2 + (side * P) / f;
    const sprites = r.sprites;
    const toViewer = Math.atan2(-ry, -rx);
    const angle = ((((b.facing ?? 0) - (toViewer * TURN) / (2 * Math.PI)) % TURN) + TURN) % TURN;
    const look = !b.labelOnly && sprites && b.image !== undefined ? sprites.look(b.image, angle, b.step ?? 0, b.dying === true, b.look) : undefined;
    const squash = b.squash ?? 1;
    const lookH = look ? look.worldH || look.frame.height : 0;
    const height = (typeof b.height === 'number' && b.height > 0 ? b.height : lookH || 56) * squash;
    const top = proj.rowFor(b.z + height - ez, f);
    const feet = proj.rowFor(b.z - ez, f);
    if (!b.labelOnly) {
      const level = r.spriteLevel(b.x, b.y, b.glow ?? 0, f);
      if (look && look.frame.width > 0 && look.frame.height > 0) {
        const lookW = look.worldW || look.frame.width;
        const width = lookH > 0 ? (lookW * height) / lookH : lookW;
        const table = r.textures?.colById(look.colorTable);
        if (table) this.#sprite(b, look, r.shadeTables.tinted(table, r.mood, b.tint), level, f, centre, (width * P) / f, top, feet);
      } else if (!look && b.fallback !== undefined) {
        const table = r.textures?.defaultTable;
        if (table) this.#box(b, r.shadeTables.shades(table, r.mood)[level * 256 + (b.fallback & 255)], f, centre, (0.6 * height * P) / f, top, feet);
      }
    }
    if (b.nameplate && !b.dying && Math.hypot(rx, ry) <= LABEL_REACH) {
      const lx = Math.round(centre);
      const ly = Math.round(top);
      if (lx >= 0 && lx < W && ly >= 0 && ly < H && (!b.labelOnly || r.buffers.surfaceDepth[lx * H + ly] >= f)) {
        let label = this.labels[this.labelCount];
        if (!label) {
          label = { plate: b.nameplate, x: 0, y: 0, depth: 0 };
          this.labels.push(label);
        }
        label.plate = b.nameplate;
        label.x = centre;
        label.y = top;
        label.depth = f;
        this.labelCount++;
      }
    }
  }

  /**
   * @param {Billboard} b
   * @param {import('../art/art-store.js').Look} look
   * @param {Uint32Array} shade
   * @param {number} level
   * @param {number} f depth
   * @param {number} centre column
   * @param {number} span columns wide
   * @param {number} top row @param {number} feet row
   */
  #sprite(b, look, shade, level, f, centre, span, top, feet) {
    const r = this.r;
    const proj = r.projection;
    const { W, H } = proj;
    const frame = look.frame;
    const left = centre - span / 2;
    let x0 = Math.ceil(left);
    let x1 = Math.floor(centre + span / 2 - 1e-9);
    if (x0 < 0) x0 = 0;
    if (x1 > W - 1) x1 = W - 1;
    let y0 = Math.ceil(top);
    let y1 = Math.floor(feet - 1e-9);
    if (y0 < 0) y0 = 0;
    if (y1 > H - 1) y1 = H - 1;
    if (x0 > x1 || y0 > y1 || !(feet > top)) return;
    this.drawn++;
    const fw = frame.width;
    const fh = frame.height;
    const texels = frame.columns;
    const cols = r.buffers.cols;
    const depth = r.buffers.surfaceDepth;
    const trans = r.buffers.transCol;
    const limit = f - (b.depthBias ?? 0);
    const row = level * 256;
    const rowsPerTexel = fh / (feet - top);
    const translucency = r.translucency;
    const seeTable = b.table !== undefined && translucency?.tables.has(b.table) ? b.table : -1;
    const fade = Math.max(0, Math.min(1, b.seeFade ?? 1));
    const waterCut = b.waterCut !== undefined && r.eye.z > b.waterCut ? b.waterCut : -Infinity;
    const slope = proj.slope;
    for (let x = x0; x <= x1; x++) {
      let u = Math.floor(((x - left) / span) * fw);
      if (u < 0) u = 0;
      if (u > fw - 1) u = fw - 1;
      if (look.mirrored) u = fw - 1 - u;
      const first = frame.top[u];
      if (first < 0) continue;
      const last = frame.bottom[u];
      const base = x * H;
      const behindPane = trans[x * TRANS_FIELDS] < f;
      for (let y = y0; y <= y1; y++) {
        if (b.dither && ((x + y) & 1) === 1) continue;
        const v = Math.floor((y - top) * rowsPerTexel);
        if (v < first || v > last) continue;
        const i = base + y;
        if (depth[i] < limit) continue;
        if (waterCut > -Infinity && r.eye.z + slope[y] * f < waterCut) continue;
        const texel = texels[u * fh + v];
        if (texel === 0) continue;
        let colour;
        if (seeTable >= 0 && translucency) {
          colour = translucency.blend(Math.round((texel & 31) * fade), cols[i], seeTable);
        } else {
          colour = shade[row + texel];
          depth[i] = f;
        }
        cols[i] = behindPane ? this.#throughPane(x, y, colour) : colour;
      }
    }
  }

  /** @param {Billboard} b @param {number} colour @param {number} f @param {number} centre @param {number} span @param {number} top @param {number} feet */
  #box(b, colour, f, centre, span, top, feet) {
    const r = this.r;
    const { W, H } = r.projection;
    const x0 = Math.max(0, Math.ceil(centre - span / 2));
    const x1 = Math.min(W - 1, Math.floor(centre + span / 2 - 1e-9));
    const y0 = Math.max(0, Math.ceil(top));
    const y1 = Math.min(H - 1, Math.floor(feet - 1e-9));
    if (x0 > x1 || y0 > y1) return;
    this.drawn++;
    const limit = f - (b.depthBias ?? 0);
    const { cols, surfaceDepth, transCol } = r.buffers;
    for (let x = x0; x <= x1; x++) {
      const behindPane = transCol[x * TRANS_FIELDS] < f;
      for (let y = y0; y <= y1; y++) {
        if (b.dither && ((x + y) & 1) === 1) continue;
        const i = x * H + y;
        if (surfaceDepth[i] < limit) continue;
        cols[i] = behindPane ? this.#throughPane(x, y, colour) : colour;
        surfaceDepth[i] = f;
      }
    }
  }

  /** A colour seen through the column's see-through thin wall at a row. */
  #throughPane(x, y, colour) {
    const r = this.r;
    const translucency = r.translucency;
    const trans = r.buffers.transCol;
    const at = x * TRANS_FIELDS;
    if (!translucency || y < trans[at + 3] || y > trans[at + 4]) return colour;
    const frame = r.looks.frame(trans[at + 1]);
    const th = frame.height;
    const z = r.eye.z + r.projection.slope[y] * trans[at];
    let v = Math.floor((-z * th) / CELL_SIZE) % th;
    if (v < 0) v += th;
    const texel = frame.columns[trans[at + 2] * th + v];
    return texel === 0 ? colour : translucency.blend(texel, colour, trans[at + 7]);
  }
}
