import { deadZones, resetDeadZones, saveDeadZones, saveVibrationSettings, vibrationSettings } from '../input/index.js';
import { makeElement } from '../shell/dom.js';

/**
 * Rows that the gamepad and touch panels share: the vibration choice, and the sticks' and
 * triggers' dead zones.
 */

const VIBRATION_CHOICES = Object.freeze([
  { value: 'off', label: 'Off' }, { value: 'light', label: 'Light' }, { value: 'medium', label: 'Medium' }, { value: 'strong', label: 'Strong' },
]);
const ZONES = Object.freeze([
  { zone: 'left', label: 'Left stick dead zone' }, { zone: 'right', label: 'Right stick dead zone' }, { zone: 'trigger', label: 'Trigger dead zone' },
]);

/** "Vibration": off, or on with its strength. */
export function vibrationRow() {
  const settings = vibrationSettings();
  const select = /** @type {HTMLSelectElement} */ (makeElement('select', { name: 'vibration' },
    ...VIBRATION_CHOICES.map(({ value, label }) => makeElement('option', { value }, label))));
  select.value = settings.on ? settings.strength : 'off';
  select.addEventListener('change', () => {
    if (select.value === 'off') saveVibrationSettings({ on: false });
    else saveVibrationSettings({ on: true, strength: /** @type {any} */ (select.value) });
  });
  return makeElement('label.input-row', makeElement('span', 'Vibration'), select);
}

/** The three dead zones in percent, 0 to 50, and their reset. */
export function deadZoneRows() {
  const zones = deadZones();
  const ranges = ZONES.map(({ zone, label }) => {
    const shown = makeElement('span.input-value', `${Math.round(zones[zone] * 100)}%`);
    const range = /** @type {HTMLInputElement} */ (makeElement('input', {
      type: 'range', name: `deadzone-${zone}`, min: 0, max: 50, step: 1, value: Math.round(zones[zone] * 100),
    }));
    range.addEventListener('input', () => {
      const saved = saveDeadZones({ [zone]: Number(range.value) / 100 });
      shown.textContent = `${Math.round(saved[zone] * 100)}%`;
    });
    return { zone, range, shown, row: makeElement('label.input-row', makeElement('span', label), range, shown) };
  });
  const reset = makeElement('button.input-reset', {
    type: 'button',
    onclick: () => {
      resetDeadZones();
      const now = deadZones();
      for (const { zone, range, shown } of ranges) {
        range.value = String(Math.round(now[zone] * 100));
        shown.textContent = `${range.value}%`;
      }
    },
  }, 'Reset dead zones');
  return [...ranges.map(({ row }) => row), reset];
}
