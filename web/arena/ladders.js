import { crossing, distanceToWall } from './door-set.js';
import { queryPlace } from './floor-query.js';
import { LADDER_KIND, MOVE } from './movement-constants.js';
import { finiteOr } from './movement-modifiers.js';

/**
 * Climbing the ladders among the thin walls (kind 6): grabbing one that the body faces, and
 * a frame on it.
 * @typedef {import('./walker-step.js').Body} Body
 * @typedef {import('./misc-dat.js').ThinWall} ThinWall
 */

const GRAB_RAY = 28;
const HOLD_RAY = 64;
const USE_LEAVE = { forward: MOVE.runSpeed, vz: 75 };
const CLIMB_SPEED = 100;
const CLIMB_KEEP = 37;
const CLIMB_DECAY = 150;
const KEY_LEAVE_VZ = 55;
const found = { floor: 0, ceil: 0 };

/**
 * The ladder a body grabs when facing it: a 28-unit ray at head height crosses it within its
 * height ± 16, and the body's centre is close to it.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {number} yaw
 * @returns {number | null} the ladder's slot
 */
export function ladderGrab(arena, body, yaw) {
  const doors = arena.doors;
  if (!doors || !Number.isFinite(yaw)) return null;
  const head = body.z + MOVE.height;
  const ex = body.x + Math.cos(yaw) * GRAB_RAY;
  const ey = body.y + Math.sin(yaw) * GRAB_RAY;
  const cx = Math.floor(body.x / 64);
  const cy = Math.floor(body.y / 64);
  for (let y = cy - 1; y <= cy + 1; y++) {
    for (let x = cx - 1; x <= cx + 1; x++) {
      for (const slot of doors.inCell(x, y)) {
        const thin = doors.thins.get(slot);
        if (!thin || thin.kind !== LADDER_KIND) continue;
        if (head < thin.z - 16 || head > thin.z + thin.height + 16) continue;
        if (crossing(body.x, body.y, ex, ey, thin) < 0) continue;
        if (distanceToWall(body.x, body.y, thin) <= MOVE.radius + thin.thickness / 2 + 2) return slot;
      }
    }
  }
  return null;
}

/**
 * A frame on a ladder: use lets go; forward or back away from it lets go; up and down climb;
 * the feet stay on the ladder, above the floor and under the ceiling.
 * @param {import('./arena-world.js').Arena} arena
 * @param {Body} body
 * @param {number} dt
 * @param {{ up?: boolean, down?: boolean, forward?: boolean, back?: boolean, use?: boolean }} keys
 * @param {number} yaw
 * @returns {{ body: Body, left: { forward: number } | null }}
 */
export function ladderStep(arena, body, dt, keys, yaw) {
  const thin = body.ladder === null ? undefined : arena.doors?.thins.get(body.ladder);
  const facing = finiteOr(yaw, 0);
  const leave = (forward, vz) => ({ body: { ...body, ladder: null, vz, grounded: false, air: false }, left: { forward } });
  if (!thin) return leave(0, 0);
  if (keys.use) return leave(USE_LEAVE.forward, USE_LEAVE.vz);
  for (const [held, sign] of [[keys.forward, 1], [keys.back, -1]]) {
    if (!held) continue;
    const ex = body.x + Math.cos(facing) * HOLD_RAY * sign;
    const ey = body.y + Math.sin(facing) * HOLD_RAY * sign;
    if (crossing(body.x, body.y, ex, ey, thin) < 0) return leave(sign * MOVE.runSpeed, KEY_LEAVE_VZ);
  }
  const seconds = Math.max(0, finiteOr(dt, 0));
  let vz = finiteOr(body.vz, 0);
  if (keys.up && !keys.down) {
    if (vz < CLIMB_KEEP) vz = CLIMB_SPEED;
  } else if (keys.down && !keys.up) {
    if (vz > -CLIMB_KEEP) vz = -CLIMB_SPEED;
  } else {
    vz = vz > 0 ? Math.max(0, vz - CLIMB_DECAY * seconds) : Math.min(0, vz + CLIMB_DECAY * seconds);
  }
  let z = body.z + vz * seconds;
  const low = thin.z;
  const high = Math.max(low, thin.z + thin.height - MOVE.height);
  const clamp = (value, min, max) => Math.max(min, Math.min(max, value));
  let kept = clamp(z, low, high);
  if (queryPlace(arena, body.x, body.y, body.z, false, {}, 0, 0, found)) {
    kept = Math.max(kept, found.floor);
    kept = Math.min(kept, Math.max(found.floor, found.ceil - MOVE.clearance));
  }
  if (kept !== z) vz = 0;
  z = kept;
  return { body: { ...body, z, vz, grounded: false, air: false, peak: z }, left: null };
}
