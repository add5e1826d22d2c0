import { field, recordAt } from '../spells/index.js';
import { MOVE, NORMAL_PHYSICS } from './movement-constants.js';

/**
 * What the active spell effects do to a body's movement, and the speed rules built on it.
 * @typedef {{ gravity: number, jump: number, projectileGravity: number, speed: number }} Physics
 * @typedef {object} Modifiers
 * @property {number} speed factor of every speed
 * @property {number} jump launch speed of a jump
 * @property {number} fly flying speed, 0 when not flying
 * @property {boolean} ghost a dead player
 * @property {boolean} levitate
 * @property {number} leap launch speed of a Leaping jump, 0 without
 * @property {number} launch launch speed of an Expulse, 0 without
 * @property {number} glide forward-speed cap while gliding to cast, 0 without
 */

const EFFECT = Object.freeze({ leaping: 7, levitate: 8, fly: 10, hinder: 11, speed: 16, expulse: 20 });
const STAT_WITHOUT = 80;

/** A finite number, else the fallback. @param {unknown} value @param {number} fallback */
export function finiteOr(value, fallback) {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

/** Arena physics with every factor finite and above 0 (1 where not). @param {Partial<Physics> | null | undefined} physics @returns {Physics} */
export function physicsOf(physics) {
  if (!physics) return NORMAL_PHYSICS;
  const factor = (value) => (finiteOr(value, 1) > 0 ? finiteOr(value, 1) : 1);
  return { gravity: factor(physics.gravity), jump: factor(physics.jump), projectileGravity: factor(physics.projectileGravity), speed: factor(physics.speed) };
}

/** base × pct × (stat − 50) / 5000, the stat clamped to 0..200; a missing stat counts as 80. */
export function statBonus(base, stat, pct) {
  const value = Math.max(0, Math.min(200, finiteOr(stat, STAT_WITHOUT)));
  return (base * pct * (value - 50)) / 5000;
}

/** Launch speed of a Leaping or Expulse effect of a level. @param {number} level */
export function launchSpeed(level) {
  return MOVE.jumpSpeed + Math.trunc((level * 150) / 100);
}

/**
 * @param {{ spells?: import('../spells/spell-file.js').SpellFile | null, effects?: Iterable<number> | null, dead?: boolean,
 *   strength?: number, ghostSpeed?: number, physics?: Partial<Physics> | null }} facts
 * @returns {Modifiers}
 */
export function movementModifiers({ spells, effects, dead, strength, ghostSpeed, physics }) {
  const arena = physicsOf(physics);
  if (dead) {
    return { speed: arena.speed, jump: 0, fly: Math.max(1, finiteOr(ghostSpeed, MOVE.ghostSpeed)), ghost: true, levitate: false, leap: 0, launch: 0, glide: 0 };
  }
  let speed = 1;
  let leap = 0;
  let launch = 0;
  let fly = 0;
  let levitate = 0;
  for (const id of effects ?? []) {
    const record = spells ? recordAt(spells, id) : undefined;
    if (!record) continue;
    const level = field(record, 'level');
    switch (field(record, 'effect')) {
      case EFFECT.speed: speed *= 1 + level / 100; break;
      case EFFECT.hinder: speed *= Math.max(0, 1 - level / 100); break;
      case EFFECT.leaping: leap = Math.max(leap, launchSpeed(level)); break;
      case EFFECT.expulse: launch = Math.max(launch, launchSpeed(level)); break;
      case EFFECT.fly: fly = Math.max(fly, level); break;
      case EFFECT.levitate: levitate = Math.max(levitate, level); break;
      default: break;
    }
  }
  const jump = MOVE.jumpSpeed + statBonus(MOVE.jumpSpeed, strength, 10);
  return {
    speed: finiteOr(speed, 1) * arena.speed,
    jump: leap > 0 ? leap : jump,
    fly: fly > 0 ? fly : Math.max(0, levitate),
    ghost: false,
    levitate: fly <= 0 && levitate > 0,
    leap,
    launch,
    glide: 0,
  };
}

/** The speed shown and used for running tests: the modifiers' speed without the arena's. @param {Modifiers} mods @param {Partial<Physics> | null} [physics] */
export function ownSpeed(mods, physics) {
  return finiteOr(mods.speed / physicsOf(physics).speed, 1);
}

/** Whether a forward speed counts as running. */
export function runningTest(forward, physics, own) {
  const arena = physicsOf(physics).speed;
  return arena <= 1 && forward > MOVE.runningThreshold * Math.max(1, arena) * Math.max(1, finiteOr(own, 1));
}

/** The forward-speed cap while gliding to cast. */
export function glideSpeed(physics, own) {
  return MOVE.walkSpeed * Math.max(1, physicsOf(physics).speed) * Math.max(1, finiteOr(own, 1));
}

/** The fastest a body may go in a second: unbounded for fliers and ghosts. @param {Modifiers} mods @param {number} water */
export function mostUnitsPerSecond(mods, water) {
  return mods.fly > 0 || mods.ghost ? Infinity : MOVE.walkSpeed * mods.speed * water;
}
