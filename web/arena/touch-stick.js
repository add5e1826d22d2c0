/**
 * The touch controls' movement stick, look aim and edge pan: pure rules over pixel deltas and
 * milliseconds handed in.
 * @typedef {{ forward: boolean, back: boolean, left: boolean, right: boolean, fast: boolean }} StickHold
 * @typedef {{ friction: number, lastAt: number | null }} AimMemory
 * @typedef {{ enemyUnder: boolean, assist: boolean, accel: number, sensX: number, sensY: number, fromButton: boolean }} AimContext
 */

const DIAGONAL = Math.sin(Math.PI / 8);
const DEAD_SHARE = 0.2;
const FAST_SHARE = 1.35;

/**
 * Which directions a thumb moved by (dx, dy) pixels from the stick's base holds.
 * @param {number} dx
 * @param {number} dy
 * @param {number} radius the stick's radius in pixels
 * @param {boolean} runToggle with the RUN toggle, a far push never runs by itself
 * @returns {StickHold}
 */
export function touchStick(dx, dy, radius, runToggle) {
  const d = Math.hypot(dx, dy);
  if (!(d >= DEAD_SHARE * radius) || d === 0) return { forward: false, back: false, left: false, right: false, fast: false };
  return {
    forward: -dy / d > DIAGONAL,
    back: dy / d > DIAGONAL,
    left: dx / d < -DIAGONAL,
    right: dx / d > DIAGONAL,
    fast: !runToggle && d > FAST_SHARE * radius,
  };
}

const LOW_FRICTION = 0.6;
const TAU_DOWN_MS = 60;
const TAU_UP_MS = 140;
const BASE_SPEED = 0.0025 * 1.3;
const BUTTON_DRAG = 1.8;

/** @param {number} value @param {number} low @param {number} high */
const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

/** @returns {AimMemory} */
export const freshAim = () => ({ friction: 1, lastAt: null });

/**
 * One aim step by a drag of (dx, dy) pixels: friction eases towards 0.6 while an enemy is under
 * the crosshair without aim assist, fast drags accelerate, and assist halves the turn.
 * @param {AimMemory} memory changed in place
 * @param {number} dx
 * @param {number} dy
 * @param {number} now milliseconds
 * @param {AimContext} context
 * @returns {{ yaw: number, pitch: number }}
 */
export function touchAim(memory, dx, dy, now, context) {
  if (!Number.isFinite(dx) || !Number.isFinite(dy)) return { yaw: 0, pitch: 0 };
  const since = memory.lastAt === null ? 16 : now - memory.lastAt;
  memory.lastAt = now;
  const step = clamp(Number.isFinite(since) ? since : 16, 1, 100);
  const assist = context.assist && context.enemyUnder;
  const target = context.enemyUnder && !context.assist ? LOW_FRICTION : 1;
  const tau = target < memory.friction ? TAU_DOWN_MS : TAU_UP_MS;
  const eased = clamp(Number.isFinite(since) ? since : 0, 0, 250);
  memory.friction = clamp(memory.friction + (target - memory.friction) * (1 - Math.exp(-eased / tau)), LOW_FRICTION, 1);
  const speed = Math.hypot(dx, dy) / step;
  const accel = clamp(Number.isFinite(context.accel) ? context.accel : 0, 0, 1);
  const acceleration = 1 + accel * (Math.min(2.2, 0.7 + 0.6 * speed) - 1);
  const factor = clamp(memory.friction * acceleration, 0, 3) * (assist ? 0.5 : 1) * (context.fromButton ? BUTTON_DRAG : 1);
  const turn = BASE_SPEED * factor;
  return { yaw: (dx * turn * context.sensX) || 0, pitch: (-dy * turn * context.sensY) || 0 };
}

const EDGE_BAND = 56;
const AIM_SLOP = 11;
const PAN_SPEED = 2.4;

/**
 * The turn while an aiming finger is held near the screen's edge.
 * @param {{ x: number, y: number, x0: number, y0: number }} finger now and at the press
 * @param {number} width
 * @param {number} height
 * @param {number} seconds the frame's length, at most 0.1 counts
 * @param {number} sensX
 * @param {number} sensY
 * @returns {{ yaw: number, pitch: number }}
 */
export function edgePan({ x, y, x0, y0 }, width, height, seconds, sensX, sensY) {
  const push = (/** @type {number} */ at, /** @type {number} */ from, /** @type {number} */ size) => {
    const wall = Math.max(size - EDGE_BAND, from + AIM_SLOP);
    return at > wall ? Math.min(1, (at - wall) / Math.max(8, size - wall)) : 0;
  };
  const right = push(x, x0, width);
  const left = push(width - x, width - x0, width);
  const bottom = push(y, y0, height);
  const top = push(height - y, height - y0, height);
  const t = clamp(Number.isFinite(seconds) ? seconds : 0, 0, 0.1);
  return { yaw: (right - left) * PAN_SPEED * t * sensX, pitch: (top - bottom) * PAN_SPEED * 0.6 * t * sensY };
}

/**
 * The pseudo codes held by touch this frame: the held ones without run, with run when the RUN
 * toggle is on and the stick moves (or, without the toggle, the stick is pushed far), never
 * while casting.
 * @param {Iterable<string>} held
 * @param {{ runToggle: boolean, runOn: boolean, moving: boolean, fast: boolean }} stick
 * @returns {Set<string>}
 */
export function touchHeldCodes(held, { runToggle, runOn, moving, fast }) {
  const codes = new Set(held);
  codes.delete(TOUCH_CODES.run);
  const run = runToggle ? runOn && moving : fast;
  if (run && !codes.has(TOUCH_CODES.cast)) codes.add(TOUCH_CODES.run);
  return codes;
}

/** The pseudo codes touch holds, as the keyboard path knows them. */
export const TOUCH_CODES = Object.freeze({
  forward: 'KeyW', back: 'KeyS', left: 'KeyA', right: 'KeyD', run: 'ShiftLeft', jump: 'Space', crouch: 'KeyC', cast: 'TouchCast',
});
