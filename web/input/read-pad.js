import { BUTTONS } from './pad-actions.js';
import { MAX_ID_LENGTH } from './stored-pad.js';
import { countAxes, stickLayout } from './stick-layout.js';

/**
 * Reading one controller per frame through the browser's Gamepad interface.
 * @typedef {{ pressed: boolean, value: number }} PadButton
 * @typedef {{ axes: number[], buttons: PadButton[] }} PadState left x, left y, right x, right y
 * @typedef {{ id: string, mapping: string, axisCount: number, axes: number[], layout: import('./stick-layout.js').StickLayout, state: PadState }} PadReading
 * @typedef {() => ArrayLike<Gamepad | null> | null | undefined} GetGamepads
 */

const MAX_AXES = 16;
export const MAX_PAD_BUTTONS = 32;
const MAX_REMEMBERED = 8;
const PRESS = 0.5;
const KEEP_PRESSED = 0.3;

/** @param {unknown} value */
const numberOr0 = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/**
 * What the reader remembers between frames: the last pressed buttons and the axis statistics
 * of each controller id (forgotten together once more than 8 ids were seen), and where the
 * calibrations come from.
 */
export class PadMemory {
  /** @type {Map<string, boolean[]>} */
  pressed = new Map();
  /** @type {Map<string, import('./stick-layout.js').AxisStat[]>} */
  stats = new Map();

  /** @param {(id: string) => import('./stored-pad.js').Calibration | null | undefined} [calibration] */
  constructor(calibration = () => null) {
    this.calibration = calibration;
  }

  /** @param {string} id */
  remember(id) {
    if (!this.pressed.has(id) && this.pressed.size >= MAX_REMEMBERED) {
      this.pressed.clear();
      this.stats.clear();
    }
    if (!this.pressed.has(id)) this.pressed.set(id, []);
    if (!this.stats.has(id)) this.stats.set(id, []);
  }
}

/**
 * The controllers the browser has; nothing when it has no Gamepad interface or it throws.
 * @param {GetGamepads | undefined} getGamepads
 * @returns {Gamepad | null}
 */
function choosePad(getGamepads) {
  let pads = null;
  try {
    pads = typeof getGamepads === 'function' ? getGamepads() : null;
  } catch {
    return null;
  }
  if (!pads || typeof pads.length !== 'number') return null;
  let first = null;
  const count = Math.min(pads.length, 16);
  for (let index = 0; index < count; index += 1) {
    const pad = pads[index];
    if (!pad || typeof pad !== 'object' || pad.connected === false) continue;
    if (pad.mapping === 'standard') return pad;
    first ??= pad;
  }
  return first;
}

/**
 * @param {Gamepad} pad
 * @param {boolean[]} last the buttons pressed at the last reading, updated
 * @returns {PadButton[]}
 */
function readButtons(pad, last) {
  const source = pad.buttons && typeof pad.buttons.length === 'number' ? pad.buttons : [];
  const count = Math.min(source.length, MAX_PAD_BUTTONS);
  /** @type {PadButton[]} */
  const buttons = [];
  for (let index = 0; index < count; index += 1) {
    const button = source[index];
    const value = numberOr0(button?.value);
    const said = button?.pressed === true;
    const trigger = index === BUTTONS.LT || index === BUTTONS.RT;
    const pressed = trigger ? said : said || value > PRESS || (last[index] === true && value > KEEP_PRESSED);
    last[index] = pressed;
    buttons.push({ pressed, value });
  }
  last.length = count;
  return buttons;
}

/**
 * The first controller with the standard mapping (else the first one) with its sticks as left
 * x, left y, right x, right y and its buttons smoothed; null without a controller.
 * @param {GetGamepads | undefined} getGamepads
 * @param {PadMemory} memory
 * @returns {PadReading | null}
 */
export function readPad(getGamepads, memory) {
  const pad = choosePad(getGamepads);
  if (!pad) return null;
  const id = (typeof pad.id === 'string' ? pad.id : '').slice(0, MAX_ID_LENGTH);
  const mapping = pad.mapping === 'standard' ? 'standard' : '';
  const source = pad.axes && typeof pad.axes.length === 'number' ? pad.axes : [];
  const axisCount = Math.min(source.length, MAX_AXES);
  const axes = [];
  for (let index = 0; index < axisCount; index += 1) axes.push(numberOr0(source[index]));
  memory.remember(id);
  const stats = /** @type {import('./stick-layout.js').AxisStat[]} */ (memory.stats.get(id));
  if (mapping !== 'standard') countAxes(stats, axes, axisCount);
  const layout = stickLayout({ id, mapping, axisCount }, mapping === 'standard' ? null : memory.calibration(id), stats);
  const axis = (/** @type {number} */ index, /** @type {boolean} */ flip) => (flip ? -1 : 1) * numberOr0(axes[index]) || 0;
  const state = {
    axes: [axis(0, false), axis(1, false), axis(layout.x, layout.flipX), axis(layout.y, layout.flipY)],
    buttons: readButtons(pad, /** @type {boolean[]} */ (memory.pressed.get(id))),
  };
  return { id, mapping, axisCount, axes, layout, state };
}
