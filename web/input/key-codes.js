import { fixedKeyMeaning } from './actions.js';

/** Names shown for codes that do not show themselves. */
const KEY_NAMES = new Map([
  ['Space', 'Space'], ['Enter', 'Enter'], ['NumpadEnter', 'Num Enter'], ['Tab', 'Tab'],
  ['Backspace', 'Backspace'], ['Minus', '-'], ['Equal', '='], ['BracketLeft', '['], ['BracketRight', ']'],
  ['Semicolon', ';'], ['Quote', '\''], ['Backquote', '`'], ['Backslash', '\\'], ['Comma', ','],
  ['Period', '.'], ['Slash', '/'],
  ['ShiftLeft', 'Shift'], ['ShiftRight', 'Right Shift'], ['ControlLeft', 'Ctrl'], ['ControlRight', 'Right Ctrl'],
  ['AltLeft', 'Alt'], ['AltRight', 'Right Alt'], ['MetaLeft', 'Meta'], ['MetaRight', 'Right Meta'],
  ['ArrowUp', '↑'], ['ArrowDown', '↓'], ['ArrowLeft', '←'], ['ArrowRight', '→'],
  ['CapsLock', 'Caps Lock'], ['Insert', 'Ins'], ['Delete', 'Del'], ['Home', 'Home'], ['End', 'End'],
  ['PageUp', 'PgUp'], ['PageDown', 'PgDn'], ['ContextMenu', 'Menu'],
  ['NumpadAdd', 'Num +'], ['NumpadSubtract', 'Num -'], ['NumpadMultiply', 'Num *'], ['NumpadDivide', 'Num /'],
  ['NumpadDecimal', 'Num .'],
  ['Mouse0', 'Left click'], ['Mouse1', 'Middle click'], ['Mouse2', 'Right click'],
  ['Mouse3', 'Mouse back'], ['Mouse4', 'Mouse forward'],
]);

const MOUSE_BUTTONS = new Set(['Mouse0', 'Mouse1', 'Mouse2', 'Mouse3', 'Mouse4']);

/** @param {string} code */
export function isMouseCode(code) {
  return code.startsWith('Mouse');
}

/**
 * Letters and digits only, not "Unidentified", not a fixed key, and for the mouse one of its
 * five buttons.
 * @param {unknown} code
 * @returns {code is string}
 */
export function isBindable(code) {
  if (typeof code !== 'string' || !/^[A-Za-z0-9]+$/.test(code)) return false;
  if (code === 'Unidentified' || fixedKeyMeaning(code) !== undefined) return false;
  return !isMouseCode(code) || MOUSE_BUTTONS.has(code);
}

/**
 * The name of a code on screen.
 * @param {string} code
 */
export function keyName(code) {
  const named = KEY_NAMES.get(code);
  if (named !== undefined) return named;
  const short = /^(?:Key([A-Z])|Digit([0-9])|Numpad([0-9]))$/.exec(code);
  if (!short) return code;
  return short[3] !== undefined ? `Num ${short[3]}` : (short[1] ?? short[2]);
}

/**
 * An action's keys as they read on screen: "W / ↑", or "-" with none.
 * @param {import('./actions.js').Bindings} bindings
 * @param {string} action
 */
export function actionKeys(bindings, action) {
  const codes = Object.hasOwn(bindings, action) ? bindings[action] : [];
  return codes.length === 0 ? '-' : codes.map(keyName).join(' / ');
}
