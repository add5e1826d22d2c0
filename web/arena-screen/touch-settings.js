import { SENSITIVITY_STEPS } from '../arena/index.js';
import { makeElement } from '../shell/dom.js';

/**
 * The touch preferences as a small panel of the layout editor: the look speeds, the look
 * acceleration, whether a tap on a quick spell casts it, the RUN toggle and the left CAST.
 * Each change is handed on at once.
 * @typedef {import('../arena/touch-prefs.js').TouchPrefs} TouchPrefs
 */

/**
 * @param {TouchPrefs} prefs
 * @param {(changes: Partial<TouchPrefs>) => void} changed
 * @param {() => void} done
 */
export function touchSettingsPanel(prefs, changed, done) {
  const speed = (/** @type {'sensX' | 'sensY'} */ name, /** @type {string} */ label) => {
    const nearest = SENSITIVITY_STEPS.reduce((best, step) => (Math.abs(step - prefs[name]) < Math.abs(best - prefs[name]) ? step : best));
    const select = /** @type {HTMLSelectElement} */ (makeElement('select', { name: `touch-${name}` },
      ...SENSITIVITY_STEPS.map((step) => makeElement('option', { value: String(step) }, `${step}×`))));
    select.value = String(nearest);
    select.addEventListener('change', () => changed({ [name]: Number(select.value) }));
    return makeElement('label.tc-setting', makeElement('span', label), select);
  };
  const accel = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'range', name: 'touch-accel', min: 0, max: 1, step: 0.05, value: prefs.accel }));
  accel.addEventListener('input', () => changed({ accel: Number(accel.value) }));
  const flag = (/** @type {'tapCasts' | 'runToggle' | 'leftCast'} */ name, /** @type {string} */ label) => {
    const box = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: `touch-${name}`, checked: prefs[name] }));
    box.addEventListener('change', () => changed({ [name]: box.checked }));
    return makeElement('label.tc-setting', box, ` ${label}`);
  };
  return makeElement('div.tc-settings', { role: 'dialog', 'aria-label': 'Touch settings' },
    makeElement('h3', 'Touch settings'),
    speed('sensX', 'Look speed, left and right'),
    speed('sensY', 'Look speed, up and down'),
    makeElement('label.tc-setting', makeElement('span', 'Look acceleration'), accel),
    flag('tapCasts', 'Tap a quick spell to cast'),
    flag('runToggle', 'RUN button: tap to keep running'),
    flag('leftCast', 'Left CAST button'),
    makeElement('button.tc-settings-done', { type: 'button', onclick: done }, 'Done'));
}
