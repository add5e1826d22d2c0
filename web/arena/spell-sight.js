import { emptyCell } from './grid-map.js';
import { CELL } from './grid-constants.js';

/**
 * What stands in a spell's way in the arena itself: the class of a point (outside, in a wall,
 * below a floor, above a ceiling), the thin walls and doors with thickness that a segment
 * crosses, and the line of sight between two points.
 *
 * @typedef {'outside' | 'wall' | 'floor' | 'ceiling'} PointClass
 * @typedef {'solid' | 'opaque' | 'all' | 'none'} WallMode which spell walls block the sight
 * @typedef {{ x: number, y: number, z: number }} Point
 */

const KIND_LADDER = 6;
const SIGHT_STEP = 4;
const surface = emptyCell();
const stats = { calls: 0, samples: 0 };

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} x @param {number} y @param {number} z
 * @returns {PointClass | null}
 */
export function pointClass(arena, x, y, z) {
  const grid = arena.grid;
  const cx = Math.floor(x / CELL);
  const cy = Math.floor(y / CELL);
  if (!grid.inside(cx, cy) || grid.isVoid(cx, cy)) return 'outside';
  if (grid.openAt(x, y, z)) return null;
  const here = grid.surfaceAtHeight(x, y, z, 0, surface);
  if (here.floorH >= here.ceilH) return 'wall';
  if (z < here.floorH) return 'floor';
  if (z >= here.ceilH) return 'ceiling';
  return null;
}

let nearest = -1;
let countDoors = false;
/** @param {import('./misc-dat.js').ThinWall} thin @param {number} along */
function noteThin(thin, along) {
  if (thin.kind === KIND_LADDER || thin.effectiveThickness() <= 0) return;
  if (thin.kind === 1 && !countDoors) return;
  if (nearest < 0 || along < nearest) nearest = along;
}

/**
 * Whether any thin wall is bucketed in the cells around a short segment (a long one is
 * always looked at).
 * @param {import('./door-set.js').DoorSet} doors
 */
function thinsNear(doors, x0, y0, x1, y1) {
  const cx0 = Math.max(0, Math.floor(Math.min(x0, x1) / CELL) - 1);
  const cy0 = Math.max(0, Math.floor(Math.min(y0, y1) / CELL) - 1);
  const cx1 = Math.min(doors.width - 1, Math.floor(Math.max(x0, x1) / CELL) + 1);
  const cy1 = Math.min(doors.height - 1, Math.floor(Math.max(y0, y1) / CELL) + 1);
  if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 16) return true;
  for (let cy = cy0; cy <= cy1; cy++) for (let cx = cx0; cx <= cx1; cx++) if (doors.occupied[cy * doors.width + cx]) return true;
  return false;
}

/**
 * The share of a segment at which it first crosses a door or thin wall with thickness that
 * stands in the way (an open door does not), or -1. Doors count only when `thinDoorsSolid`.
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} x0 @param {number} y0 @param {number} z0
 * @param {number} x1 @param {number} y1 @param {number} z1
 * @param {boolean} thinDoorsSolid
 */
export function thinCrossing(arena, x0, y0, z0, x1, y1, z1, thinDoorsSolid) {
  const doors = arena.doors;
  if (!doors || (x0 === x1 && y0 === y1) || !thinsNear(doors, x0, y0, x1, y1)) return -1;
  nearest = -1;
  countDoors = thinDoorsSolid;
  doors.blocksSegment(x0, y0, x1, y1, z0, 0, z1, false, noteThin);
  return nearest;
}

/**
 * Whether B is in sight from A: spell walls of the mode first, then samples every 4 units
 * (runs inside one cell that is open where the segment enters and leaves it are passed at
 * once), then the doors and thin walls with thickness.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Point} from @param {Point} to
 * @param {boolean} [thinDoorsSolid]
 * @param {WallMode} [mode]
 */
export function lineOfSight(arena, from, to, thinDoorsSolid = true, mode = 'solid') {
  const { x: ax, y: ay, z: az } = from;
  const { x: bx, y: by, z: bz } = to;
  if (![ax, ay, az, bx, by, bz].every(Number.isFinite)) return false;
  stats.calls += 1;
  const walls = arena.spellWalls;
  if (mode !== 'none' && walls && typeof walls.across === 'function' && walls.across(ax, ay, az, bx, by, bz, mode)) return false;
  const grid = arena.grid;
  const length = Math.hypot(bx - ax, by - ay, bz - az);
  const m = Math.max(1, Math.ceil(Math.min(length, 1e6) / SIGHT_STEP));
  const dx = bx - ax;
  const dy = by - ay;
  const dz = bz - az;
  for (let i = 0; i <= m; i++) {
    const t = i / m;
    const x = ax + dx * t;
    const y = ay + dy * t;
    const z = az + dz * t;
    const cx = Math.floor(x / CELL);
    const cy = Math.floor(y / CELL);
    if (grid.inside(cx, cy) && !grid.isVoid(cx, cy)) {
      const exit = cellExit(ax, ay, dx, dy, cx, cy, t);
      const entry = cellEntry(ax, ay, dx, dy, cx, cy, t);
      if (grid.openAt(ax + dx * entry, ay + dy * entry, az + dz * entry) && grid.openAt(ax + dx * exit, ay + dy * exit, az + dz * exit)) {
        i = Math.max(i, Math.floor(exit * m));
        continue;
      }
    }
    stats.samples += 1;
    if (pointClass(arena, x, y, z) !== null) return false;
  }
  return thinCrossing(arena, ax, ay, az, bx, by, bz, thinDoorsSolid) < 0;
}

/** Where the segment from t leaves the cell (cx, cy), as a share (at most 1). */
function cellExit(ax, ay, dx, dy, cx, cy, t) {
  let exit = 1;
  if (dx > 0) exit = Math.min(exit, ((cx + 1) * CELL - ax) / dx);
  else if (dx < 0) exit = Math.min(exit, (cx * CELL - ax) / dx);
  if (dy > 0) exit = Math.min(exit, ((cy + 1) * CELL - ay) / dy);
  else if (dy < 0) exit = Math.min(exit, (cy * CELL - ay) / dy);
  return Math.max(t, exit - 1e-9);
}

/** Where the segment entered the cell (cx, cy), as a share (at least 0). */
function cellEntry(ax, ay, dx, dy, cx, cy, t) {
  let entry = 0;
  if (dx > 0) entry = Math.max(entry, (cx * CELL - ax) / dx);
  else if (dx < 0) entry = Math.max(entry, ((cx + 1) * CELL - ax) / dx);
  if (dy > 0) entry = Math.max(entry, (cy * CELL - ay) / dy);
  else if (dy < 0) entry = Math.max(entry, ((cy + 1) * CELL - ay) / dy);
  return Math.min(t, entry);
}

/** Calls and classified samples since the last reset (the benchmark reads them). */
export function sightStats() {
  return { calls: stats.calls, samples: stats.samples };
}

export function resetSightStats() {
  stats.calls = 0;
  stats.samples = 0;
}
