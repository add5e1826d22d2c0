import { PAD_ACTIONS, buttonsOf } from './pad-actions.js';
import { StoredSetting } from './stored-setting.js';
import { changedCalibrations, readPadInvertY, readStoredPadAxes, readStoredPadBindings, storedPadAxesText, storedPadBindingsText } from './stored-pad.js';
import { switchText } from './stored-values.js';

/**
 * The controller's stored settings: its bindings ("cv.pad"), calibrations ("cv.pad.axes") and
 * look inversion ("cv.pad.invertY").
 * @typedef {import('./stored-setting.js').Prefs} Prefs
 * @typedef {import('./pad-actions.js').PadBindings} PadBindings
 */

/** @param {PadBindings} bindings @returns {PadBindings} */
const kept = (bindings) => Object.freeze(Object.fromEntries(PAD_ACTIONS.map(({ id }) => [id, Object.freeze(buttonsOf(bindings, id).slice(0, 2))])));

/**
 * @param {Prefs} prefs
 * @param {string} key
 * @param {string | null} text
 */
function storeText(prefs, key, text) {
  if (text === null) prefs.remove(key);
  else prefs.set(key, text);
}

/** @param {Prefs} prefs */
export function createPadSettings(prefs) {
  const bindings = new StoredSetting(prefs, {
    read: (source) => kept(readStoredPadBindings(source.get('pad'))),
    write: (source, value) => storeText(source, 'pad', storedPadBindingsText(value)),
  });
  const axes = new StoredSetting(prefs, {
    read: (source) => readStoredPadAxes(source.get('pad.axes')),
    write: (source, value) => storeText(source, 'pad.axes', storedPadAxesText(value)),
  });
  /** @type {{ value: boolean } | null} */
  let invert = null;
  return Object.freeze({
    padBindings: () => bindings.get(),
    /** @param {PadBindings} value */
    savePadBindings: (value) => bindings.set(kept(value)),
    resetPadBindings: () => bindings.set(kept(readStoredPadBindings(null))),
    /** @type {typeof bindings.subscribe} */
    onPadBindingsChange: (listener) => bindings.subscribe(listener),
    /** @param {boolean} mouseInverted */
    padInvertY: (mouseInverted) => invert?.value ?? readPadInvertY(prefs.get('pad.invertY'), mouseInverted),
    /** @param {boolean} on */
    savePadInvertY(on) {
      invert = { value: on === true };
      prefs.set('pad.invertY', switchText(on === true));
    },
    /** @param {string} id */
    padCalibration: (id) => axes.get().get(id) ?? null,
    /**
     * @param {string} id
     * @param {import('./stored-pad.js').Calibration | null} layout null forgets it
     */
    savePadCalibration: (id, layout) => axes.set(changedCalibrations(axes.get(), String(id), layout)),
  });
}
