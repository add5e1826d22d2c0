import { lineOfSight } from './spell-sight.js';

/**
 * Homing spells and leading a moving target: the point a flight aims at (the target's middle
 * ahead by its ground velocity), the turn towards it, and the smoothed ground velocity of a
 * drawn body.
 *
 * @typedef {{ x: number, y: number, z: number, height: number, vx?: number, vy?: number }} MovingBody
 * @typedef {{ x: number, y: number, vx: number, vy: number }} GroundVelocity
 */

const DEGREES = 180 / Math.PI;
/** A ground speed above this counts as this for leading, and a jump faster than it as a teleport. */
export const GROUND_SPEED_CAP = 400;
export const HOMING_STEP_S = 0.033;

/**
 * The point to aim at: the target's middle moved by its ground velocity (at most 400 units a
 * second) for the time the flight needs to get there.
 * @param {MovingBody} target
 * @param {{ x: number, y: number, z: number }} flight
 * @param {number} speed
 */
export function leadPoint(target, flight, speed) {
  const mx = target.x;
  const my = target.y;
  const mz = target.z + target.height / 2;
  let vx = Number.isFinite(target.vx) ? /** @type {number} */ (target.vx) : 0;
  let vy = Number.isFinite(target.vy) ? /** @type {number} */ (target.vy) : 0;
  const ground = Math.hypot(vx, vy);
  if (ground > GROUND_SPEED_CAP) {
    vx *= GROUND_SPEED_CAP / ground;
    vy *= GROUND_SPEED_CAP / ground;
  }
  const distance = Math.hypot(mx - flight.x, my - flight.y, mz - flight.z);
  const time = speed > 0 ? distance / speed : 0;
  return { x: mx + vx * time, y: my + vy * time, z: mz };
}

/**
 * Turns a flight's velocity towards a point by at most `turnDegS` × dt degrees, keeping its
 * speed, when the point is at least 1 away, off the flight's line but inside the cone, and
 * in sight.
 * @param {import('./arena-world.js').Arena} arena
 * @param {import('./spell-flight.js').Flight} flight
 * @param {{ x: number, y: number, z: number }} target
 * @param {number} dt seconds
 * @param {{ coneDeg: number, turnDegS: number }} homing
 */
export function homingTurn(arena, flight, target, dt, { coneDeg, turnDegS }) {
  const dx = target.x - flight.x;
  const dy = target.y - flight.y;
  const dz = target.z - flight.z;
  const distance = Math.hypot(dx, dy, dz);
  const speed = Math.hypot(flight.vx, flight.vy, flight.vz);
  if (!(distance >= 1) || !(speed > 0)) return false;
  const cos = (flight.vx * dx + flight.vy * dy + flight.vz * dz) / (speed * distance);
  const angle = Math.acos(Math.max(-1, Math.min(1, cos))) * DEGREES;
  if (!(angle > 0) || angle > coneDeg) return false;
  if (!lineOfSight(arena, flight, target, true, 'solid')) return false;
  const turn = Math.min(angle, Math.max(0, turnDegS) * dt);
  if (!(turn > 0)) return false;
  // Rotate the velocity in the plane it spans with the target direction.
  const ux = flight.vx / speed;
  const uy = flight.vy / speed;
  const uz = flight.vz / speed;
  let px = dx / distance - cos * ux;
  let py = dy / distance - cos * uy;
  let pz = dz / distance - cos * uz;
  const perpendicular = Math.hypot(px, py, pz);
  if (perpendicular === 0) return false;
  px /= perpendicular;
  py /= perpendicular;
  pz /= perpendicular;
  const radians = turn / DEGREES;
  flight.vx = (ux * Math.cos(radians) + px * Math.sin(radians)) * speed;
  flight.vy = (uy * Math.cos(radians) + py * Math.sin(radians)) * speed;
  flight.vz = (uz * Math.cos(radians) + pz * Math.sin(radians)) * speed;
  return true;
}

/**
 * Smooths a drawn body's ground velocity for one frame: new = old + (measured − old) × min(1,
 * seconds / 0.1); a move faster than 400 units a second (over at least 0.05 s) is a jump and
 * resets it to 0.
 * @param {GroundVelocity} state the last place and velocity, changed in place
 * @param {number} x @param {number} y the place now
 * @param {number} seconds
 */
export function smoothGroundVelocity(state, x, y, seconds) {
  if (!(seconds > 0)) return state;
  const moved = Math.hypot(x - state.x, y - state.y);
  if (moved > GROUND_SPEED_CAP * Math.max(seconds, 0.05)) {
    state.vx = 0;
    state.vy = 0;
  } else {
    const weight = Math.min(1, seconds / 0.1);
    state.vx += ((x - state.x) / seconds - state.vx) * weight;
    state.vy += ((y - state.y) / seconds - state.vy) * weight;
  }
  state.x = x;
  state.y = y;
  return state;
}
