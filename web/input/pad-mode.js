import { BUTTONS } from './pad-actions.js';

/**
 * The arena's controller rules beyond `padInput`: scrolling a held scoreboard, what the menu
 * button opens, the tip card's button and when low health vibrates.
 * @typedef {import('./pad-actions.js').PadBindings} PadBindings
 */

const BOARD_STICK = 0.25;
const BOARD_PIXELS_PER_S = 900;
const TIP_BUTTONS = Object.freeze([BUTTONS.R_STICK, BUTTONS.L_STICK, BUTTONS.BACK]);
const LOW_HEALTH_SHARE = 0.25;

/**
 * Pixels a held scoreboard scrolls: the right stick's vertical axis beyond 0.25.
 * @param {number} stickY
 * @param {number} seconds
 */
export function boardScroll(stickY, seconds) {
  if (!Number.isFinite(stickY) || !Number.isFinite(seconds) || Math.abs(stickY) <= BOARD_STICK) return 0;
  return stickY * BOARD_PIXELS_PER_S * seconds;
}

/**
 * What the controller's menu button opens: in controller mode the options menu when its
 * entry shows in the Modern interface and the menu is not open yet, else the menu (the ⚙).
 * @param {{ controllerMode: boolean, classic: boolean, optionsShown: boolean, menuOpen: boolean }} facts
 * @returns {'options' | 'menu'}
 */
export function padMenuChoice({ controllerMode, classic, optionsShown, menuOpen }) {
  return controllerMode && !classic && optionsShown && !menuOpen ? 'options' : 'menu';
}

/**
 * The button that presses a tip card's main button: the first of R3, L3 and Back that no
 * action uses, or null.
 * @param {PadBindings} bindings
 * @returns {number | null}
 */
export function tipCardButton(bindings) {
  for (const button of TIP_BUTTONS) if (!bound(bindings, button)) return button;
  return null;
}

/** @param {PadBindings} bindings @param {number} button */
function bound(bindings, button) {
  for (const action in bindings) {
    const buttons = bindings[action];
    if (Array.isArray(buttons) && buttons.includes(button)) return true;
  }
  return false;
}

/**
 * Whether low health asks for its vibration: alive, with health below a quarter of its maximum.
 * @param {{ hp?: number, maxHp?: number, dead?: boolean } | null | undefined} vitals
 */
export function lowHealth(vitals) {
  if (!vitals || vitals.dead) return false;
  const hp = Number(vitals.hp);
  const max = Number(vitals.maxHp);
  return Number.isFinite(hp) && Number.isFinite(max) && max > 0 && hp > 0 && hp < max * LOW_HEALTH_SHARE;
}

/**
 * Where a focus move lands among count controls: down and right go to the next, up and left
 * to the previous, wrapping; from no focus (index −1) forward goes to the first, back to the
 * last.
 * @param {number} count
 * @param {number} index
 * @param {1 | -1} step
 */
export function focusStep(count, index, step) {
  if (count <= 0) return -1;
  if (index < 0 || index >= count) return step > 0 ? 0 : count - 1;
  return (index + step + count) % count;
}
