import { seededRandom } from './seeded-random.js';

/**
 * The light the player carries this frame: the steady bright light of a Light effect, or the
 * torch, which flickers, or none.
 * @typedef {{ x: number, y: number, yaw: number, level: number, flicker: number }} Carried
 */

const FLICKER_MS = 100;
const TORCH_LEVEL = 24;
const EFFECT_LEVEL = 40;

export class CarriedLight {
  /** @param {number} [seed] */
  constructor(seed = 1) {
    this.random = seededRandom(seed);
    this.flicker = 0;
    this.flickerAt = -Infinity;
    /** @type {Carried} the record each frame reuses */
    this.carried = { x: 0, y: 0, yaw: 0, level: 0, flicker: 0 };
  }

  /**
   * This frame's carried light for the lighting, or none.
   * @param {number} now @param {boolean} lightEffect @param {boolean} torch whether the torch is on
   * @param {{ x: number, y: number }} body @param {number} yaw
   * @returns {Carried | null}
   */
  frame(now, lightEffect, torch, body, yaw) {
    if (!lightEffect && !torch) return null;
    const carried = this.carried;
    carried.x = body.x;
    carried.y = body.y;
    carried.yaw = yaw;
    if (lightEffect) {
      carried.level = EFFECT_LEVEL;
      carried.flicker = 0;
      return carried;
    }
    if (!(now - this.flickerAt < FLICKER_MS && now >= this.flickerAt)) {
      this.flickerAt = now;
      this.flicker = this.random() < 0.5 ? 0 : 1;
    }
    carried.level = TORCH_LEVEL;
    carried.flicker = this.flicker;
    return carried;
  }
}

/**
 * Moves a drawn position towards the latest reported one by min(1, dt × 14), jumping there
 * when more than 256 away (1024 for the event goblin); a target that is not a place is ignored.
 * @param {{ x: number, y: number, z: number }} shown changed in place
 * @param {{ x: number, y: number, z: number }} target
 * @param {number} dt seconds
 * @param {boolean} [goblin]
 */
export function easeToward(shown, target, dt, goblin = false) {
  if (![target.x, target.y, target.z].every(Number.isFinite)) return shown;
  const far = goblin ? 1024 : 256;
  const dx = target.x - shown.x;
  const dy = target.y - shown.y;
  const dz = target.z - shown.z;
  if (!(Math.hypot(dx, dy, dz) <= far)) {
    shown.x = target.x;
    shown.y = target.y;
    shown.z = target.z;
    return shown;
  }
  const share = Math.min(1, Math.max(0, Number.isFinite(dt) ? dt : 0) * 14);
  shown.x += dx * share;
  shown.y += dy * share;
  shown.z += dz * share;
  return shown;
}
