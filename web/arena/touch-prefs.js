/**
 * The touch preferences ("cv.touch.prefs", JSON): the look sensitivities and acceleration,
 * whether a tap on a quick spell casts it, the RUN toggle, the left CAST button, and the spell
 * slot of each quick button. And the touch setting ("cv.touch"): on, off or automatic.
 * @typedef {{ sensX: number, sensY: number, accel: number, tapCasts: boolean, runToggle: boolean, leftCast: boolean, quick: number[] }} TouchPrefs
 * @typedef {'on' | 'off' | 'auto'} TouchSetting
 */

export const SENSITIVITY_STEPS = Object.freeze([0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.15, 1.3, 1.5, 1.75, 2, 2.5, 3]);
const SENSITIVITY_RANGE = [0.3, 3];
const MAX_SLOT = 63;

/** @type {Readonly<TouchPrefs>} */
export const DEFAULT_TOUCH_PREFS = Object.freeze({
  sensX: 1, sensY: 1, accel: 0, tapCasts: false, runToggle: false, leftCast: false, quick: Object.freeze([0, 1, 2, 3]),
});

/** @param {unknown} value @param {number} low @param {number} high @param {number} fallback */
function numberIn(value, low, high, fallback) {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(high, Math.max(low, value)) : fallback;
}

/**
 * @param {string | null} text
 * @returns {TouchPrefs}
 */
export function readTouchPrefs(text) {
  let stored = null;
  try {
    stored = typeof text === 'string' ? JSON.parse(text) : null;
  } catch {
    // Unreadable: the defaults.
  }
  const record = stored !== null && typeof stored === 'object' && !Array.isArray(stored) ? stored : {};
  const quickStored = Array.isArray(record.quick) ? record.quick : [];
  const flag = (/** @type {string} */ name) => (typeof record[name] === 'boolean' ? record[name] : DEFAULT_TOUCH_PREFS[name]);
  return {
    sensX: numberIn(record.sensX, SENSITIVITY_RANGE[0], SENSITIVITY_RANGE[1], DEFAULT_TOUCH_PREFS.sensX),
    sensY: numberIn(record.sensY, SENSITIVITY_RANGE[0], SENSITIVITY_RANGE[1], DEFAULT_TOUCH_PREFS.sensY),
    accel: numberIn(record.accel, 0, 1, DEFAULT_TOUCH_PREFS.accel),
    tapCasts: flag('tapCasts'),
    runToggle: flag('runToggle'),
    leftCast: flag('leftCast'),
    quick: DEFAULT_TOUCH_PREFS.quick.map((slot, index) => {
      const value = quickStored[index];
      return Number.isInteger(value) && value >= 0 && value <= MAX_SLOT ? value : slot;
    }),
  };
}

/**
 * @param {string | null} text the stored "cv.touch"
 * @returns {TouchSetting}
 */
export function readTouchSetting(text) {
  return text === 'on' || text === 'off' ? text : 'auto';
}

/**
 * Whether the touch controls show in the arena.
 * @param {TouchSetting} setting
 * @param {{ touchScreen: boolean, address: string, classic: boolean }} page
 */
export function touchWanted(setting, { touchScreen, address, classic }) {
  if (classic || setting === 'off') return false;
  return setting === 'on' || touchScreen || address.includes('touch');
}
