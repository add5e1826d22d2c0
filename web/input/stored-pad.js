import { BUTTONS, MENU_ACTION, PAD_ACTIONS, buttonsOf, defaultPadBindings, isPadButton } from './pad-actions.js';
import { resolveShared } from './stored-bindings.js';
import { storedSwitch } from './stored-values.js';

/**
 * The stored forms of the controller settings.
 * "cv.pad": a JSON object with a member for each action whose buttons differ from the
 * defaults (a list of button numbers); removed when nothing differs.
 * "cv.pad.axes": a JSON object from a controller id to its calibrated right stick
 * {x, y, flipX, flipY}, at most `MAX_CALIBRATIONS` of them, the newest last.
 * "cv.pad.invertY": "1" or "0"; without it the mouse's invert applies.
 * @typedef {{ x: number, y: number, flipX: boolean, flipY: boolean }} Calibration
 */

export const MAX_CALIBRATIONS = 16;
const MAX_AXIS = 31;
export const MAX_ID_LENGTH = 256;

/**
 * @param {unknown} text
 * @returns {Record<string, unknown> | null}
 */
function parseObject(text) {
  if (typeof text !== 'string') return null;
  try {
    const value = JSON.parse(text);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

/**
 * The valid buttons of a stored list, each once, the first 2.
 * @param {unknown[]} list
 */
function storedButtons(list) {
  /** @type {number[]} */
  const buttons = [];
  for (const button of list) {
    if (isPadButton(button) && !buttons.includes(button)) buttons.push(button);
    if (buttons.length === 2) break;
  }
  return buttons;
}

/**
 * Reads a stored "cv.pad"; anything unreadable gives the defaults. A button left on several
 * actions stays with the first of them the stored object named (or the first of them), and
 * the menu always ends with a button: Start, taken from any other action.
 * @param {string | null} text
 * @returns {Record<string, number[]>}
 */
export function readStoredPadBindings(text) {
  const bindings = defaultPadBindings();
  const stored = parseObject(text);
  if (!stored) return bindings;
  const named = new Set();
  for (const { id } of PAD_ACTIONS) {
    const list = Object.hasOwn(stored, id) ? stored[id] : null;
    if (!Array.isArray(list)) continue;
    named.add(id);
    bindings[id] = storedButtons(list);
  }
  resolveShared(bindings, named, PAD_ACTIONS);
  if (bindings[MENU_ACTION].length === 0) {
    for (const { id } of PAD_ACTIONS) bindings[id] = bindings[id].filter((button) => button !== BUTTONS.START);
    bindings[MENU_ACTION] = [BUTTONS.START];
  }
  return bindings;
}

/**
 * The text to store for a set of bindings, or null when the key is to be removed.
 * @param {import('./pad-actions.js').PadBindings} bindings
 * @returns {string | null}
 */
export function storedPadBindingsText(bindings) {
  /** @type {Record<string, number[]>} */
  const stored = {};
  for (const { id, defaults } of PAD_ACTIONS) {
    const buttons = buttonsOf(bindings, id);
    const same = buttons.length === defaults.length && buttons.every((button, index) => button === defaults[index]);
    if (!same) stored[id] = buttons;
  }
  return Object.keys(stored).length === 0 ? null : JSON.stringify(stored);
}

/** @param {unknown} axis */
const isAxis = (axis) => Number.isInteger(axis) && axis >= 0 && axis <= MAX_AXIS;

/**
 * @param {unknown} value
 * @returns {Calibration | null}
 */
export function readCalibration(value) {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
  const { x, y, flipX, flipY } = /** @type {Record<string, unknown>} */ (value);
  if (!isAxis(x) || !isAxis(y) || x === y) return null;
  return Object.freeze({ x, y, flipX: flipX === true, flipY: flipY === true });
}

/**
 * Reads a stored "cv.pad.axes": the newest `MAX_CALIBRATIONS` readable entries.
 * @param {string | null} text
 * @returns {Map<string, Calibration>}
 */
export function readStoredPadAxes(text) {
  const stored = parseObject(text);
  /** @type {Map<string, Calibration>} */
  const calibrations = new Map();
  if (!stored) return calibrations;
  for (const [id, value] of Object.entries(stored)) {
    const calibration = id.length <= MAX_ID_LENGTH ? readCalibration(value) : null;
    if (calibration) calibrations.set(id, calibration);
  }
  const extra = calibrations.size - MAX_CALIBRATIONS;
  for (const id of [...calibrations.keys()].slice(0, Math.max(0, extra))) calibrations.delete(id);
  return calibrations;
}

/**
 * The calibrations with one controller's set or forgotten, oldest dropped past the limit.
 * @param {ReadonlyMap<string, Calibration>} calibrations
 * @param {string} id
 * @param {Calibration | null} calibration
 */
export function changedCalibrations(calibrations, id, calibration) {
  const next = new Map(calibrations);
  next.delete(id);
  const kept = calibration === null ? null : readCalibration(calibration);
  if (kept && id.length <= MAX_ID_LENGTH) next.set(id, kept);
  while (next.size > MAX_CALIBRATIONS) next.delete(next.keys().next().value);
  return next;
}

/**
 * @param {ReadonlyMap<string, Calibration>} calibrations
 * @returns {string | null} null when the key is to be removed
 */
export function storedPadAxesText(calibrations) {
  return calibrations.size === 0 ? null : JSON.stringify(Object.fromEntries(calibrations));
}

/**
 * @param {string | null} text the stored "cv.pad.invertY"
 * @param {boolean} mouseInverted
 */
export const readPadInvertY = (text, mouseInverted) => storedSwitch(text, mouseInverted === true);
