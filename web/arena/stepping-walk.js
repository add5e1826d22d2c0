import { bodyHeight, clearanceOf, queryPlace } from './floor-query.js';
import { MOVE } from './movement-constants.js';

/**
 * A body's walk from a place towards a point in increments of at most 6 units, climbing steps,
 * following small drops and stopping at whatever holds it back.
 * @typedef {{ x: number, y: number, z: number, crouching: boolean }} Place
 */

const found = { floor: 0, ceil: 0 };

/**
 * @param {import('./arena-world.js').Arena} arena
 * @param {{ x: number, y: number, z: number, crouching?: boolean }} from
 * @param {number} toX @param {number} toY
 * @param {import('./floor-query.js').StepOptions} [opts]
 * @returns {{ place: Place, complete: boolean }}
 */
export function steppingWalk(arena, from, toX, toY, opts = {}) {
  const place = { x: from.x, y: from.y, z: from.z, crouching: Boolean(from.crouching ?? opts.crouching) };
  return { place, complete: walkInto(arena, place, toX, toY, opts) };
}

/**
 * As `steppingWalk`, moving `place` itself; answers whether it reached the point.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Place} place
 * @param {number} toX @param {number} toY
 * @param {import('./floor-query.js').StepOptions} opts
 */
export function walkInto(arena, place, toX, toY, opts) {
  const startX = place.x;
  const startY = place.y;
  const distance = Math.hypot(toX - startX, toY - startY);
  if (!Number.isFinite(distance)) return false;
  const increments = Math.max(1, Math.ceil(distance / MOVE.walkIncrement));
  const doors = arena.doors;
  const walls = arena.spellWalls;
  const snap = Boolean(opts.snapDown) && !opts.retailSteps;
  for (let i = 1; i <= increments; i++) {
    const x = i === increments ? toX : startX + ((toX - startX) * i) / increments;
    const y = i === increments ? toY : startY + ((toY - startY) * i) / increments;
    let crouching = place.crouching;
    let ok = queryPlace(arena, x, y, place.z, crouching, opts, x - place.x, y - place.y, found);
    if (!ok && opts.autoCrouch && !crouching) {
      crouching = true;
      ok = queryPlace(arena, x, y, place.z, true, opts, x - place.x, y - place.y, found);
    }
    if (!ok) return false;
    const height = bodyHeight(crouching);
    if (doors) {
      if (doors.bodyStops(place.x, place.y, x, y, place.z, height, Boolean(opts.passOperable), Boolean(opts.retailThins))) return false;
      if (doors.movingLeafAt(x, y, place.z, height, Boolean(opts.passOperable), place)) return false;
    }
    if (walls?.blocks(place.x, place.y, x, y, place.z, height)) return false;
    let z = place.z;
    if (found.floor > z || (snap && z - found.floor <= MOVE.snapDown)) z = found.floor;
    if (z + clearanceOf(crouching) > found.ceil) {
      if (opts.autoCrouch && !crouching) crouching = true;
      if (z + clearanceOf(crouching) > found.ceil) z = Math.max(found.floor, found.ceil - clearanceOf(crouching));
    }
    place.x = x;
    place.y = y;
    place.z = z;
    place.crouching = crouching;
  }
  return true;
}
