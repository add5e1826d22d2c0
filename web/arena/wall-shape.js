import { directionVector } from './facing.js';
import { emptyCell } from './grid-map.js';
import { CELL } from './grid-constants.js';
import { MOVE } from './movement-constants.js';

/**
 * How a spell wall meets the arena it stands in: it is cut back where it would pass through a
 * plain thin wall (and at the grid's edge), and a solid wall's ends are sealed against the
 * thin walls and ledges beside them so that no body squeezes past.
 *
 * @typedef {import('./spell-wall-set.js').SpellWall} SpellWall
 * @typedef {import('./spell-wall-set.js').Seal} Seal
 */

const KIND_DOOR = 1;
const KIND_LADDER = 6;
/** No wall is longer or thicker than this, whatever its spell says. */
export const MOST_WALL_LENGTH = 2048;
const SEAL_REACH = 2 * MOVE.radius;
const SEAL_STEP = 2;
const SEAL_HALVINGS = 6;
const SEAL_ANGLES = [-60, -45, -30, -15, 0, 15, 30, 45, 60];
const surface = emptyCell();

let nearestAlong = Infinity;
/** @param {import('./misc-dat.js').ThinWall} thin @param {number} along */
function notePlain(thin, along) {
  if (thin.kind === KIND_DOOR || thin.kind === KIND_LADDER || thin.effectiveThickness() <= 0) return;
  if (along < nearestAlong) nearestAlong = along;
}

/** @param {import('./misc-dat.js').ThinWall} thin @param {number} along */
function noteAny(thin, along) {
  if (along < nearestAlong) nearestAlong = along;
}

/**
 * How far a ray from a point along a unit direction goes, up to `most`, and stays inside the
 * grid (0 from a point outside it).
 * @param {import('./grid-map.js').GridMap} grid
 */
export function reachInGrid(grid, x, y, dx, dy, most) {
  const width = grid.width * CELL;
  const height = grid.height * CELL;
  if (!(x >= 0 && y >= 0 && x < width && y < height)) return 0;
  let edge = Infinity;
  if (dx > 0) edge = Math.min(edge, (width - x) / dx);
  else if (dx < 0) edge = Math.min(edge, -x / dx);
  if (dy > 0) edge = Math.min(edge, (height - y) / dy);
  else if (dy < 0) edge = Math.min(edge, -y / dy);
  return Math.min(most, Math.max(0, edge - 0.001));
}

/**
 * How far a probe walks from a point along a unit direction, up to `most`, before a plain thin
 * wall with thickness (not a door) stops it or it reaches the grid's edge.
 * @param {import('./arena-world.js').Arena} arena
 */
function freeWalk(arena, x, y, z, dx, dy, most) {
  let free = reachInGrid(arena.grid, x, y, dx, dy, most);
  if (free < most) free = Math.floor(free);
  if (arena.doors && free > 0) {
    nearestAlong = Infinity;
    arena.doors.blocksSegment(x, y, x + dx * free, y + dy * free, z, 0, z, false, notePlain);
    if (nearestAlong !== Infinity) free = Math.max(0, Math.floor(nearestAlong * free) - 1);
  }
  return free;
}

/**
 * The wall cut back to the span that passes no plain thin wall, probed from its middle along
 * its length (at the middle and, for a thick wall, at both faces) and across its thickness;
 * an uncut wall comes back as it was.
 * @param {import('./arena-world.js').Arena} arena
 * @param {SpellWall} wall
 * @returns {SpellWall}
 */
export function trimWall(arena, wall) {
  const length = Math.max(0, Math.min(MOST_WALL_LENGTH, wall.length));
  const thick = Math.max(0, Math.min(MOST_WALL_LENGTH, wall.thick));
  const f = directionVector(wall.direction, 0);
  const ux = f.y;
  const uy = -f.x;
  const halfL = length / 2;
  const halfT = thick / 2;
  const z = wall.z + Math.max(1, Math.min(wall.maxHeight, 64) / 2);
  let plus = halfL;
  let minus = halfL;
  for (const v of thick > 0 ? [-halfT, 0, halfT] : [0]) {
    const px = wall.x + f.x * v;
    const py = wall.y + f.y * v;
    plus = Math.min(plus, freeWalk(arena, px, py, z, ux, uy, halfL));
    minus = Math.min(minus, freeWalk(arena, px, py, z, -ux, -uy, halfL));
  }
  let ahead = halfT;
  let behind = halfT;
  if (thick > 0) {
    ahead = freeWalk(arena, wall.x, wall.y, z, f.x, f.y, halfT);
    behind = freeWalk(arena, wall.x, wall.y, z, -f.x, -f.y, halfT);
  }
  if (plus === halfL && minus === halfL && ahead === halfT && behind === halfT) {
    return length === wall.length && thick === wall.thick ? wall : { ...wall, length, thick };
  }
  const shiftU = (plus - minus) / 2;
  const shiftV = thick > 0 ? (ahead - behind) / 2 : 0;
  const x = wall.x + ux * shiftU + f.x * shiftV;
  const y = wall.y + uy * shiftU + f.y * shiftV;
  const cut = {
    x, y, length: plus + minus, thick: thick > 0 ? ahead + behind : 0,
    u0: length > 0 ? (halfL - minus) / length : 0, u1: length > 0 ? (halfL + plus) / length : 1,
    v0: thick > 0 ? (halfT - behind) / thick : 0, v1: thick > 0 ? (halfT + ahead) / thick : 1,
  };
  return { ...wall, x, y, length: cut.length, thick: cut.thick, cut };
}

/**
 * Whether a crouching body could stand at a point at a height: inside the grid, not void nor
 * a body wall, a floor it can step to and room for its height.
 * @param {import('./arena-world.js').Arena} arena
 */
export function holdsCrouching(arena, x, y, z) {
  const grid = arena.grid;
  const cx = Math.floor(x / CELL);
  const cy = Math.floor(y / CELL);
  if (!grid.inside(cx, cy) || grid.isVoid(cx, cy) || grid.isBodyWall(cx, cy)) return false;
  const here = grid.surfaceAtHeight(x, y, z, MOVE.stepUp, surface);
  if (here.floorH > z + MOVE.stepUp || here.ceilH - here.floorH < MOVE.smallestGap) return false;
  return here.ceilH - Math.max(z, here.floorH) >= MOVE.crouchClearance;
}

/**
 * What a seal ray meets first within 56: the distance and whether it was a thin wall, or none.
 * @param {import('./arena-world.js').Arena} arena
 */
function sealRay(arena, x, y, z, height, dx, dy) {
  const blockedAt = (from, to) => {
    const ax = x + dx * from;
    const ay = y + dy * from;
    const bx = x + dx * to;
    const by = y + dy * to;
    if (arena.doors) {
      nearestAlong = Infinity;
      arena.doors.blocksSegment(ax, ay, bx, by, z, height, z, false, noteAny);
      if (nearestAlong !== Infinity) return 'thin';
    }
    return holdsCrouching(arena, bx, by, z) ? null : 'ground';
  };
  for (let s = SEAL_STEP; s <= SEAL_REACH; s += SEAL_STEP) {
    const kind = blockedAt(s - SEAL_STEP, s);
    if (!kind) continue;
    let low = s - SEAL_STEP;
    let high = s;
    for (let i = 0; i < SEAL_HALVINGS; i++) {
      const middle = (low + high) / 2;
      if (blockedAt(s - SEAL_STEP, middle) === kind) high = middle;
      else low = middle;
    }
    return { distance: high, kind };
  }
  return null;
}

/**
 * The seals of a solid wall: at each end (a thick wall's at three points across it) where a
 * crouching body could stand, the shortest of the rays fanned out from -60 to +60 degrees that
 * meets a thin wall or the end of the ground becomes a segment from 2 inside the end to what it
 * met (4 further for ground).
 * @param {import('./arena-world.js').Arena} arena
 * @param {SpellWall} wall
 * @returns {Seal[]}
 */
export function sealWall(arena, wall) {
  if (wall.cv !== 0) return [];
  const f = directionVector(wall.direction, 0);
  const ux = f.y;
  const uy = -f.x;
  const halfL = Math.max(0, wall.length) / 2;
  const halfT = Math.max(0, wall.thick) / 2;
  const height = Math.max(1, Math.min(wall.maxHeight, MOVE.height));
  /** @type {Seal[]} */
  const seals = [];
  for (const side of [1, -1]) {
    const ox = ux * side;
    const oy = uy * side;
    /** @type {Seal | null} */
    let best = null;
    let bestLength = Infinity;
    for (const v of wall.thick > 0 ? [-halfT, 0, halfT] : [0]) {
      const px = wall.x + ox * halfL + f.x * v;
      const py = wall.y + oy * halfL + f.y * v;
      if (!holdsCrouching(arena, px, py, wall.z)) continue;
      for (const degrees of SEAL_ANGLES) {
        const angle = (degrees * Math.PI) / 180;
        const dx = ox * Math.cos(angle) - oy * Math.sin(angle);
        const dy = ox * Math.sin(angle) + oy * Math.cos(angle);
        const met = sealRay(arena, px, py, wall.z, height, dx, dy);
        if (!met || met.distance >= bestLength) continue;
        bestLength = met.distance;
        const reach = met.distance + (met.kind === 'ground' ? 4 : 0);
        best = { x1: px - ox * 2, y1: py - oy * 2, x2: px + dx * reach, y2: py + dy * reach };
      }
    }
    if (best) seals.push(best);
  }
  return seals;
}
