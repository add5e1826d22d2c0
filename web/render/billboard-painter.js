import { litChannel as lit, mixAbgr } from './abgr.js';
import { billboardLook, lookTable } from './billboard-look.js';
import { DecalPainter } from './decal-painter.js';
import { TRANS_FIELDS } from './frame-buffers.js';
import { skinTurn } from './skin-turn.js';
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
    this.area = { x0: 0, x1: 0, y0: 0, y1: 0, limit: 0, seeTable: -1, fade: 1, waterCut: -Infinity };
    this.at = { column: 0, distance: 0 };
    this.decals = new DecalPainter();
    /** the full-colour billboard being drawn */
    this.rgba = { frame: /** @type {any} */ (null), red: 1, green: 1, blue: 1, f: 0, dither: false };
    /** how a travelling skin follows its travel */
    this.turn = { angle: 0, scale: 1, mirrored: false };
    this.right = new Float64Array(3);
    this.up = Float64Array.of(0, 0, 1);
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
    const proj = r.projection;
    let count = 0;
    for (let i = 0; i < n; i++) {
      const b = billboards[i];
      if (!b || !Number.isFinite(b.x) || !Number.isFinite(b.y) || !Number.isFinite(b.z)) continue;
      // Decals lie on the floor: they are drawn however near.
      if (!b.decal && !(proj.place(b.x - ex, b.y - ey, this.at).distance > NEAREST)) continue;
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
    if (b.decal) {
      if (this.decals.paint(b)) this.drawn++;
      return;
    }
    const proj = r.projection;
    const { W, H, P } = proj;
    const ex = r.eye.x;
    const ey = r.eye.y;
    const ez = r.eye.z;
    const rx = b.x - ex;
    const ry = b.y - ey;
    const { column: centre, distance: f } = proj.place(rx, ry, this.at);
    const sprites = r.sprites;
    const toViewer = Math.atan2(-ry, -rx);
    const angle = ((((b.facing ?? 0) - (toViewer * TURN) / (2 * Math.PI)) % TURN) + TURN) % TURN;
    const look = billboardLook(sprites, b, angle);
    const squash = b.squash ?? 1;
    const lookH = look ? look.worldH || (look.rgba ? /** @type {any} */ (look.frame).h : look.frame.height) : 0;
    const height = (typeof b.height === 'number' && b.height > 0 ? b.height : lookH || 56) * squash;
    const top = proj.rowFor(b.z + height - ez, f);
    const feet = proj.rowFor(b.z - ez, f);
    if (!b.labelOnly) {
      const level = r.spriteLevel(b.x, b.y, b.glow ?? 0, f);
      if (look?.rgba) {
        const table = r.textures?.colById(lookTable(b, look));
        const span = lookH > 0 ? ((look.worldW || look.frame.w) * height) / lookH : look.worldW || look.frame.w;
        this.right[0] = -proj.sin;
        this.right[1] = proj.cos;
        // The column renderer keeps the world's up as the screen's; the steep view does not.
        const turn = !r.steepOn && skinTurn(b, this.right, this.up, this.turn) ? this.turn : null;
        if (table) this.#rgbaSprite(b, look, r.shadeTables.gains(table, r.mood), level, f, centre, (span * P) / f, top, feet, turn);
      } else if (look && look.frame.width > 0 && look.frame.height > 0) {
        const lookW = look.worldW || look.frame.width;
        const width = lookH > 0 ? (lookW * height) / lookH : lookW;
        const table = r.textures?.colById(lookTable(b, look));
        if (table) this.#sprite(b, look, r.shadeTables.tinted(table, r.mood, b.tint), level, f, centre, (width * P) / f, top, feet);
      } else if (!look && typeof b.fallbackColor === 'number') {
        const table = r.textures?.defaultTable;
        if (table) this.#box(b, r.shadeTables.shades(table, r.mood)[level * 256 + (b.fallbackColor & 255)], f, centre, (0.6 * height * P) / f, top, feet);
      }
    }
    if (b.nameplate && !b.dying && Math.hypot(rx, ry) <= LABEL_REACH) {
      const lx = Math.round(centre);
      const ly = Math.round(top);
      const spot = lx >= 0 && lx < W && ly >= 0 && ly < H && (!b.labelOnly || r.buffers.surfaceDepth[lx * H + ly] >= f) ? r.labelSpot(centre, top, b.x, b.y, b.z + height) : null;
      if (spot) {
        let label = this.labels[this.labelCount];
        if (!label) {
          label = { plate: b.nameplate, x: 0, y: 0, depth: 0 };
          this.labels.push(label);
        }
        label.plate = b.nameplate;
        label.x = spot.x;
        label.y = spot.y;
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
    const { H } = proj;
    const frame = look.frame;
    const left = centre - span / 2;
    if (!this.#area(b, f, centre, span, top, feet)) return;
    const { x0, x1, y0, y1, limit, seeTable, fade, waterCut } = this.area;
    const fw = frame.width;
    const fh = frame.height;
    const texels = frame.columns;
    const { cols, surfaceDepth: depth, transCol: trans } = r.buffers;
    const row = level * 256;
    const rowsPerTexel = fh / (feet - top);
    const translucency = r.translucency;
    const slope = proj.slope;
    for (let x = x0; x <= x1; x++) {
      const u = pictureColumn(x, left, span, fw, look.mirrored);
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

  /**
   * Full-colour art: the level of the frame less than twice its size on the screen, lit by
   * the table's gain at the billboard's level (times its brightness), lifted towards full by
   * the glow plane, mixed over the pixel by alpha; see-through art goes through its table by
   * its intensity plane and mixes its own colour over that by glow and alpha.
   * @param {Billboard} b
   * @param {import('../art/art-store.js').Look} look
   * @param {Float32Array} gains
   * @param {number} level
   * @param {number} f depth
   * @param {number} centre column
   * @param {number} span columns wide
   * @param {number} top row @param {number} feet row
   */
  #rgbaSprite(b, look, gains, level, f, centre, span, top, feet, turn) {
    const r = this.r;
    const proj = r.projection;
    const { H } = proj;
    const rows = feet - top;
    let mirrored = look.mirrored;
    let across = span;
    if (turn) {
      across = span * turn.scale;
      if (turn.mirrored) mirrored = !mirrored;
    }
    /** @type {import('../art/rgba-frame.js').RgbaFrame} */
    let frame = /** @type {any} */ (look.frame);
    const smaller = frame.levels;
    for (let k = 0; smaller && k < smaller.length && !(frame.w < 2 * across && frame.h < 2 * rows); k++) frame = smaller[k];
    const state = this.rgba;
    const bright = typeof b.bright === 'number' && b.bright > 0 ? b.bright : 1;
    state.frame = frame;
    state.red = gains[level * 3] * bright;
    state.green = gains[level * 3 + 1] * bright;
    state.blue = gains[level * 3 + 2] * bright;
    state.f = f;
    state.dither = b.dither === true;
    if (turn && turn.angle !== 0) {
      this.#turnedRgba(b, frame, mirrored, centre, across, top, feet, turn.angle);
      return;
    }
    const left = centre - across / 2;
    if (!this.#area(b, f, centre, across, top, feet)) return;
    const { x0, x1, y0, y1 } = this.area;
    const { w, h, ox, oy, cw } = frame;
    const rowsPerTexel = h / rows;
    for (let x = x0; x <= x1; x++) {
      const u = pictureColumn(x, left, across, w, mirrored) - ox;
      if (u < 0 || u >= cw) continue;
      const first = frame.top[u];
      if (first < 0) continue;
      const last = frame.bottom[u];
      const behindPane = r.buffers.transCol[x * TRANS_FIELDS] < f;
      for (let y = y0; y <= y1; y++) {
        const v = Math.floor((y - top) * rowsPerTexel) - oy;
        if (v >= first && v <= last) this.#rgbaTexel(x, y, x * H + y, u, v, behindPane);
      }
    }
  }

  /**
   * Full-colour art turned on the screen about its centre by an angle (counter-clockwise):
   * every pixel of the turned box takes the texel under it.
   * @param {Billboard} b @param {import('../art/rgba-frame.js').RgbaFrame} frame @param {boolean} mirrored
   * @param {number} centre @param {number} across columns wide @param {number} top @param {number} feet @param {number} angle
   */
  #turnedRgba(b, frame, mirrored, centre, across, top, feet, angle) {
    const r = this.r;
    const { H } = r.projection;
    const cos = Math.cos(angle);
    const sin = Math.sin(angle);
    const halfW = across / 2;
    const halfH = (feet - top) / 2;
    const middle = (top + feet) / 2;
    const reachX = Math.abs(cos) * halfW + Math.abs(sin) * halfH;
    const reachY = Math.abs(sin) * halfW + Math.abs(cos) * halfH;
    if (!this.#area(b, this.rgba.f, centre, 2 * reachX, middle - reachY, middle + reachY)) return;
    const { x0, x1, y0, y1 } = this.area;
    const { w, h, ox, oy, cw, ch } = frame;
    for (let x = x0; x <= x1; x++) {
      const dx = x - centre;
      const behindPane = r.buffers.transCol[x * TRANS_FIELDS] < this.rgba.f;
      for (let y = y0; y <= y1; y++) {
        const dy = y - middle;
        // Along the picture's width, and down it (the screen's rows run downwards).
        const along = dx * cos - dy * sin;
        const down = dx * sin + dy * cos;
        let column = Math.floor(((along + halfW) / across) * w);
        const row = Math.floor(((down + halfH) / (2 * halfH)) * h);
        if (column < 0 || column >= w || row < 0 || row >= h) continue;
        if (mirrored) column = w - 1 - column;
        const u = column - ox;
        const v = row - oy;
        if (u < 0 || u >= cw || v < 0 || v >= ch) continue;
        if (frame.top[u] < 0 || v < frame.top[u] || v > frame.bottom[u]) continue;
        this.#rgbaTexel(x, y, x * H + y, u, v, behindPane);
      }
    }
  }

  /**
   * One pixel of full-colour art: the texel lit by the gains and lifted by its glow, mixed by
   * alpha; see-through through its table by its intensity, its colour over that by glow and
   * alpha.
   * @param {number} x @param {number} y @param {number} i @param {number} u @param {number} v @param {boolean} behindPane
   */
  #rgbaTexel(x, y, i, u, v, behindPane) {
    const r = this.r;
    const state = this.rgba;
    const { frame, f } = state;
    const { cols, surfaceDepth: depth } = r.buffers;
    const { limit, seeTable, fade, waterCut } = this.area;
    if (state.dither && ((x + y) & 1) === 1) return;
    if (depth[i] < limit) return;
    if (waterCut > -Infinity && r.eye.z + r.projection.slope[y] * f < waterCut) return;
    const t = u * frame.ch + v;
    const texel = frame.rgba[t];
    const alpha = texel >>> 24;
    if (alpha === 0) return;
    const glow = frame.emit ? frame.emit[t] / 255 : 0;
    const red = lit(texel & 255, state.red, glow);
    const green = lit((texel >>> 8) & 255, state.green, glow);
    const blue = lit((texel >>> 16) & 255, state.blue, glow);
    const translucency = r.translucency;
    let colour;
    if (seeTable >= 0 && translucency) {
      const strength = Math.round(frame.inten[t] * fade);
      const under = strength > 0 ? translucency.blend(strength, cols[i], seeTable) : cols[i];
      colour = mixAbgr(under, red, green, blue, glow * (alpha / 255));
    } else {
      colour = alpha === 255 ? (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0 : mixAbgr(cols[i], red, green, blue, alpha / 255);
      depth[i] = f;
    }
    cols[i] = behindPane ? this.#throughPane(x, y, colour) : colour;
  }

  /**
   * The screen area of a billboard's picture, clipped to the frame, and its pixel rules, into
   * `area`; false when nothing of it is on the screen (then nothing is counted as drawn).
   * @param {Billboard} b @param {number} f @param {number} centre @param {number} span @param {number} top @param {number} feet
   */
  #area(b, f, centre, span, top, feet) {
    const r = this.r;
    const { W, H } = r.projection;
    const area = this.area;
    area.x0 = Math.max(0, Math.ceil(centre - span / 2));
    area.x1 = Math.min(W - 1, Math.floor(centre + span / 2 - 1e-9));
    area.y0 = Math.max(0, Math.ceil(top));
    area.y1 = Math.min(H - 1, Math.floor(feet - 1e-9));
    if (area.x0 > area.x1 || area.y0 > area.y1 || !(feet > top)) return false;
    this.drawn++;
    area.limit = f - (b.depthBias ?? 0);
    area.seeTable = typeof b.translucencyTable === 'number' && r.translucency?.tables.has(b.translucencyTable) ? b.translucencyTable : -1;
    area.fade = Math.max(0, Math.min(1, b.seeFade ?? 1));
    area.waterCut = typeof b.clipZ === 'number' && r.eye.z > b.clipZ ? b.clipZ : -Infinity;
    return true;
  }

  /** @param {Billboard} b @param {number} colour @param {number} f @param {number} centre @param {number} span @param {number} top @param {number} feet */
  #box(b, colour, f, centre, span, top, feet) {
    const r = this.r;
    const { H } = r.projection;
    if (!this.#area(b, f, centre, span, top, feet)) return;
    const { x0, x1, y0, y1, limit } = this.area;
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

/** The picture column under a screen column. @param {number} x @param {number} left @param {number} span @param {number} width @param {boolean} mirrored */
function pictureColumn(x, left, span, width, mirrored) {
  let u = Math.floor(((x - left) / span) * width);
  if (u < 0) u = 0;
  if (u > width - 1) u = width - 1;
  return mirrored ? width - 1 - u : u;
}
