import { clamp, hundredths, storedNumber, storedSwitch, switchText } from './stored-values.js';

/**
 * How mouse movement turns the view, and the mouse settings ("cv.mouse.sensitivity",
 * "cv.mouse.invertY", "cv.mouse.steepLook").
 * @typedef {{ sensitivity: number, invertY: boolean, steepLook: boolean }} MouseSettings
 */

const RADIANS_PER_PIXEL = 0.0025;
export const CLASSIC_LIMIT_DEG = 30;
export const STEEP_LIMIT_DEG = 65;

const SENSITIVITY_KEY = 'mouse.sensitivity';
const INVERT_KEY = 'mouse.invertY';
const STEEP_KEY = 'mouse.steepLook';

/**
 * @param {unknown} value
 * @returns {number} from 0.2 to 4 in hundredths; 1 for anything but a number
 */
export function sensitivity(value) {
  return typeof value === 'number' && Number.isFinite(value) ? hundredths(clamp(value, 0.2, 4)) : 1;
}

/**
 * The turn for a mouse movement, in radians; the vertical counts only when not locked.
 * @param {number} x pixels
 * @param {number} y pixels
 * @param {MouseSettings} settings
 * @param {boolean} locked
 * @returns {{ yaw: number, pitch: number }}
 */
export function mouseLook(x, y, { sensitivity: chosen, invertY }, locked) {
  const turn = RADIANS_PER_PIXEL * sensitivity(chosen);
  return { yaw: x * turn, pitch: locked ? 0 : (invertY ? y : -y) * turn };
}

/**
 * What the steep-look option offers in an arena with its own look limit (degrees, or none).
 * @param {number | null | undefined} limit
 * @returns {{ label: string, shortLabel: string, usable: boolean, reason: string | null }}
 */
export function steepLookInfo(limit) {
  const set = typeof limit === 'number' && Number.isFinite(limit) && limit > 0;
  if (set && limit <= CLASSIC_LIMIT_DEG) {
    return {
      label: `Steep look (experimental): this arena keeps the original's ${CLASSIC_LIMIT_DEG}°`,
      shortLabel: `${CLASSIC_LIMIT_DEG}° here`,
      usable: false,
      reason: `This arena's look limit is the original's ${CLASSIC_LIMIT_DEG}° (set by an admin), so there is no steeper look to unlock here.`,
    };
  }
  const reach = Math.min(STEEP_LIMIT_DEG, set ? limit : STEEP_LIMIT_DEG);
  return {
    label: `Steep look (experimental): look up and down up to ${reach}°`,
    shortLabel: `up to ${reach}°`,
    usable: true,
    reason: null,
  };
}

/**
 * @param {MouseSettings} before
 * @param {Partial<MouseSettings>} changes
 * @returns {MouseSettings}
 */
export function changedMouseSettings(before, changes) {
  return {
    sensitivity: 'sensitivity' in changes ? sensitivity(changes.sensitivity) : before.sensitivity,
    invertY: 'invertY' in changes ? changes.invertY === true : before.invertY,
    steepLook: 'steepLook' in changes ? changes.steepLook === true : before.steepLook,
  };
}

/** @type {import('./stored-setting.js').SettingCodec<MouseSettings>} */
export const mouseSettingsCodec = {
  read: (prefs) => ({
    sensitivity: sensitivity(storedNumber(prefs.get(SENSITIVITY_KEY))),
    invertY: storedSwitch(prefs.get(INVERT_KEY), false),
    steepLook: storedSwitch(prefs.get(STEEP_KEY), false),
  }),
  write(prefs, settings) {
    prefs.set(SENSITIVITY_KEY, String(settings.sensitivity));
    prefs.set(INVERT_KEY, switchText(settings.invertY));
    prefs.set(STEEP_KEY, switchText(settings.steepLook));
  },
};
