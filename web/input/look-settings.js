import { PRESET_LOOK_DEFAULTS } from './actions.js';
import { clamp, storedNumber, storedSwitch, switchText } from './stored-values.js';

/**
 * The look keys' settings: the rate in degrees per second ("cv.keys.lookRate", removed at its
 * default), the step in degrees per press ("cv.keys.lookStep", 0 for smooth looking) and the
 * lock of the mouse's up and down movement ("cv.keys.pitchLock", removed at the preset's
 * default). The step and the lock default to the preset's.
 * @typedef {{ rate: number, step: number, pitchLock: boolean }} LookSettings
 * @typedef {Pick<typeof import('../shell/pref-store.js').prefStore, 'get' | 'set' | 'remove'>} Prefs
 */

export const RATE_KEY = 'keys.lookRate';
export const STEP_KEY = 'keys.lookStep';
export const PITCH_LOCK_KEY = 'keys.pitchLock';

const DEFAULT_RATE = 60;
const LOOK_STEPS = [1, 2, 3, 5, 0];

/** @param {number} value @returns {number} rounded into 15 to 120, or 60 for no number */
export function lookRate(value) {
  return Number.isFinite(value) ? clamp(Math.round(value), 15, 120) : DEFAULT_RATE;
}

/**
 * @param {number} value
 * @param {number} fallback
 * @returns {number} the nearest of 1, 2, 3, 5 and 0, or the fallback for no number
 */
export function lookStep(value, fallback) {
  if (!Number.isFinite(value)) return fallback;
  let best = LOOK_STEPS[0];
  for (const step of LOOK_STEPS) {
    if (Math.abs(step - value) < Math.abs(best - value)) best = step;
  }
  return best;
}

/**
 * @param {Prefs} prefs
 * @param {import('./actions.js').PresetId} preset
 * @returns {LookSettings}
 */
export function readLookSettings(prefs, preset) {
  const defaults = PRESET_LOOK_DEFAULTS[preset];
  return {
    rate: lookRate(storedNumber(prefs.get(RATE_KEY))),
    step: lookStep(storedNumber(prefs.get(STEP_KEY)), defaults.step),
    pitchLock: storedSwitch(prefs.get(PITCH_LOCK_KEY), defaults.pitchLock),
  };
}

/**
 * The settings with the changes applied, each brought into its range.
 * @param {LookSettings} before
 * @param {Partial<LookSettings>} changes
 * @returns {LookSettings}
 */
export function changedLookSettings(before, changes) {
  return {
    rate: 'rate' in changes ? lookRate(Number(changes.rate)) : before.rate,
    step: 'step' in changes ? lookStep(Number(changes.step), before.step) : before.step,
    pitchLock: 'pitchLock' in changes ? changes.pitchLock === true : before.pitchLock,
  };
}

/**
 * @param {Prefs} prefs
 * @param {import('./actions.js').PresetId} preset
 * @param {LookSettings} settings
 */
export function writeLookSettings(prefs, preset, settings) {
  if (settings.rate === DEFAULT_RATE) prefs.remove(RATE_KEY);
  else prefs.set(RATE_KEY, String(settings.rate));
  prefs.set(STEP_KEY, String(settings.step));
  if (settings.pitchLock === PRESET_LOOK_DEFAULTS[preset].pitchLock) prefs.remove(PITCH_LOCK_KEY);
  else prefs.set(PITCH_LOCK_KEY, switchText(settings.pitchLock));
}
