import { queryPlace } from './floor-query.js';
import { MOVE } from './movement-constants.js';
import { walkInto } from './stepping-walk.js';

/**
 * The whole-unit place to report for a body (the server works in whole units): one of the
 * four whole points around it whose floor holds the body and which the body can walk to.
 * @typedef {{ x: number, y: number, z: number }} Point
 */

const found = { floor: 0, ceil: 0 };
const NEAR_WALL = 64;

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {import('./walker-step.js').Body & { crouching?: boolean }} body
 * @param {{ x: number, y: number, z: number } | null} lastSent
 * @param {import('./floor-query.js').StepOptions} [opts]
 * @returns {Point | null}
 */
export function quantiseReport(arena, body, lastSent, opts = {}) {
  if (![body.x, body.y, body.z].every(Number.isFinite)) return null;
  const crouching = Boolean(opts.crouching ?? body.crouching);
  const walkOpts = { ...opts, crouching, snapDown: false };
  const rx = Math.round(body.x);
  const ry = Math.round(body.y);
  const rz = Math.round(body.z);
  const sx = body.x >= rx ? 1 : -1;
  const sy = body.y >= ry ? 1 : -1;
  const around = [[rx + sx, ry], [rx, ry + sy], [rx + sx, ry + sy]];
  if (arena.spellWalls?.slideNormal(body.x, body.y, body.z, NEAR_WALL)) {
    const distance = ([x, y]) => Math.hypot(x - body.x, y - body.y);
    around.sort((a, b) => distance(a) - distance(b));
  }
  /** @type {Point[]} */
  const points = [];
  for (const [x, y] of [[rx, ry], ...around]) {
    if (!queryPlace(arena, x, y, rz, crouching, walkOpts, 0, 0, found) || found.floor > rz + MOVE.stepUp) continue;
    points.push({ x, y, z: rz - found.floor <= 1 ? found.floor : rz });
  }
  const place = { x: 0, y: 0, z: 0, crouching };
  /** @param {{ x: number, y: number, z: number }} from @param {Point} to */
  const reaches = (from, to) => {
    place.x = from.x;
    place.y = from.y;
    place.z = from.z;
    place.crouching = crouching;
    return walkInto(arena, place, to.x, to.y, walkOpts);
  };
  for (const point of points) {
    if ((point.x === body.x && point.y === body.y && point.z === body.z) || reaches(body, point)) return point;
  }
  const height = crouching ? MOVE.crouchHeight : MOVE.height;
  const open = points.filter((point) => !arena.doors?.bodyStops(body.x, body.y, point.x, point.y, body.z, height, Boolean(opts.passOperable), Boolean(opts.retailThins)));
  if (open.length === 0) return null;
  if (lastSent) {
    const fromLast = open.find((point) => reaches(lastSent, point));
    if (fromLast) return fromLast;
  }
  const towardsBody = open.find((point) => reaches(point, body));
  if (towardsBody) return towardsBody;
  if (lastSent) {
    const inLine = open.find((point) => point.x === lastSent.x || point.y === lastSent.y);
    if (inLine) return inLine;
  }
  return open[0];
}
