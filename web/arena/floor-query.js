import { emptyCell } from './grid-map.js';
import { MOVE } from './movement-constants.js';
import { finiteOr } from './movement-modifiers.js';

/**
 * Where a body can stand: the floor and ceiling a body of a height finds at a point, probing
 * its centre, its leading edges and the points one radius around it, with the rules of pools.
 *
 * @typedef {object} StepOptions
 * @property {boolean} [retailSteps] no snap-down, no edge probes or neighbour support
 * @property {boolean} [waterStepOut] a body in water measures the step-up from the surface
 * @property {number} [poolEdgeSupport] how far a body in water finds dry ground (at most the radius)
 * @property {boolean} [retailThins] thin walls without their solid ends
 * @property {boolean} [passOperable] operable doors do not stop the body
 * @property {boolean} [crouching]
 * @property {boolean} [autoCrouch] crouch under a low ceiling instead of stopping
 * @property {boolean} [snapDown] follow a floor up to 4 lower at once
 * @property {number} [stepBonus] added to the step-up height
 * @property {number} [radius]
 * @typedef {{ floor: number, ceil: number }} FloorAndCeiling
 */

/** One probed point, reused. */
class Probe {
  floor = 0;
  ceil = 0;
  wet = false;
  /** the water's surface (the cell's floor) */
  surface = 0;
}

const cell = emptyCell();
const probes = [new Probe(), new Probe(), new Probe()];
const around = new Probe();
const walk = new Probe();
const SIDES = [[1, 0], [-1, 0], [0, 1], [0, -1]];

/** @param {StepOptions} opts */
export function radiusOf(opts) {
  const radius = finiteOr(opts.radius, MOVE.radius);
  return radius > 0 ? Math.min(radius, 256) : MOVE.radius;
}

/** @param {StepOptions} opts */
function stepOf(opts) {
  return MOVE.stepUp + Math.max(0, Math.min(256, finiteOr(opts.stepBonus, 0)));
}

/** @param {boolean} crouching */
export function bodyHeight(crouching) {
  return crouching ? MOVE.crouchHeight : MOVE.height;
}

/** @param {boolean} crouching */
export function clearanceOf(crouching) {
  return crouching ? MOVE.crouchClearance : MOVE.clearance;
}

/**
 * Probes one point for a body whose feet are at z; false where no body can be (outside the
 * grid, void, a body wall, a floor beyond the step, a gap under 38).
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} x @param {number} y @param {number} z @param {number} height @param {number} step
 * @param {Probe} out
 */
function probe(arena, x, y, z, height, step, out) {
  const grid = arena.grid;
  const cx = Math.floor(x / 64);
  const cy = Math.floor(y / 64);
  if (!grid.inside(cx, cy) || grid.isVoid(cx, cy) || grid.isBodyWall(cx, cy)) return false;
  const surface = grid.surfaceAtHeight(x, y, z, step, cell);
  const depth = grid.waterDepth(cx, cy);
  out.surface = surface.floorH;
  out.wet = depth > 0;
  out.floor = depth > 0 ? Math.max(surface.floorH - depth, surface.floorH + MOVE.headAboveWater - height) : surface.floorH;
  out.ceil = surface.ceilH;
  return out.ceil - out.floor >= MOVE.smallestGap;
}

/**
 * Whether a dry point may raise a body that stands in water: the walk from its 8-unit slot
 * towards and away from the body, slot middle by slot middle within one radius of the body,
 * meets no drop of more than 4 into water (other than the water of the body's own cell).
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} px @param {number} py the dry point
 * @param {0 | 1} axis 0: along x
 * @param {number} centre the body's coordinate on that axis
 * @param {number} z @param {number} height @param {number} step @param {number} radius
 */
function dryPointHolds(arena, px, py, axis, centre, z, height, step, radius) {
  const bodyCell = axis === 0 ? [Math.floor(centre / 64), Math.floor(py / 64)] : [Math.floor(px / 64), Math.floor(centre / 64)];
  const along = axis === 0 ? px : py;
  const slot = Math.floor(along / 8);
  for (const direction of [-1, 1]) {
    let previous = NaN;
    for (let k = 0; k < 64; k++) {
      const middle = (slot + direction * k) * 8 + 4;
      if (k > 0 && Math.abs(middle - centre) >= radius) break;
      const wx = axis === 0 ? middle : px;
      const wy = axis === 0 ? py : middle;
      if (!probe(arena, wx, wy, z, height, step, walk)) break;
      const ownWater = Math.floor(wx / 64) === bodyCell[0] && Math.floor(wy / 64) === bodyCell[1];
      if (walk.wet && !ownWater && walk.floor < previous - MOVE.snapDown) return false;
      previous = walk.floor;
    }
  }
  return true;
}

/**
 * Fills `out` with the floor and ceiling for a body at (x, y, z) moving by (dx, dy); false
 * when the place cannot hold it.
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} x @param {number} y @param {number} z
 * @param {boolean} crouching
 * @param {StepOptions} opts
 * @param {number} dx @param {number} dy
 * @param {FloorAndCeiling} out
 */
export function queryPlace(arena, x, y, z, crouching, opts, dx, dy, out) {
  const height = bodyHeight(crouching);
  const clearance = clearanceOf(crouching);
  const radius = radiusOf(opts);
  const step = stepOf(opts);
  const centre = probes[0];
  if (!probe(arena, x, y, z, height, step, centre)) return false;
  const pool = centre.wet;
  // With waterStepOut a body in water may step up to a floor one step above the surface.
  const reach = pool && opts.waterStepOut ? Math.max(z, centre.surface) + step : z + step;
  if (centre.floor > reach) return false;
  let edges = 0;
  const axes = [0, 0];
  if (dx !== 0) {
    if (!probe(arena, x + Math.sign(dx) * radius, y, z, height, step, probes[1 + edges]) || probes[1 + edges].floor > reach) return false;
    axes[edges++] = 0;
  }
  if (dy !== 0) {
    if (!probe(arena, x, y + Math.sign(dy) * radius, z, height, step, probes[1 + edges]) || probes[1 + edges].floor > reach) return false;
    axes[edges++] = 1;
  }
  let floor = centre.floor;
  let ceil = centre.ceil;
  for (let i = 1; i <= edges; i++) ceil = Math.min(ceil, probes[i].ceil);
  const poolReach = Math.min(radius, Math.max(0, finiteOr(opts.poolEdgeSupport, MOVE.poolEdgeReach)));
  const dryNear = pool && hasDryGround(arena, x, y, z, height, step, poolReach);
  /** Whether a dry point may raise the body standing in water. */
  const poolAllows = (point, px, py, axis) => {
    if (!pool || point.wet || point.floor <= floor) return true;
    return dryNear && dryPointHolds(arena, px, py, axis, axis === 0 ? x : y, z, height, step, radius);
  };
  for (let i = 1; i <= edges; i++) {
    const edge = probes[i];
    const axis = axes[i - 1];
    const px = axis === 0 ? x + Math.sign(dx) * radius : x;
    const py = axis === 1 ? y + Math.sign(dy) * radius : y;
    if (edge.floor + clearance <= ceil && edge.floor > floor && poolAllows(edge, px, py, axis)) floor = edge.floor;
  }
  if (floor + clearance > ceil) {
    if (edges === 0) return false;
    for (let i = 0; i <= edges; i++) if (probes[i].floor + clearance > probes[i].ceil) return false;
  }
  if (!opts.retailSteps) {
    const distances = pool && poolReach > 0 && poolReach !== radius ? [radius, poolReach] : [radius];
    for (const distance of distances) {
      for (const [sx, sy] of SIDES) {
        const px = x + sx * distance;
        const py = y + sy * distance;
        if (!probe(arena, px, py, z, height, step, around) || around.floor > reach) continue;
        if (around.floor > floor && around.floor + clearance <= ceil && poolAllows(around, px, py, sx !== 0 ? 0 : 1)) floor = around.floor;
        if (around.ceil < ceil && floor + clearance <= around.ceil) ceil = around.ceil;
      }
    }
  }
  out.floor = floor;
  out.ceil = ceil;
  return true;
}

/** Whether dry ground lies within the pool-edge reach in one of the four directions. */
function hasDryGround(arena, x, y, z, height, step, reach) {
  if (reach <= 0) return false;
  for (const [sx, sy] of SIDES) {
    if (probe(arena, x + sx * reach, y + sy * reach, z, height, step, walk) && !walk.wet) return true;
  }
  return false;
}

/**
 * The floor and ceiling for a body at (x, y, z) moving by (dx, dy), or null where it cannot be.
 * @param {import('./arena-world.js').Arena} arena
 * @param {number} x @param {number} y @param {number} z
 * @param {StepOptions} [opts]
 * @param {number} [dx] @param {number} [dy]
 * @returns {FloorAndCeiling | null}
 */
export function floorAndCeilingAt(arena, x, y, z, opts = {}, dx = 0, dy = 0) {
  const out = { floor: 0, ceil: 0 };
  return queryPlace(arena, x, y, z, Boolean(opts.crouching), opts, dx, dy, out) ? out : null;
}

/** The floor under a body at (x, y, z), or null. */
export function floorAt(arena, x, y, z, opts = {}) {
  return floorAndCeilingAt(arena, x, y, z, opts)?.floor ?? null;
}

/**
 * How much water slows a body: 1 on dry ground or above the surface, 1 − depth / 60 in water
 * (0 from 60 deep).
 * @param {import('./arena-world.js').Arena} arena
 * @param {{ x: number, y: number, z: number }} body
 */
export function waterSlowness(arena, body) {
  const depth = arena.grid.waterDepthAt(body.x, body.y);
  if (depth === 0) return 1;
  if (body.z >= arena.grid.surfaceAt(body.x, body.y, cell).floorH) return 1;
  return Math.max(0, 1 - depth / MOVE.waterStops);
}

/**
 * Whether a body has the headroom to stand up (64 above its floor).
 * @param {import('./arena-world.js').Arena} arena
 * @param {{ x: number, y: number, z: number }} body
 * @param {StepOptions} [opts]
 */
export function roomToStand(arena, body, opts = {}) {
  const out = { floor: 0, ceil: 0 };
  if (!queryPlace(arena, body.x, body.y, body.z, true, opts, 0, 0, out)) return false;
  return out.ceil - out.floor >= MOVE.roomToStand;
}
