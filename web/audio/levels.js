// Levels of the audio engine: decibels, distance attenuation and panning, the ambient choice
// and the scream rules. Distances are world units on the larger axis.

/** @param {number} db */
export function dbToGain(db) {
  return 10 ** (db / 20);
}

export const EFFECT_BASE_DB = -3;
export const DROP_LEVEL = 0.002;

/**
 * The level in dB of a sound `dx`, `dy` from the listener with range `r`; none beyond it.
 * @returns {number | undefined}
 */
export function distanceDb(dx, dy, r) {
  if (!(r > 0) || Math.abs(dx) > r || Math.abs(dy) > r) return undefined;
  const m = Math.max(Math.abs(dx), Math.abs(dy));
  if (m < r / 4) return -3;
  const db = 5 - Math.trunc((20 * m) / r);
  return db === 0 ? -3 : db;
}

/** The stereo position of a sound `dx`, `dy` from a listener facing `yaw` (radians). */
export function panFor(dx, dy, yaw) {
  const distance = Math.hypot(dx, dy);
  if (distance <= 1) return 0;
  const side = (-Math.sin(yaw) * dx + Math.cos(yaw) * dy) / distance;
  return Math.max(-1, Math.min(1, side * Math.min(1, distance / 128))) * 0.85;
}

/** An ambient candidate's level, only while it is within range on both axes. */
export function ambientLevel(dx, dy, r, volume) {
  if (!(r > 0) || !(Math.abs(dx) < r && Math.abs(dy) < r)) return undefined;
  return Math.trunc((-10 * Math.max(Math.abs(dx), Math.abs(dy))) / r) - volume;
}

export const NEAR_SCREAM = 512;

/**
 * Whether a death cry plays under the scream setting.
 * @param {'all' | 'near' | 'off'} setting
 * @param {{ mine?: boolean, byMe?: boolean, dx?: number, dy?: number }} death
 */
export function screamAllowed(setting, { mine = false, byMe = false, dx = 0, dy = 0 }) {
  if (setting === 'off') return false;
  if (setting === 'all') return true;
  return mine || byMe || Math.max(Math.abs(dx), Math.abs(dy)) <= NEAR_SCREAM;
}

/**
 * How many screams may play at once: 0 for no limit.
 * @param {'auto' | 'on' | 'off'} screamLimit @param {number} players in the arena
 */
export function screamCap(screamLimit, players) {
  if (screamLimit === 'off') return 0;
  if (screamLimit === 'auto' && players <= 24) return 0;
  return 4;
}
