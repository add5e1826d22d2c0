import { clamp, hundredths } from './stored-values.js';

/**
 * Controller sticks and triggers ignore their rest position: the dead zones of the left stick,
 * the right stick and the triggers, fractions from 0 to 0.5. Stored in whole percent as JSON
 * {left, right, trigger} in "cv.pad.deadzones", removed when all three are the defaults.
 * @typedef {{ left: number, right: number, trigger: number }} DeadZones
 */

const DEAD_ZONES_KEY = 'pad.deadzones';
/** @type {Readonly<DeadZones>} */
export const DEFAULT_DEAD_ZONES = Object.freeze({ left: 0.2, right: 0.2, trigger: 0.35 });
const ZONES = /** @type {const} */ (['left', 'right', 'trigger']);
const NO_MOVEMENT = Object.freeze({ x: 0, y: 0, magnitude: 0 });

/**
 * @param {string} text
 * @returns {DeadZones}
 */
export function readDeadZones(text) {
  let stored = null;
  try {
    stored = JSON.parse(text);
  } catch {
    // Unreadable: the defaults.
  }
  const zones = { ...DEFAULT_DEAD_ZONES };
  if (stored === null || typeof stored !== 'object') return zones;
  for (const zone of ZONES) {
    const percent = stored[zone];
    if (typeof percent === 'number' && percent >= 0 && percent <= 50) zones[zone] = percent / 100;
  }
  return zones;
}

/**
 * The zones with the changes applied, each clamped into 0 to 0.5 in hundredths; what is not a
 * number keeps the zone it had.
 * @param {DeadZones} before
 * @param {Partial<DeadZones>} changes
 * @returns {DeadZones}
 */
export function changedDeadZones(before, changes) {
  const zones = { ...before };
  for (const zone of ZONES) {
    const value = changes[zone];
    if (typeof value === 'number' && Number.isFinite(value)) zones[zone] = hundredths(clamp(value, 0, 0.5));
  }
  return zones;
}

/** @type {import('./stored-setting.js').SettingCodec<DeadZones>} */
export const deadZonesCodec = {
  read: (prefs) => readDeadZones(prefs.get(DEAD_ZONES_KEY)),
  write(prefs, zones) {
    if (ZONES.every((zone) => zones[zone] === DEFAULT_DEAD_ZONES[zone])) {
      prefs.remove(DEAD_ZONES_KEY);
      return;
    }
    const percent = (/** @type {number} */ value) => Math.round(value * 100);
    prefs.set(DEAD_ZONES_KEY, JSON.stringify({ left: percent(zones.left), right: percent(zones.right), trigger: percent(zones.trigger) }));
  },
};

/**
 * A stick's position with its rest ignored: nothing within the zone, then the distance beyond
 * it scaled to 0 to 1, in the stick's direction.
 * @param {number} x
 * @param {number} y
 * @param {number} zone
 * @returns {{ x: number, y: number, magnitude: number }}
 */
export function applyDeadZone(x, y, zone) {
  const d = Math.sqrt(x * x + y * y);
  if (!(d > zone)) return NO_MOVEMENT;
  const magnitude = Math.min(1, (d - zone) / (1 - zone));
  return { x: (x / d) * magnitude, y: (y / d) * magnitude, magnitude };
}
