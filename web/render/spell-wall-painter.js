/**
 * Spell walls of the frame, drawn before the billboards: a vertical quad between two points
 * from its bottom to its top with animated palette art. Only the columns between its projected
 * ends are visited; see-through walls blend through their table and leave the depth alone.
 *
 * @typedef {object} SpellWall
 * @property {number} x1
 * @property {number} y1
 * @property {number} x2
 * @property {number} y2
 * @property {number} z
 * @property {number} top
 * @property {import('../art/wall-textures.js').WallTexture} art
 * @property {number} [born]
 * @property {number} [timer] milliseconds a frame (else the art's)
 * @property {number} [table] see-through table
 * @property {number} [t0]
 * @property {number} [t1]
 * @property {number} [spellId]
 */

const NEAR_CLIP = 0.5;

export class SpellWallPainter {
  constructor() {
    /** @type {import('./raycaster.js').Raycaster} */
    this.r = /** @type {any} */ (null);
  }

  /** @param {SpellWall[]} walls @param {number} now */
  paint(walls, now) {
    for (let i = 0; i < walls.length; i++) {
      const wall = walls[i];
      if (wall && wall.art?.frames?.length && Number.isFinite(wall.x1 + wall.y1 + wall.x2 + wall.y2 + wall.z + wall.top)) this.#one(wall, now);
    }
  }

  /** The column a point projects to, or NaN behind the near clip. */
  #column(x, y) {
    const at = this.r.projection.place(x - this.r.eye.x, y - this.r.eye.y, this.at);
    return at.distance > NEAR_CLIP ? at.column : NaN;
  }

  at = { column: 0, distance: 0 };

  /** @param {SpellWall} wall @param {number} now */
  #one(wall, now) {
    const r = this.r;
    const proj = r.projection;
    const { W, H } = proj;
    const timer = wall.timer ?? wall.art.timer;
    const frames = wall.art.frames;
    const frame = frames.length === 1 || !(timer > 0) ? frames[0] : frames[Math.floor(Math.max(0, now - (wall.born ?? 0)) / timer) % frames.length];
    const a = this.#column(wall.x1, wall.y1);
    const b = this.#column(wall.x2, wall.y2);
    if (Number.isNaN(a) && Number.isNaN(b)) return;
    // An end behind the near clip, or a wall across the steep view's seam: every column is
    // tried, the ray test decides.
    const clipped = Number.isNaN(a) || Number.isNaN(b) || (proj.panorama !== null && Math.abs(a - b) > W / 2);
    const x0 = clipped ? 0 : Math.max(0, Math.floor(Math.min(a, b)) - 2);
    const x1 = clipped ? W - 1 : Math.min(W - 1, Math.ceil(Math.max(a, b)) + 2);
    const table = r.textures?.colById(wall.art.colorTable);
    if (!table) return;
    const shade = r.shadeTables.shades(table, r.mood);
    const translucency = r.translucency;
    const seeThrough = wall.table !== undefined && translucency?.tables.has(wall.table) ? wall.table : -1;
    const { cols, surfaceDepth } = r.buffers;
    const ex = r.eye.x;
    const ey = r.eye.y;
    const ez = r.eye.z;
    const wx = wall.x2 - wall.x1;
    const wy = wall.y2 - wall.y1;
    const t0 = wall.t0 ?? 0;
    const t1 = wall.t1 ?? 1;
    const fw = frame.width;
    const fh = frame.height;
    const height = wall.top - wall.z;
    if (!(height > 0)) return;
    for (let x = x0; x <= x1; x++) {
      const dx = proj.rayX[x];
      const dy = proj.rayY[x];
      const denominator = dx * wy - dy * wx;
      if (denominator === 0) continue;
      const E = ((wall.x1 - ex) * wy - (wall.y1 - ey) * wx) / denominator;
      const R = ((wall.x1 - ex) * dy - (wall.y1 - ey) * dx) / denominator;
      if (!(E > 1) || R < 0 || R > 1) continue;
      const u = Math.max(0, Math.min(fw - 1, Math.floor((t0 + R * (t1 - t0)) * fw)));
      const level = r.pointLevel(ex + dx * E, ey + dy * E, 0, E);
      const yTop = Math.max(0, Math.ceil(proj.rowFor(wall.top - ez, E)));
      const yBottom = Math.min(H - 1, Math.floor(proj.rowFor(wall.z - ez, E)));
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

