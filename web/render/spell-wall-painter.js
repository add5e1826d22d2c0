import { litChannel, mixAbgr } from './abgr.js';

/**
 * Spell walls of the frame, drawn before the billboards: a vertical quad between two points
 * from its bottom to its top with a frame of palette art, or with full-colour skin art when it
 * names a skin the sprite bank has (texels under half alpha are holes, the others mix by their
 * alpha, lit by the colour table's gains). Only the columns between its projected ends are
 * visited; see-through walls blend through their table and leave the depth alone.
 *
 * @typedef {object} SpellWall
 * @property {number} x1
 * @property {number} y1
 * @property {number} x2
 * @property {number} y2
 * @property {number} z
 * @property {number} top
 * @property {import('../art/texture-frame.js').TextureFrame} [frame] the palette art's frame of the time
 * @property {number} [table] see-through table (none below 0)
 * @property {number} [t0]
 * @property {number} [t1]
 * @property {number} [spellId]
 * @property {{ key: string, part: string } | null} [skin] full-colour art in place of the palette art
 * @property {number} [step] the skin's frame
 */

const NEAR_CLIP = 0.5;
const HOLE_ALPHA = 128;

export class SpellWallPainter {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
  }

  /** @param {SpellWall[]} walls */
  paint(walls) {
    for (let i = 0; i < walls.length; i++) {
      const wall = walls[i];
      if (!wall || !Number.isFinite(wall.x1 + wall.y1 + wall.x2 + wall.y2 + wall.z + wall.top)) continue;
      const skin = wall.skin ? this.r.sprites?.skinFrame(wall.skin.key, wall.skin.part, wall.step ?? 0) : undefined;
      if (skin && skin.cw > 0 && skin.ch > 0) this.#skin(wall, skin);
      else if (wall.frame) this.#one(wall, wall.frame);
    }
  }

  /** The columns a wall covers, into `range`; false when it lies behind the eye. @param {SpellWall} wall */
  #columns(wall) {
    const { W, panorama } = this.r.projection;
    const a = this.#column(wall.x1, wall.y1);
    const b = this.#column(wall.x2, wall.y2);
    if (Number.isNaN(a) && Number.isNaN(b)) return false;
    // An end behind the near clip, or a wall across the steep view's seam: every column is
    // tried, the ray test decides.
    const clipped = Number.isNaN(a) || Number.isNaN(b) || (panorama !== null && Math.abs(a - b) > W / 2);
    this.range.x0 = clipped ? 0 : Math.max(0, Math.floor(Math.min(a, b)) - 2);
    this.range.x1 = clipped ? W - 1 : Math.min(W - 1, Math.ceil(Math.max(a, b)) + 2);
    return true;
  }

  range = { x0: 0, x1: 0 };

  /**
   * Where column x's ray meets the wall, into `hit`: distance E (above 1), share R along it,
   * the light level there and the rows from its top to its bottom; false when it misses.
   * @param {SpellWall} wall @param {number} x
   */
  #hit(wall, x) {
    const r = this.r;
    const proj = r.projection;
    const dx = proj.rayX[x];
    const dy = proj.rayY[x];
    const wx = wall.x2 - wall.x1;
    const wy = wall.y2 - wall.y1;
    const denominator = dx * wy - dy * wx;
    if (denominator === 0) return false;
    const E = ((wall.x1 - r.eye.x) * wy - (wall.y1 - r.eye.y) * wx) / denominator;
    const R = ((wall.x1 - r.eye.x) * dy - (wall.y1 - r.eye.y) * dx) / denominator;
    if (!(E > 1) || R < 0 || R > 1) return false;
    const hit = this.hit;
    hit.E = E;
    hit.R = R;
    hit.level = r.pointLevel(r.eye.x + dx * E, r.eye.y + dy * E, 0, E);
    hit.yTop = Math.max(0, Math.ceil(proj.rowFor(wall.top - r.eye.z, E)));
    hit.yBottom = Math.min(proj.H - 1, Math.floor(proj.rowFor(wall.z - r.eye.z, E)));
    return true;
  }

  hit = { E: 0, R: 0, level: 0, yTop: 0, yBottom: 0 };

  /**
   * A wall in full-colour skin art, lit by the default colour table's gains at each column's
   * light level; texels under half alpha are holes.
   * @param {SpellWall} wall @param {import('../art/rgba-frame.js').RgbaFrame} frame
   */
  #skin(wall, frame) {
    const r = this.r;
    const proj = r.projection;
    const { H } = proj;
    const table = r.textures?.colById(0);
    const height = wall.top - wall.z;
    if (!table || !(height > 0) || !this.#columns(wall)) return;
    const gains = r.shadeTables.gains(table, r.mood);
    const { cols, surfaceDepth } = r.buffers;
    const ez = r.eye.z;
    const t0 = wall.t0 ?? 0;
    const t1 = wall.t1 ?? 1;
    const { w, h, ox, oy, cw, ch } = frame;
    for (let x = this.range.x0; x <= this.range.x1; x++) {
      if (!this.#hit(wall, x)) continue;
      const { E, R, level, yTop, yBottom } = this.hit;
      const u = Math.max(0, Math.min(w - 1, Math.floor((t0 + R * (t1 - t0)) * w))) - ox;
      if (u < 0 || u >= cw || frame.top[u] < 0) continue;
      const red = gains[level * 3];
      const green = gains[level * 3 + 1];
      const blue = gains[level * 3 + 2];
      const base = x * H;
      for (let y = yTop; y <= yBottom; y++) {
        const i = base + y;
        if (surfaceDepth[i] < E) continue;
        const z = ez + proj.slope[y] * E;
        const v = Math.max(0, Math.min(h - 1, Math.floor(((wall.top - z) / height) * h))) - oy;
        if (v < 0 || v >= ch) continue;
        const t = u * ch + v;
        const texel = frame.rgba[t];
        const alpha = texel >>> 24;
        if (alpha < HOLE_ALPHA) continue;
        const glow = frame.emit ? frame.emit[t] / 255 : 0;
        const cr = litChannel(texel & 255, red, glow);
        const cg = litChannel((texel >>> 8) & 255, green, glow);
        const cb = litChannel((texel >>> 16) & 255, blue, glow);
        cols[i] = alpha === 255 ? (0xff000000 | (cb << 16) | (cg << 8) | cr) >>> 0 : mixAbgr(cols[i], cr, cg, cb, alpha / 255);
        surfaceDepth[i] = E;
      }
    }
  }

  /** The column a point projects to, or NaN behind the near clip. */
  #column(x, y) {
    const at = this.r.projection.place(x - this.r.eye.x, y - this.r.eye.y, this.at);
    return at.distance > NEAR_CLIP ? at.column : NaN;
  }

  at = { column: 0, distance: 0 };

  /** @param {SpellWall} wall @param {import('../art/texture-frame.js').TextureFrame} frame */
  #one(wall, frame) {
    const r = this.r;
    const proj = r.projection;
    const { H } = proj;
    const table = r.textures?.colById(frame.colorTable);
    const height = wall.top - wall.z;
    if (!table || !(height > 0) || !this.#columns(wall)) return;
    const shade = r.shadeTables.shades(table, r.mood);
    const translucency = r.translucency;
    const seeThrough = wall.table !== undefined && translucency?.tables.has(wall.table) ? wall.table : -1;
    const { cols, surfaceDepth } = r.buffers;
    const ez = r.eye.z;
    const t0 = wall.t0 ?? 0;
    const t1 = wall.t1 ?? 1;
    const fw = frame.width;
    const fh = frame.height;
    for (let x = this.range.x0; x <= this.range.x1; x++) {
      if (!this.#hit(wall, x)) continue;
      const { E, R, level, yTop, yBottom } = this.hit;
      const u = Math.max(0, Math.min(fw - 1, Math.floor((t0 + R * (t1 - t0)) * fw)));
      const base = x * H;
      for (let y = yTop; y <= yBottom; y++) {
        const i = base + y;
        if (surfaceDepth[i] < E) continue;
        const z = ez + proj.slope[y] * E;
        const v = Math.max(0, Math.min(fh - 1, Math.floor(((wall.top - z) / height) * fh)));
        const texel = frame.columns[u * fh + v];
        if (texel === 0) continue;
        if (seeThrough >= 0 && translucency) {
          cols[i] = translucency.blend(texel, cols[i], seeThrough);
        } else {
          cols[i] = shade[level * 256 + texel];
          surfaceDepth[i] = E;
        }
      }
    }
  }
}

