import { CELL } from './grid-constants.js';

/**
 * The enabled thin walls, bucketed by the cells they touch; the simple doors among them (kind
 * 1: open on use, close by themselves); and the geometric tests of rays, bodies and segments
 * against them. Doors that the arena's mechanics drive are marked `managed`; only their
 * openness counts here.
 *
 * @typedef {import('./misc-dat.js').ThinWall} ThinWall
 * @typedef {'closed' | 'opening' | 'open' | 'closing'} DoorState
 * @typedef {{ slot: number, thin: ThinWall, state: DoorState, openness: number, changedAt: number,
 *   cx: number, cy: number, managed: boolean }} Door
 * @typedef {{ thin: ThinWall, distance: number, u: number, openness: number }} ThinHit
 */

export const DOOR_MOVE_MS = 550;
export const DOOR_STAYS_OPEN_MS = 4000;
export const DOOR_REACH = 96;
export const BODY_RADIUS = 16;
const CAP_REACH = 4;
const KIND_DOOR = 1;
const KIND_LADDER = 6;
/** @type {readonly number[]} */
const NO_SLOTS = Object.freeze([]);

/** @param {number} px @param {number} py @param {ThinWall} thin distance from a point to the wall's segment */
export function distanceToWall(px, py, thin) {
  const wx = thin.x2 - thin.x1;
  const wy = thin.y2 - thin.y1;
  const lengthSquared = wx * wx + wy * wy;
  let t = lengthSquared ? ((px - thin.x1) * wx + (py - thin.y1) * wy) / lengthSquared : 0;
  t = Math.max(0, Math.min(1, t));
  return Math.hypot(px - (thin.x1 + t * wx), py - (thin.y1 + t * wy));
}

/** @param {Door} door */
function isMoving(door) {
  return door.state === 'opening' || door.state === 'closing' || (door.openness > 0 && door.openness < 1);
}

/**
 * The part of a segment inside a rectangle (Liang-Barsky), or nothing.
 * @returns {[number, number, number, number] | null}
 */
function clipSegment(x1, y1, x2, y2, left, top, right, bottom) {
  let t0 = 0;
  let t1 = 1;
  const dx = x2 - x1;
  const dy = y2 - y1;
  for (const [p, q] of [[-dx, x1 - left], [dx, right - x1], [-dy, y1 - top], [dy, bottom - y1]]) {
    if (p === 0) {
      if (q < 0) return null;
      continue;
    }
    const r = q / p;
    if (p < 0) t0 = Math.max(t0, r);
    else t1 = Math.min(t1, r);
    if (t0 > t1) return null;
  }
  return [x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy];
}

export class DoorSet {
  constructor() {
    /** @type {Map<number, ThinWall>} */
    this.thins = new Map();
    /** @type {Map<number, number>} end caps as a share of the length */
    this.caps = new Map();
    /** @type {Map<number, Door>} */
    this.doors = new Map();
    /** @type {(number[] | undefined)[]} */
    this.buckets = [];
    this.occupied = new Uint8Array(0);
    /** @type {Map<number, number[]>} the cells each slot is bucketed in */
    this.cellsOf = new Map();
    this.width = 0;
    this.height = 0;
    /** @type {((door: Door, opening: boolean) => void) | null} */
    this.onDoorMoved = null;
    /** @type {ThinHit} the nearest hit of the last `castCell`, reused */
    this.hit = { thin: /** @type {ThinWall} */ (/** @type {unknown} */ (null)), distance: 0, u: 0, openness: 0 };
    this.stamps = new Uint32Array(256);
    this.stamp = 0;
    this.depth = 0;
  }

  /**
   * @param {ThinWall[]} thins
   * @param {number} width grid width in cells
   * @param {number} height
   */
  load(thins, width, height) {
    this.thins.clear();
    this.caps.clear();
    this.doors.clear();
    this.cellsOf.clear();
    this.width = width;
    this.height = height;
    this.buckets = new Array(width * height);
    this.occupied = new Uint8Array(width * height);
    for (const thin of thins) {
      if (!thin.enabled) continue;
      this.thins.set(thin.slot, thin);
      if (thin.kind === KIND_DOOR) {
        this.doors.set(thin.slot, { slot: thin.slot, thin, state: 'closed', openness: 0, changedAt: 0, cx: 0, cy: 0, managed: false });
      }
    }
    if (this.stamps.length <= Math.max(0, ...this.thins.keys())) this.stamps = new Uint32Array(Math.max(0, ...this.thins.keys()) + 1);
    this.reindex();
  }

  /**
   * Buckets the thin walls again after they moved: all (each bucket then in slot order), or the
   * given slots (kept in order).
   * @param {number[]} [slots]
   */
  reindex(slots) {
    if (!slots) {
      this.buckets.fill(undefined);
      this.occupied.fill(0);
      this.cellsOf.clear();
    }
    const chosen = slots ?? [...this.thins.keys()].sort((a, b) => a - b);
    for (const slot of chosen) {
      const thin = this.thins.get(slot);
      if (!thin) continue;
      if (slots) this.#unbucket(slot);
      const length = thin.length();
      this.caps.set(slot, thin.effectiveThickness() / 2 / (length || 1));
      const door = this.doors.get(slot);
      if (door) {
        door.cx = (thin.x1 + thin.x2) / 2;
        door.cy = (thin.y1 + thin.y2) / 2;
      }
      this.#bucket(thin);
    }
  }

  /** @param {number} slot */
  #unbucket(slot) {
    for (const cell of this.cellsOf.get(slot) ?? []) {
      const bucket = /** @type {number[]} */ (this.buckets[cell]);
      bucket.splice(bucket.indexOf(slot), 1);
      if (bucket.length === 0) {
        this.buckets[cell] = undefined;
        this.occupied[cell] = 0;
      }
    }
    this.cellsOf.delete(slot);
  }

  /** @param {ThinWall} thin */
  #bucket(thin) {
    // A wall with ends far outside the grid is clipped to the grid widened by one cell first.
    const clipped = clipSegment(thin.x1, thin.y1, thin.x2, thin.y2, -CELL, -CELL, (this.width + 1) * CELL, (this.height + 1) * CELL);
    /** @type {number[]} */
    const cells = [];
    this.cellsOf.set(thin.slot, cells);
    if (!clipped) return;
    const [x1, y1, x2, y2] = clipped;
    const inside = x1 === thin.x1 && y1 === thin.y1 && x2 === thin.x2 && y2 === thin.y2;
    const length = inside ? thin.length() : Math.hypot(x2 - x1, y2 - y1);
    const n = Math.max(1, Math.ceil((length / CELL) * 2));
    const add = (cx, cy) => {
      if (cx < 0 || cy < 0 || cx >= this.width || cy >= this.height) return;
      const cell = cy * this.width + cx;
      if (cells.includes(cell)) return;
      cells.push(cell);
      const bucket = this.buckets[cell] ?? (this.buckets[cell] = []);
      let at = bucket.length;
      while (at > 0 && bucket[at - 1] > thin.slot) at--;
      bucket.splice(at, 0, thin.slot);
      this.occupied[cell] = 1;
    };
    for (let i = 0; i <= n; i++) {
      const px = x1 + ((x2 - x1) * i) / n;
      const py = y1 + ((y2 - y1) * i) / n;
      const cx = Math.floor(px / CELL);
      const cy = Math.floor(py / CELL);
      const onVertical = px % CELL === 0;
      const onHorizontal = py % CELL === 0;
      add(cx, cy);
      if (onVertical) add(cx - 1, cy);
      if (onHorizontal) add(cx, cy - 1);
      if (onVertical && onHorizontal) add(cx - 1, cy - 1);
    }
  }

  /** @param {number} cx @param {number} cy */
  inCell(cx, cy) {
    if (cx < 0 || cy < 0 || cx >= this.width || cy >= this.height) return NO_SLOTS;
    return this.buckets[cy * this.width + cx] ?? NO_SLOTS;
  }

  /** @param {number} cx @param {number} cy */
  bucketAt(cx, cy) {
    return this.inCell(cx, cy);
  }

  /** @param {number} now */
  update(now) {
    for (const door of this.doors.values()) {
      if (door.managed) continue;
      const s = (now - door.changedAt) / DOOR_MOVE_MS;
      if (door.state === 'opening') {
        door.openness = Math.min(1, s);
        if (door.openness >= 1) {
          door.state = 'open';
          door.changedAt = now;
        }
      } else if (door.state === 'closing') {
        door.openness = Math.max(0, 1 - s);
        if (door.openness <= 0) {
          door.state = 'closed';
          door.changedAt = now;
        }
      } else if (door.state === 'open' && now - door.changedAt > DOOR_STAYS_OPEN_MS) {
        door.state = 'closing';
        door.changedAt = now;
        this.onDoorMoved?.(door, false);
      }
    }
  }

  /** @param {Door} door @param {number} now */
  #startOpening(door, now) {
    door.state = 'opening';
    door.changedAt = now - door.openness * DOOR_MOVE_MS;
    this.onDoorMoved?.(door, true);
  }

  /**
   * Opens or closes the nearest door within reach.
   * @param {number} x @param {number} y @param {number} now
   */
  use(x, y, now) {
    const door = this.nearest(x, y);
    if (!door || door.managed) return undefined;
    if (door.state === 'closed' || door.state === 'closing') {
      this.#startOpening(door, now);
    } else {
      door.state = 'closing';
      door.changedAt = now - (1 - door.openness) * DOOR_MOVE_MS;
      this.onDoorMoved?.(door, false);
    }
    return door;
  }

  /** @param {number} slot @param {number} now */
  open(slot, now) {
    const door = this.doors.get(slot);
    if (!door || door.managed || door.state === 'open' || door.state === 'opening') return false;
    this.#startOpening(door, now);
    return true;
  }

  /** @param {number} x @param {number} y @param {number} [reach] */
  nearest(x, y, reach = DOOR_REACH) {
    /** @type {Door | undefined} */
    let best;
    let bestDistance = Infinity;
    for (const door of this.doors.values()) {
      const distance = Math.hypot(door.cx - x, door.cy - y);
      if (distance <= reach && distance <= bestDistance) {
        best = door;
        bestDistance = distance;
      }
    }
    return best;
  }

  /** @param {number} slot */
  operable(slot) {
    const door = this.doors.get(slot);
    return door !== undefined && !door.managed && door.thin.kind === KIND_DOOR;
  }

  /** @param {number} slot */
  openness(slot) {
    return this.doors.get(slot)?.openness ?? 0;
  }

  /**
   * Whether a thin wall stands in the way: not a ladder, not an unmanaged door 90 % open or
   * more, and not an operable door while those are ignored.
   * @param {ThinWall} thin
   * @param {boolean} ignoreOperable
   */
  blocks(thin, ignoreOperable) {
    if (thin.kind === KIND_LADDER) return false;
    const door = this.doors.get(thin.slot);
    if (door && !door.managed && door.openness >= 0.9) return false;
    return !(ignoreOperable && this.operable(thin.slot));
  }

  /**
   * The nearest thin wall of a cell that a ray meets; an unmanaged door's opened share is a gap.
   * @param {number} cx @param {number} cy
   * @param {number} ox @param {number} oy ray origin
   * @param {number} dx @param {number} dy ray direction
   * @param {number} best hits at or beyond this distance do not count
   * @param {ThinHit[]} [hits] collects every hit (each wall once, up to `limit`)
   * @param {number} [minDistance]
   * @param {number} [limit]
   * @returns {ThinHit | null} the nearest hit, in a record the next call reuses
   */
  castCell(cx, cy, ox, oy, dx, dy, best, hits, minDistance = 0, limit = Infinity) {
    const slots = this.inCell(cx, cy);
    let nearest = best;
    let found = false;
    for (let i = 0; i < slots.length; i++) {
      const thin = /** @type {ThinWall} */ (this.thins.get(slots[i]));
      const w = thin.x2 - thin.x1;
      const h = thin.y2 - thin.y1;
      const denominator = dx * h - dy * w;
      if (denominator === 0) continue;
      const t = ((thin.x1 - ox) * h - (thin.y1 - oy) * w) / denominator;
      if (t <= 0 || t < minDistance - 0.000001 || t >= (hits ? best : nearest)) continue;
      let u = ((thin.x1 - ox) * dy - (thin.y1 - oy) * dx) / denominator;
      const cap = /** @type {number} */ (this.caps.get(thin.slot));
      if (u < -cap || u > 1 + cap) continue;
      u = Math.max(0, Math.min(1, u));
      const door = this.doors.get(thin.slot);
      const openness = door?.openness ?? 0;
      if (door && !door.managed && openness > 0 && u > 1 - openness) continue;
      if (hits && hits.length < limit && !hits.some((hit) => hit.thin === thin)) hits.push({ thin, distance: t, u, openness });
      if (!found || t < nearest) {
        nearest = t;
        found = true;
        this.hit.thin = thin;
        this.hit.distance = t;
        this.hit.u = u;
        this.hit.openness = openness;
      }
    }
    return found ? this.hit : null;
  }

  /**
   * Calls `visit` once for each thin wall of the cells from (x0, y0) to (x1, y1) (world units),
   * stopping when it returns true.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @param {number} widen cells added around
   * @param {(thin: ThinWall) => boolean | void} visit
   */
  #eachThin(x0, y0, x1, y1, widen, visit) {
    const cx0 = Math.max(0, Math.floor(Math.min(x0, x1) / CELL) - widen);
    const cy0 = Math.max(0, Math.floor(Math.min(y0, y1) / CELL) - widen);
    const cx1 = Math.min(this.width - 1, Math.floor(Math.max(x0, x1) / CELL) + widen);
    const cy1 = Math.min(this.height - 1, Math.floor(Math.max(y0, y1) / CELL) + widen);
    // Nested tests (a visitor that tests again) keep their own set instead of the stamps.
    this.depth += 1;
    /** @type {Set<number> | null} */
    const seen = this.depth > 1 ? new Set() : null;
    if (!seen) {
      this.stamp += 1;
      if (this.stamp === 0xffffffff) {
        this.stamps.fill(0);
        this.stamp = 1;
      }
    }
    try {
      for (let cy = cy0; cy <= cy1; cy++) {
        for (let cx = cx0; cx <= cx1; cx++) {
          const cell = cy * this.width + cx;
          if (!this.occupied[cell]) continue;
          for (const slot of /** @type {number[]} */ (this.buckets[cell])) {
            if (seen) {
              if (seen.has(slot)) continue;
              seen.add(slot);
            } else {
              if (this.stamps[slot] === this.stamp) continue;
              this.stamps[slot] = this.stamp;
            }
            if (visit(/** @type {ThinWall} */ (this.thins.get(slot)))) return true;
          }
        }
      }
      return false;
    } finally {
      this.depth -= 1;
    }
  }

  /**
   * Whether a body at a point touches a blocking thin wall; a body may back away from a door
   * it stands in.
   * @param {number} x @param {number} y @param {number} z @param {number} radius
   * @param {{ x: number, y: number }} [from]
   * @param {boolean} [ignoreOperable]
   */
  blocksAt(x, y, z, radius, from, ignoreOperable = false) {
    return this.#eachThin(x, y, x, y, 1, (thin) => {
      if (!this.blocks(thin, ignoreOperable) || z < thin.z || z > thin.z + thin.height) return false;
      const reach = radius + thin.effectiveThickness() / 2;
      const distance = distanceToWall(x, y, thin);
      if (distance >= reach) return false;
      if (from && this.doors.has(thin.slot)) {
        const before = distanceToWall(from.x, from.y, thin);
        if (before < reach && distance > before) return false;
      }
      return true;
    });
  }

  /**
   * Whether a segment crosses a blocking thin wall at a height it covers (with `onHit`, every
   * such wall is reported).
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @param {number} z0 @param {number} [pad] @param {number} [z1]
   * @param {boolean} [ignoreOperable]
   * @param {(thin: ThinWall, along: number) => void} [onHit]
   */
  blocksSegment(x0, y0, x1, y1, z0, pad = 0, z1 = z0, ignoreOperable = false, onHit) {
    let any = false;
    this.#eachThin(x0, y0, x1, y1, 1, (thin) => {
      if (!this.blocks(thin, ignoreOperable)) return false;
      const along = crossing(x0, y0, x1, y1, thin);
      if (along < 0) return false;
      const z = z0 + (z1 - z0) * along;
      if (z + pad < thin.z || z > thin.z + thin.height) return false;
      any = true;
      onHit?.(thin, along);
      return !onHit;
    });
    return any;
  }

  /**
   * Whether a body's step from (x0, y0) to (x1, y1) is stopped by a thin wall: it crosses one,
   * ends too close to one while coming nearer, or (not lenient) runs into its end.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
   * @param {number} z @param {number} bodyHeight
   * @param {boolean} [ignoreOperable] @param {boolean} [lenient]
   */
  bodyStops(x0, y0, x1, y1, z, bodyHeight, ignoreOperable = false, lenient = false) {
    const pad = BODY_RADIUS;
    return this.#eachThin(Math.min(x0, x1) - pad, Math.min(y0, y1) - pad, Math.max(x0, x1) + pad, Math.max(y0, y1) + pad, 1, (thin) => {
      if (!this.blocks(thin, ignoreOperable)) return false;
      const door = this.doors.get(thin.slot);
      if (thin.unk56 === 1 && !door) return false;
      if (thin.z > z + bodyHeight + 16 || thin.z + thin.height < z) return false;
      const wx = thin.x2 - thin.x1;
      const wy = thin.y2 - thin.y1;
      const geometric = Math.hypot(wx, wy);
      if (geometric === 0) return false;
      const ux = wx / geometric;
      const uy = wy / geometric;
      const p = (x0 - thin.x1) * ux + (y0 - thin.y1) * uy;
      const q = (x1 - thin.x1) * ux + (y1 - thin.y1) * uy;
      const e = (x0 - thin.x1) * uy - (y0 - thin.y1) * ux;
      const r = (x1 - thin.x1) * uy - (y1 - thin.y1) * ux;
      const length = lenient ? thin.texlength || geometric : Math.max(thin.texlength, geometric);
      if (!lenient && (q < -1 || q > length + 1)) {
        const [jx, jy] = Math.hypot(x1 - thin.x1, y1 - thin.y1) <= Math.hypot(x1 - thin.x2, y1 - thin.y2) ? [thin.x1, thin.y1] : [thin.x2, thin.y2];
        const endDistance = Math.hypot(x1 - jx, y1 - jy);
        if (endDistance <= CAP_REACH && endDistance < Math.hypot(x0 - jx, y0 - jy)) return true;
      }
      if ((p < -1 && q < -1) || (p > length + 1 && q > length + 1)) return false;
      if (e !== 0 && r !== 0 && e < 0 !== r < 0) return true;
      if (door && isMoving(door)) return false;
      const within = lenient || (q >= -1 && q <= length + 1);
      if (Math.abs(r) < BODY_RADIUS && Math.abs(r) < Math.abs(e) && within) return true;
      return !lenient && e === 0 && r === 0 && p !== q;
    });
  }

  /**
   * Whether a moving door leaf stands within 16 units of a body; moving away from it is free.
   * @param {number} x @param {number} y @param {number} z @param {number} bodyHeight
   * @param {boolean} [ignoreOperable]
   * @param {{ x: number, y: number }} [from]
   */
  movingLeafAt(x, y, z, bodyHeight, ignoreOperable = false, from) {
    return this.#eachThin(x, y, x, y, 1, (thin) => {
      const door = this.doors.get(thin.slot);
      if (!door || !isMoving(door) || !this.blocks(thin, ignoreOperable)) return false;
      if (thin.z > z + bodyHeight + 16 || thin.z + thin.height < z) return false;
      const band = (px, py) => {
        const wx = thin.x2 - thin.x1;
        const wy = thin.y2 - thin.y1;
        const length = Math.hypot(wx, wy) || 1;
        const along = ((px - thin.x1) * wx + (py - thin.y1) * wy) / length;
        const side = Math.abs(((px - thin.x1) * wy - (py - thin.y1) * wx) / length);
        return along >= -1 && along <= length + 1 && side < BODY_RADIUS ? side : -1;
      };
      const side = band(x, y);
      if (side < 0) return false;
      if (from) {
        const before = band(from.x, from.y);
        if (before >= 0 && before <= side) return false;
      }
      return true;
    });
  }

  /**
   * The first operable door a segment crosses at a height it covers.
   * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1 @param {number} z
   */
  operableAcross(x0, y0, x1, y1, z) {
    /** @type {Door | undefined} */
    let first;
    let firstAlong = Infinity;
    this.#eachThin(x0, y0, x1, y1, 1, (thin) => {
      if (!this.operable(thin.slot) || z < thin.z || z > thin.z + thin.height) return false;
      const along = crossing(x0, y0, x1, y1, thin);
      if (along >= 0 && along < firstAlong) {
        first = this.doors.get(thin.slot);
        firstAlong = along;
      }
      return false;
    });
    return first;
  }

  /** @param {number} now */
  snapshot(now) {
    return [...this.doors.values()].map((door) => ({ slot: door.slot, state: door.state, openness: door.openness, elapsed: now - door.changedAt }));
  }

  /**
   * Takes the unmanaged doors' states from another copy's snapshot.
   * @param {{ slot: number, state: DoorState, openness: number, elapsed: number }[]} list
   * @param {number} now
   */
  reconcile(list, now) {
    for (const entry of list) {
      const door = this.doors.get(entry.slot);
      if (!door || door.managed) continue;
      const before = door.state;
      door.state = entry.state;
      door.openness = entry.openness;
      door.changedAt = now - entry.elapsed;
      if (before !== entry.state && (entry.state === 'opening' || entry.state === 'closing')) this.onDoorMoved?.(door, entry.state === 'opening');
    }
  }
}

/**
 * Where a segment properly crosses a wall: the share of the segment (after its start, up to
 * its end), or -1.
 * @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
 * @param {ThinWall} thin
 */
export function crossing(x0, y0, x1, y1, thin) {
  const sx = x1 - x0;
  const sy = y1 - y0;
  const wx = thin.x2 - thin.x1;
  const wy = thin.y2 - thin.y1;
  const denominator = sx * wy - sy * wx;
  if (denominator === 0) return -1;
  const along = ((thin.x1 - x0) * wy - (thin.y1 - y0) * wx) / denominator;
  const u = ((thin.x1 - x0) * sy - (thin.y1 - y0) * sx) / denominator;
  return along > 0 && along <= 1 && u >= 0 && u <= 1 ? along : -1;
}
