import { distanceToWall } from './door-set.js';
import { directionVector } from './facing.js';
import { CELL } from './grid-constants.js';
import { MOVE } from './movement-constants.js';
import { SegmentSpan } from './segment-span.js';

/**
 * The walls raised by spells as movement, flights and sight meet them. A wall stands across
 * its caster's facing: its length runs along the side vector, its thickness (at least 4)
 * along the facing, from its base up to a height that grows from `startHeight` by `maxHeight`
 * a second. Every wall stops missiles; solid walls (`cv` 0) stop bodies, the others let
 * bodies through at the speed `cv`. Seals close the gaps at a solid wall's ends for bodies
 * only.
 *
 * @typedef {{ x1: number, y1: number, x2: number, y2: number }} Seal
 * @typedef {{ x: number, y: number, length: number, thick: number, u0: number, u1: number, v0: number, v1: number }} Cut
 * @typedef {object} SpellWall
 * @property {number} id
 * @property {number} [spellId]
 * @property {number} [owner]
 * @property {number} [team]
 * @property {number} x the middle
 * @property {number} y
 * @property {number} z the base
 * @property {number} direction 12-bit
 * @property {number} length
 * @property {number} thick 0: a sheet
 * @property {number} startHeight
 * @property {number} maxHeight
 * @property {number} bornAt milliseconds
 * @property {number} cv 0: solid, else the speed cap of crossing it
 * @property {boolean} seeThrough
 * @property {Seal[]} [seals]
 * @property {Cut | null} [cut]
 */

const BODY_RADIUS = MOVE.radius;
const STEP_ALLOWANCE = 10;
const CROSS_HEIGHT = 64;
const MOST_WALLS = 1024;
const span = new SegmentSpan();

/** A wall with its axes and extents worked out once. */
class StandingWall {
  /** @param {SpellWall} wall */
  constructor(wall) {
    this.wall = wall;
    const f = directionVector(wall.direction, 0);
    this.fx = f.x;
    this.fy = f.y;
    this.ux = f.y;
    this.uy = -f.x;
    this.halfL = Math.max(0, wall.length) / 2;
    this.halfT = Math.max(4, wall.thick) / 2;
    this.solid = wall.cv === 0;
    /** @type {Seal[]} */
    this.seals = wall.seals ?? [];
    this.stamp = 0;
    const reach = Math.hypot(this.halfL, this.halfT) + BODY_RADIUS + 1;
    let x0 = wall.x - reach;
    let y0 = wall.y - reach;
    let x1 = wall.x + reach;
    let y1 = wall.y + reach;
    for (const seal of this.seals) {
      x0 = Math.min(x0, seal.x1 - BODY_RADIUS, seal.x2 - BODY_RADIUS);
      y0 = Math.min(y0, seal.y1 - BODY_RADIUS, seal.y2 - BODY_RADIUS);
      x1 = Math.max(x1, seal.x1 + BODY_RADIUS, seal.x2 + BODY_RADIUS);
      y1 = Math.max(y1, seal.y1 + BODY_RADIUS, seal.y2 + BODY_RADIUS);
    }
    this.bounds = { x0, y0, x1, y1 };
  }

  /** The wall's top at a time. @param {number} now */
  top(now) {
    return this.wall.z + wallHeight(this.wall, now);
  }

  /** @param {number} x @param {number} y along the length */
  u(x, y) {
    return (x - this.wall.x) * this.ux + (y - this.wall.y) * this.uy;
  }

  /** @param {number} x @param {number} y across the thickness */
  v(x, y) {
    return (x - this.wall.x) * this.fx + (y - this.wall.y) * this.fy;
  }

  /** The distance from a point to the wall's footprint (0 inside). */
  distance(x, y) {
    const du = Math.max(0, Math.abs(this.u(x, y)) - this.halfL);
    const dv = Math.max(0, Math.abs(this.v(x, y)) - this.halfT);
    return Math.hypot(du, dv);
  }

  /** The smaller of the distances to the footprint and to the seals. */
  bodyDistance(x, y) {
    let best = this.distance(x, y);
    for (const seal of this.seals) best = Math.min(best, distanceToWall(x, y, seal));
    return best;
  }

  /**
   * The entry share of a 3-D segment into the wall's box at a time, or -1.
   * @param {number} now
   */
  entry(ax, ay, az, bx, by, bz, now) {
    const au = this.u(ax, ay);
    const av = this.v(ax, ay);
    return span.reset()
      .narrow(au, this.u(bx, by) - au, -this.halfL, this.halfL)
      .narrow(av, this.v(bx, by) - av, -this.halfT, this.halfT)
      .narrow(az, bz - az, this.wall.z, this.top(now))
      .entry();
  }

  /** Whether the span [z0, z1] meets the wall's height at a time. */
  overlaps(z0, z1, now) {
    return z1 >= this.wall.z && z0 <= this.top(now);
  }
}

/**
 * A wall's height at a time: it grows from `startHeight` by `maxHeight` a second up to
 * `maxHeight`, from its birth (or the birth its drawing grows from).
 * @param {SpellWall} wall @param {number} now @param {number} [bornAt]
 */
export function wallHeight(wall, now, bornAt = wall.bornAt) {
  const elapsed = Math.max(0, now - bornAt);
  return Math.max(0, Math.min(wall.maxHeight, wall.startHeight + (wall.maxHeight * elapsed) / 1000));
}

export class SpellWallSet {
  /** @param {{ now: () => number }} clock the page clock in milliseconds */
  constructor({ now }) {
    this.now = now;
    /** @type {Map<number, StandingWall>} */
    this.standing = new Map();
    /** @type {Map<number, StandingWall[]>} cell index to the walls whose reach touches it */
    this.buckets = new Map();
    this.stamp = 0;
    /** @type {StandingWall[]} */
    this.found = [];
  }

  get size() {
    return this.standing.size;
  }

  /** @param {SpellWall} wall answers false when the set is full */
  add(wall) {
    if (this.standing.has(wall.id)) this.delete(wall.id);
    else if (this.standing.size >= MOST_WALLS) return false;
    const standing = new StandingWall(wall);
    this.standing.set(wall.id, standing);
    this.#eachCell(standing.bounds.x0, standing.bounds.y0, standing.bounds.x1, standing.bounds.y1, (key) => {
      const bucket = this.buckets.get(key);
      if (bucket) bucket.push(standing);
      else this.buckets.set(key, [standing]);
    });
    return true;
  }

  /** @param {number} id */
  delete(id) {
    const standing = this.standing.get(id);
    if (!standing) return false;
    this.standing.delete(id);
    this.#eachCell(standing.bounds.x0, standing.bounds.y0, standing.bounds.x1, standing.bounds.y1, (key) => {
      const bucket = this.buckets.get(key);
      if (!bucket) return;
      const at = bucket.indexOf(standing);
      if (at >= 0) bucket.splice(at, 1);
      if (bucket.length === 0) this.buckets.delete(key);
    });
    return true;
  }

  clear() {
    this.standing.clear();
    this.buckets.clear();
    this.found.length = 0;
  }

  /** @param {number} id @returns {SpellWall | undefined} */
  get(id) {
    return this.standing.get(id)?.wall;
  }

  /** @returns {IterableIterator<SpellWall>} */
  *walls() {
    for (const standing of this.standing.values()) yield standing.wall;
  }

  /** @param {(key: number) => void} visit */
  #eachCell(x0, y0, x1, y1, visit) {
    const cx0 = Math.floor(x0 / CELL);
    const cy0 = Math.floor(y0 / CELL);
    const cx1 = Math.floor(x1 / CELL);
    const cy1 = Math.floor(y1 / CELL);
    for (let cy = cy0; cy <= cy1; cy++) for (let cx = cx0; cx <= cx1; cx++) visit(cellKey(cx, cy));
  }

  /**
   * The walls whose reach meets the box, each once: their number, with the walls at the start
   * of `found` (reused by the next call).
   */
  #near(x0, y0, x1, y1) {
    if (this.standing.size === 0) return 0;
    const found = this.found;
    let count = 0;
    this.stamp = (this.stamp + 1) >>> 0;
    const stamp = this.stamp;
    const cx0 = Math.floor(Math.min(x0, x1) / CELL);
    const cy0 = Math.floor(Math.min(y0, y1) / CELL);
    const cx1 = Math.floor(Math.max(x0, x1) / CELL);
    const cy1 = Math.floor(Math.max(y0, y1) / CELL);
    if (!((cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= this.buckets.size)) {
      for (const standing of this.standing.values()) found[count++] = standing;
      return count;
    }
    for (let cy = cy0; cy <= cy1; cy++) {
      for (let cx = cx0; cx <= cx1; cx++) {
        const bucket = this.buckets.get(cellKey(cx, cy));
        if (!bucket) continue;
        for (let i = 0; i < bucket.length; i++) {
          const standing = bucket[i];
          if (standing.stamp === stamp) continue;
          standing.stamp = stamp;
          found[count++] = standing;
        }
      }
    }
    return count;
  }

  /**
   * Whether a body's step is stopped by a solid wall or a seal: it ends within a body radius
   * of one and nearer than it began.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @param {number} z the feet @param {number} height the body's height
   */
  blocks(x0, y0, x1, y1, z, height) {
    const now = this.now();
    const top = z + height + STEP_ALLOWANCE;
    const count = this.#near(x0, y0, x1, y1);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (!standing.solid || !standing.overlaps(z, top, now)) continue;
      const after = standing.bodyDistance(x1, y1);
      if (after < BODY_RADIUS && after < standing.bodyDistance(x0, y0)) return true;
    }
    return false;
  }

  /** The same test under the name of the movement's interface. */
  blocksStep(x0, y0, x1, y1, z, height) {
    return this.blocks(x0, y0, x1, y1, z, height);
  }

  /**
   * The slowest crossing speed of the walls that let bodies through on a segment, Infinity
   * for none.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1 @param {number} z
   */
  crossCap(x0, y0, x1, y1, z) {
    const now = this.now();
    let cap = Infinity;
    const count = this.#near(x0, y0, x1, y1);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (standing.solid || !standing.overlaps(z, z + CROSS_HEIGHT, now)) continue;
      if (standing.distance(x1, y1) < BODY_RADIUS || standing.entry(x0, y0, z, x1, y1, z, now) >= 0) cap = Math.min(cap, standing.wall.cv);
    }
    return cap;
  }

  /**
   * The seconds a body spends crossing the slowing walls on a segment at their caps.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1 @param {number} z
   */
  slowCost(x0, y0, x1, y1, z) {
    const now = this.now();
    const length = Math.hypot(x1 - x0, y1 - y0);
    let seconds = 0;
    const count = this.#near(x0, y0, x1, y1);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (standing.solid || !standing.overlaps(z, z + CROSS_HEIGHT, now)) continue;
      const inside = insideShare(standing, x0, y0, x1, y1, BODY_RADIUS);
      if (inside > 0) seconds += (inside * length) / standing.wall.cv;
    }
    return seconds;
  }

  /**
   * Whether a wall of the sight mode stands on a 3-D segment: "solid" solid walls, "opaque"
   * solid walls that are not see-through, "all" every wall, "none" none.
   * @param {'solid' | 'opaque' | 'all' | 'none'} mode
   */
  across(ax, ay, az, bx, by, bz, mode) {
    if (mode === 'none') return false;
    const now = this.now();
    const count = this.#near(ax, ay, bx, by);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (mode !== 'all' && !standing.solid) continue;
      if (mode === 'opaque' && standing.wall.seeThrough) continue;
      if (standing.entry(ax, ay, az, bx, by, bz, now) >= 0) return true;
    }
    return false;
  }

  /**
   * The first wall a missile's segment enters, with the share at which it enters.
   * @returns {{ id: number, share: number } | null}
   */
  segment(ax, ay, az, bx, by, bz) {
    const now = this.now();
    let first = null;
    let best = Infinity;
    const count = this.#near(ax, ay, bx, by);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      const share = standing.entry(ax, ay, az, bx, by, bz, now);
      if (share >= 0 && share < best) {
        best = share;
        first = standing.wall.id;
      }
    }
    return first === null ? null : { id: first, share: best };
  }

  /**
   * The outward normal of the nearest solid wall or seal within reach of a body's place.
   * @returns {{ nx: number, ny: number } | null}
   */
  slideNormal(x, y, z, reach) {
    const now = this.now();
    let best = Infinity;
    let nx = 0;
    let ny = 0;
    const count = this.#near(x - reach, y - reach, x + reach, y + reach);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (!standing.solid || !standing.overlaps(z, z + CROSS_HEIGHT, now)) continue;
      const near = outwardNormal(standing, x, y);
      if (near.distance <= reach && near.distance < best) {
        best = near.distance;
        nx = near.nx;
        ny = near.ny;
      }
    }
    return best === Infinity ? null : { nx, ny };
  }

  /**
   * The push out of a solid wall that a body stands in: its outward normal and how deep the
   * body is in it.
   * @returns {{ nx: number, ny: number, overlap: number } | null}
   */
  outOf(x, y, z, radius, height) {
    const now = this.now();
    let deepest = 0;
    /** @type {{ nx: number, ny: number, overlap: number } | null} */
    let out = null;
    const count = this.#near(x - radius, y - radius, x + radius, y + radius);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      if (!standing.solid || !standing.overlaps(z, z + height, now)) continue;
      const near = outwardNormal(standing, x, y);
      const overlap = radius - near.distance;
      if (overlap > 0 && overlap > deepest) {
        deepest = overlap;
        out = { nx: near.nx, ny: near.ny, overlap };
      }
    }
    return out;
  }

  /**
   * The walls within reach of a point whose height lies from `below` under their base to
   * `above` over it.
   * @param {number} x @param {number} y @param {number} z @param {number} reach
   * @param {number} [below] @param {number} [above]
   * @returns {SpellWall[]}
   */
  touching(x, y, z, reach, below = 32, above = 96) {
    /** @type {SpellWall[]} */
    const walls = [];
    const count = this.#near(x - reach, y - reach, x + reach, y + reach);
    for (let i = 0; i < count; i++) {
      const standing = this.found[i];
      const wall = standing.wall;
      if (z < wall.z - below || z > wall.z + above) continue;
      if (standing.distance(x, y) <= reach) walls.push(wall);
    }
    return walls;
  }
}

/** @param {number} cx @param {number} cy */
function cellKey(cx, cy) {
  return (cy + 32768) * 65536 + (cx + 32768);
}

const normal = { nx: 0, ny: 0, distance: 0 };

/** The outward normal at the nearest point of a wall's footprint or seals, and the distance, in a record the next call reuses. */
function outwardNormal(standing, x, y) {
  const u = standing.u(x, y);
  const v = standing.v(x, y);
  const du = Math.abs(u) - standing.halfL;
  const dv = Math.abs(v) - standing.halfT;
  let nu;
  let nv;
  let distance;
  if (du <= 0 && dv <= 0) {
    distance = 0;
    if (dv >= du) {
      nu = 0;
      nv = v < 0 ? -1 : 1;
    } else {
      nu = u < 0 ? -1 : 1;
      nv = 0;
    }
  } else {
    const pu = Math.max(0, du) * Math.sign(u);
    const pv = Math.max(0, dv) * Math.sign(v);
    distance = Math.hypot(pu, pv);
    nu = pu / distance;
    nv = pv / distance;
  }
  let nx = nu * standing.ux + nv * standing.fx;
  let ny = nu * standing.uy + nv * standing.fy;
  for (const seal of standing.seals) {
    const sealDistance = distanceToWall(x, y, seal);
    if (sealDistance >= distance) continue;
    const wx = seal.x2 - seal.x1;
    const wy = seal.y2 - seal.y1;
    const length = Math.hypot(wx, wy) || 1;
    let sx = -wy / length;
    let sy = wx / length;
    if (sx * (x - seal.x1) + sy * (y - seal.y1) < 0) {
      sx = -sx;
      sy = -sy;
    }
    distance = sealDistance;
    nx = sx;
    ny = sy;
  }
  normal.nx = nx;
  normal.ny = ny;
  normal.distance = distance;
  return normal;
}

/**
 * The share of a segment that lies within a footprint widened by `widen` (as a box).
 * @param {StandingWall} standing
 */
function insideShare(standing, x0, y0, x1, y1, widen) {
  const au = standing.u(x0, y0);
  const av = standing.v(x0, y0);
  return span.reset()
    .narrow(au, standing.u(x1, y1) - au, -standing.halfL - widen, standing.halfL + widen)
    .narrow(av, standing.v(x1, y1) - av, -standing.halfT - widen, standing.halfT + widen)
    .inside();
}
