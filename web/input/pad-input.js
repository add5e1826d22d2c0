import { applyDeadZone } from './dead-zones.js';
import { BUTTONS, buttonsOf } from './pad-actions.js';

/**
 * A controller's state as the arena's actions for one frame.
 * @typedef {import('./read-pad.js').PadState} PadState
 * @typedef {import('./dead-zones.js').DeadZones} DeadZones
 * @typedef {object} PadInput
 * @property {boolean} forward @property {boolean} back @property {boolean} left @property {boolean} right
 * @property {boolean} run @property {boolean} jump @property {boolean} crouch @property {boolean} scoreboard
 * @property {boolean} castHeld
 * @property {number} yaw radians @property {number} pitch radians
 * @property {boolean} cast @property {boolean} use @property {boolean} bias @property {boolean} nextSlot
 * @property {boolean} prevSlot @property {boolean} autoRun @property {boolean} menu @property {boolean} torch
 * @property {boolean} minimap @property {boolean} view
 * @property {number | null} slot the first spell slot whose button went down, if any
 * @property {boolean} active
 */

const DIAGONAL = Math.sin(Math.PI / 8);
const RUN_EDGE = 0.92;
const YAW_SPEED = 3;
const PITCH_SPEED = 1.6;
const PRESS = 0.5;
const EDGE_ACTIONS = /** @type {const} */ (['cast', 'use', 'bias', 'nextSlot', 'prevSlot', 'autoRun', 'menu', 'torch', 'minimap', 'view']);
const SLOTS = 14;
const SLOT_ACTIONS = Array.from({ length: SLOTS }, (_, slot) => `slot${slot}`);

/**
 * Whether a button counts: the triggers past their dead zone, the others pressed or half down.
 * @param {PadState | null | undefined} state
 * @param {number} button
 * @param {number} triggerZone
 */
export function buttonCounts(state, button, triggerZone) {
  const entry = state?.buttons?.[button];
  if (!entry) return false;
  const value = typeof entry.value === 'number' ? entry.value : 0;
  if (button === BUTTONS.LT || button === BUTTONS.RT) return value > triggerZone;
  return entry.pressed === true || value > PRESS;
}

/**
 * @param {PadState | null | undefined} state
 * @param {import('./pad-actions.js').PadBindings} bindings
 * @param {string} action
 * @param {number} triggerZone
 */
const actionHeld = (state, bindings, action, triggerZone) => buttonsOf(bindings, action).some((button) => buttonCounts(state, button, triggerZone));

/** @param {number} value */
const signedSquare = (value) => Math.sign(value) * value * value;

/**
 * @param {PadState} state
 * @param {PadState | null} previous the state at the previous reading, or null
 * @param {number} seconds the frame's length
 * @param {number} sensitivity the mouse sensitivity, which scales the right stick
 * @param {boolean} inverted pushing up looks down
 * @param {import('./pad-actions.js').PadBindings} bindings
 * @param {DeadZones} zones
 * @returns {PadInput}
 */
export function padInput(state, previous, seconds, sensitivity, inverted, bindings, zones) {
  const axes = state.axes;
  const left = applyDeadZone(axes[0], axes[1], zones.left);
  const right = applyDeadZone(axes[2], axes[3], zones.right);
  const dx = left.magnitude > 0 ? left.x / left.magnitude : 0;
  const dy = left.magnitude > 0 ? left.y / left.magnitude : 0;
  const zone = zones.trigger;
  const held = (/** @type {string} */ action) => actionHeld(state, bindings, action, zone);
  const edge = (/** @type {string} */ action) => held(action) && !actionHeld(previous, bindings, action, zone);
  const scale = Number.isFinite(sensitivity) ? sensitivity : 1;
  const time = Number.isFinite(seconds) && seconds > 0 ? seconds : 0;
  const v = inverted ? right.y : -right.y;
  const input = /** @type {PadInput} */ ({
    forward: -dy > DIAGONAL,
    back: dy > DIAGONAL,
    left: dx < -DIAGONAL,
    right: dx > DIAGONAL,
    run: left.magnitude >= RUN_EDGE || held('run'),
    jump: held('jump'),
    crouch: held('crouch'),
    scoreboard: held('scoreboard'),
    castHeld: held('cast'),
    yaw: signedSquare(right.x) * YAW_SPEED * scale * time,
    pitch: signedSquare(v) * PITCH_SPEED * scale * time,
    slot: null,
    active: left.magnitude > 0 || right.magnitude > 0 || anyButton(state, zone),
  });
  for (const action of EDGE_ACTIONS) input[action] = edge(action);
  const slot = SLOT_ACTIONS.findIndex((action) => edge(action));
  input.slot = slot < 0 ? null : slot;
  return input;
}

/**
 * @param {PadState} state
 * @param {number} triggerZone
 */
function anyButton(state, triggerZone) {
  const buttons = state.buttons ?? [];
  for (const button of buttons) {
    if (button.pressed || button.value > triggerZone) return true;
  }
  return false;
}

const MENU_STICK_ZONE = 0.5;
const MENU_PUSH = 0.7;

/**
 * The fixed menu moves of a state, whatever the bindings.
 * @param {PadState | null | undefined} state
 */
function menuHeld(state) {
  const axes = state?.axes ?? [];
  const stick = applyDeadZone(axes[0] ?? 0, axes[1] ?? 0, MENU_STICK_ZONE);
  const button = (/** @type {number} */ index) => {
    const entry = state?.buttons?.[index];
    return entry !== undefined && (entry.pressed === true || entry.value > PRESS);
  };
  return {
    up: button(BUTTONS.UP) || stick.y < -MENU_PUSH,
    down: button(BUTTONS.DOWN) || stick.y > MENU_PUSH,
    left: button(BUTTONS.LEFT) || stick.x < -MENU_PUSH,
    right: button(BUTTONS.RIGHT) || stick.x > MENU_PUSH,
    press: button(BUTTONS.A),
    back: button(BUTTONS.B),
    nextTab: button(BUTTONS.RB),
    prevTab: button(BUTTONS.LB),
    open: button(BUTTONS.Y),
  };
}

/**
 * The menu moves that start at this reading.
 * @param {PadState | null | undefined} state
 * @param {PadState | null | undefined} previous
 * @returns {ReturnType<typeof menuHeld>}
 */
export function menuEdges(state, previous) {
  const now = menuHeld(state);
  const before = menuHeld(previous);
  for (const key of /** @type {(keyof typeof now)[]} */ (Object.keys(now))) now[key] = now[key] && !before[key];
  return now;
}

/**
 * The previous state that edges are taken against, frame by frame: while the controller is
 * gated nothing counts, and on the first frame after a gate the current state is its own
 * previous one, so that a button held across the gate fires nothing.
 */
export class PadFrames {
  /** @type {PadState | null} */
  #previous = null;
  #gated = true;

  /**
   * @param {PadState | null} state
   * @param {boolean} gated
   * @returns {PadState | null} the previous state to use, or null when nothing is to happen
   */
  next(state, gated) {
    if (state === null || gated) {
      this.#gated = true;
      this.#previous = null;
      return null;
    }
    const previous = this.#gated ? state : this.#previous ?? state;
    this.#gated = false;
    this.#previous = state;
    return previous;
  }
}
