import { field, flightMs, lightningRank, lightningRules, mendingRank, mendingRulesForRank } from '../spells/index.js';

/**
 * The numbers a spell's flight, aim and placement read from its record, each kept inside what
 * the wire can carry: a cast has at most 256 missiles (the missile index is one byte), no
 * speed counts above 65535 units per second, and no distance beyond the 16-bit coordinates of
 * the wire. A field the record lacks reads 0.
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 */

export const MOST_MISSILES = 256;
export const MOST_SPEED = 65535;
export const MOST_DISTANCE = 32767;
/** The share that a missile's speed gets over the spell's `velocity`. */
export const MISSILE_SPEED_FACTOR = 1.085;
export const DEFAULT_LIFE_MS = 8000;

/** @param {number} value @param {number} low @param {number} high */
export function clamp(value, low, high) {
  return value < low ? low : value > high ? high : value;
}

/** A number field of the spell's record. @param {Spell | undefined | null} spell @param {string} name */
export function spellField(spell, name) {
  return field(spell?.rec, name);
}

/** A distance field (range, length, cast distance), 0 up to the wire's reach. */
export function spellDistance(spell, name) {
  return clamp(spellField(spell, name), 0, MOST_DISTANCE);
}

/**
 * How far a spell reaches: a Lightning or Mending Burst rank's range in the page's current
 * rules (the server's, once it sent them), else the record's `range`.
 * @param {Spell | undefined | null} spell
 */
export function spellReach(spell) {
  const id = spell?.id ?? 0;
  const lightning = lightningRank(lightningRules(), id);
  const mending = mendingRank(id);
  const ruled = lightning ? lightning.range : mending?.spell === id ? mendingRulesForRank(id).range : undefined;
  return typeof ruled === 'number' && Number.isFinite(ruled) ? clamp(ruled, 0, MOST_DISTANCE) : spellDistance(spell, 'range');
}

/** The missiles of one cast: at least 1, at most 256. @param {Spell} spell */
export function missileCount(spell) {
  return clamp(Math.trunc(spellField(spell, 'num_projectiles')), 1, MOST_MISSILES);
}

/** A missile's launch speed: `velocity` when negative, else at least 1, within ±65535. @param {Spell} spell */
export function launchSpeed(spell) {
  const velocity = spellField(spell, 'velocity');
  return clamp(velocity < 0 ? velocity : Math.max(1, velocity), -MOST_SPEED, MOST_SPEED);
}

/** A bolt's speed: the given one, else its reach over `max_timer` (at least 0.05 s); 1 to 65535. */
export function boltSpeed(spell, given = 0) {
  const speed = given > 0 ? given : spellReach(spell) / Math.max(0.05, spellField(spell, 'max_timer') / 1000);
  return clamp(Number.isFinite(speed) ? speed : 1, 1, MOST_SPEED);
}

/**
 * A life in milliseconds; 0 and less mean the default. A Mending Burst rank flies over its
 * reach, not the record's flight time.
 * @param {Spell} spell
 */
export function flightLife(spell) {
  const rank = mendingRank(spell?.id);
  const velocity = spellField(spell, 'velocity');
  const life = rank && rank.spell === spell.id && velocity > 0 ? flightMs(spellReach(spell), velocity) : spellField(spell, 'duration_timer');
  return life > 0 ? Math.min(life, 3600000) : 0;
}

/** The 12-bit direction from a vector's x and y (the inverse of `directionVector`). */
export function directionOf(dx, dy) {
  if (!Number.isFinite(dx) || !Number.isFinite(dy) || (dx === 0 && dy === 0)) return 0;
  const d = Math.round((Math.atan2(-dx, dy) / (2 * Math.PI)) * 4096) % 4096;
  return d < 0 ? d + 4096 : d;
}

/** The pitch in degrees of a vector. */
export function pitchOf(dx, dy, dz) {
  const flat = Math.hypot(dx, dy);
  if (!Number.isFinite(flat) || !Number.isFinite(dz) || (flat === 0 && dz === 0)) return 0;
  return (Math.atan2(dz, flat) * 180) / Math.PI;
}
