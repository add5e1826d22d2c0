/**
 * The Classic settings list as rows: each with its label, the value shown and, for a setting
 * that can change, the steps backwards and forwards. Choices wrap at both ends; volumes stop
 * at 0 % and 100 %.
 *
 * @typedef {{ label: string, run: () => void }} RowAction
 * @typedef {object} SettingRow
 * @property {string} label
 * @property {string} value
 * @property {string} section
 * @property {(() => void)} [prev]
 * @property {(() => void)} [next]
 * @property {RowAction} [action]
 * @property {string} [tip]
 * @property {string} [note]
 * @property {'crosshair'} [preview]
 */

export const SECTIONS = Object.freeze(['Interface and sound', 'View and mouse', 'Arena and chat', 'Colours and feedback', 'Art and screen']);

/**
 * The value one step from the current one, wrapping; an unknown current value steps from the
 * first.
 * @template T @param {readonly T[]} values @param {T} current @param {1 | -1} direction
 */
export function cycleChoice(values, current, direction) {
  const at = values.indexOf(current);
  const from = at < 0 ? 0 : at;
  return values[(from + direction + values.length) % values.length];
}

/** A volume in percent one step of 10 on, kept within 0 to 100. @param {number} percent @param {1 | -1} direction */
export function stepVolume(percent, direction) {
  const whole = Math.round((Number.isFinite(percent) ? percent : 0) / 10) * 10;
  return Math.max(0, Math.min(100, whole + direction * 10));
}

/** A mouse sensitivity one step of 0.1 on, kept within 0.2 and 4. @param {number} factor @param {1 | -1} direction */
export function stepSensitivity(factor, direction) {
  const tenths = Math.round((Number.isFinite(factor) ? factor : 1) * 10) + direction;
  return Math.max(2, Math.min(40, tenths)) / 10;
}

/**
 * A row that cycles through choices.
 * @template T
 * @param {{ label: string, section: string, choices: readonly { value: T, label: string }[], get: () => T, set: (value: T) => void,
 *   tip?: string, note?: string, action?: RowAction }} parts
 * @returns {SettingRow}
 */
export function choiceRow({ label, section, choices, get, set, tip, note, action }) {
  const values = choices.map((choice) => choice.value);
  const current = get();
  const shown = choices.find((choice) => choice.value === current) ?? choices[0];
  return {
    label, section, value: shown.label, tip, note, action,
    prev: () => set(cycleChoice(values, shown.value, -1)),
    next: () => set(cycleChoice(values, shown.value, 1)),
  };
}

/** An on/off row. @param {{ label: string, section: string, get: () => boolean, set: (on: boolean) => void, tip?: string, labels?: [string, string] }} parts */
export function switchRow({ label, section, get, set, tip, labels = ['On', 'Off'] }) {
  return choiceRow({ label, section, tip, choices: [{ value: true, label: labels[0] }, { value: false, label: labels[1] }], get, set });
}

/** A volume row in steps of 10 %. @param {{ label: string, section: string, get: () => number, set: (percent: number) => void }} parts */
export function volumeRow({ label, section, get, set }) {
  const percent = Math.round(get());
  return {
    label, section, value: `${percent} %`,
    prev: () => set(stepVolume(percent, -1)),
    next: () => set(stepVolume(percent, 1)),
  };
}

/** The rows in section order, each section's rows as given. @param {SettingRow[]} rows */
export function bySection(rows) {
  return SECTIONS.flatMap((section) => rows.filter((row) => row.section === section));
}
