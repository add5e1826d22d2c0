/**
 * The bindable actions of the arena, the two presets of default keys and the keys that can
 * never be rebound. Codes are the `code` of keyboard events, or "Mouse0" to "Mouse4" for the
 * mouse buttons (left, middle, right, back, forward).
 * @typedef {'standard' | 'classic'} PresetId
 * @typedef {{ group: string, id: string, label: string, standard: readonly string[], classic: readonly string[] }} Action
 * @typedef {Record<string, readonly string[]>} Bindings action id to at most 2 codes
 */

const SLOT_KEYS = [
  'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7',
  'Digit8', 'Digit9', 'Digit0', 'Minus', 'Equal', 'BracketLeft', 'BracketRight',
];

/** [group, id, label, Standard keys, Classic keys] */
const ACTION_ROWS = [
  ['Move', 'forward', 'Move forward', ['KeyW', 'ArrowUp'], ['ArrowUp', 'Mouse2']],
  ['Move', 'back', 'Move back', ['KeyS', 'ArrowDown'], ['ArrowDown']],
  ['Move', 'strafeLeft', 'Step left', ['KeyA'], ['KeyQ']],
  ['Move', 'strafeRight', 'Step right', ['KeyD'], ['KeyW']],
  ['Move', 'turnLeft', 'Turn left', ['ArrowLeft'], ['ArrowLeft']],
  ['Move', 'turnRight', 'Turn right', ['ArrowRight'], ['ArrowRight']],
  ['Move', 'lookUp', 'Look up (hold)', [], ['KeyS']],
  ['Move', 'lookDown', 'Look down (hold)', [], ['KeyX']],
  ['Move', 'lookCenter', 'Look ahead (level the view)', [], ['KeyD']],
  ['Move', 'pitchLock', 'Mouse up/down lock (on / off)', ['KeyY'], ['KeyY']],
  ['Move', 'run', 'Run (hold)', ['ShiftLeft', 'ShiftRight'], ['ShiftLeft', 'ShiftRight']],
  ['Move', 'jump', 'Jump / fly up', ['Space'], ['KeyA']],
  ['Move', 'crouch', 'Crouch / fly down', ['KeyC'], ['KeyZ']],
  ['Act', 'cast', 'Cast the readied spell', ['Mouse0', 'KeyF'], ['Mouse0', 'Enter']],
  ['Act', 'stopSong', 'Stop song (Bard)', ['KeyG'], ['KeyG']],
  ['Act', 'use', 'Use (doors, lifts; rise as a ghost)', ['KeyE'], ['Space', 'KeyE']],
  ['Act', 'bias', 'How the shrine or pool stands', ['KeyB'], ['KeyB']],
  ['Act', 'torch', 'Carry a light (on / off)', ['KeyT'], ['KeyT']],
  ['Other', 'chat', 'Chat', ['Enter', 'NumpadEnter'], ['Quote', 'Slash']],
  ['Other', 'chatTab', 'Next chat tab (Classic: chat filter; Shift: back)', ['Backquote'], ['Backquote']],
  ['Other', 'scoreboard', 'Scoreboard (hold)', ['Tab'], ['Tab']],
  ['Other', 'minimap', 'Minimap on / off (with Shift: its size)', ['KeyN'], ['KeyN']],
  ['Other', 'roster', 'Player list: full / compact / dead only / hidden', ['KeyP'], ['KeyP']],
  ['Other', 'matchInfo', 'Match info: full / compact / minimal', ['KeyI'], ['KeyI']],
  ...SLOT_KEYS.map((code, slot) => [
    'Spells', `slot${slot}`, `Spell slot ${slot + 1}${slot >= 12 ? ' (Memory)' : ''}`, [code], [code],
  ]),
];

/** @type {readonly Action[]} */
export const ACTIONS = Object.freeze(ACTION_ROWS.map(([group, id, label, standard, classic]) => Object.freeze({
  group, id, label, standard: Object.freeze(standard), classic: Object.freeze(classic),
})));

/** @type {ReadonlyMap<string, number>} action id to its place in the table */
const ACTION_INDEX = new Map(ACTIONS.map((action, index) => [action.id, index]));

export const PRESETS = Object.freeze([
  Object.freeze({
    id: 'standard',
    label: 'Standard (WASD)',
    title: 'W A S D move and step, Space jumps, C crouches, the mouse looks, Enter chats',
    notes: Object.freeze({}),
  }),
  Object.freeze({
    id: 'classic',
    label: 'Classic',
    title: 'The old arena keys: the arrows move and turn (right click walks too), Q / W step, A jumps, '
      + 'Z crouches, S / X look up and down, D levels the view, Enter casts, Space uses, \' chats',
    notes: Object.freeze({
      forward: 'also on right click (held)',
      cast: 'also on Enter (F is free)',
      chat: 'on \' and / (Enter casts)',
      use: 'on Space and E (A jumps)',
      crouch: 'on Z (under A)',
    }),
  }),
]);

/** Keys that are never bindable, with what they do. */
export const FIXED_KEYS = Object.freeze([
  ['Escape', 'close menus'],
  ['F1', 'settings (Modern: the Config menu)'],
  ['F10', 'Modern / Classic (or Hybrid)'],
  ['KeyK', 'character'],
  ['KeyH', 'show / hide the key help (remembered)'],
  ['KeyL', 'leave the arena'],
  ['KeyM', 'mute'],
  ['KeyV', 'look projection'],
  ['KeyR', 'always run'],
].map(([code, meaning]) => Object.freeze({ code, meaning })));

const FIXED_MEANINGS = new Map(FIXED_KEYS.map(({ code, meaning }) => [code, meaning]));

/** Look-key settings that follow the preset. */
export const PRESET_LOOK_DEFAULTS = Object.freeze({
  standard: Object.freeze({ step: 3, pitchLock: false }),
  classic: Object.freeze({ step: 2, pitchLock: true }),
});

/** @param {unknown} id @returns {id is PresetId} */
export function isPreset(id) {
  return id === 'standard' || id === 'classic';
}

/** @param {unknown} id @returns {id is string} */
export function isAction(id) {
  return typeof id === 'string' && ACTION_INDEX.has(id);
}

/** @param {string} id @returns {number} the action's place in the table, or -1 */
export function actionIndex(id) {
  return ACTION_INDEX.get(id) ?? -1;
}

/**
 * @param {string} code
 * @returns {string | undefined} the meaning of a fixed key
 */
export function fixedKeyMeaning(code) {
  return FIXED_MEANINGS.get(code);
}

/**
 * A fresh copy of a preset's keys.
 * @param {PresetId} preset
 * @returns {Record<string, string[]>}
 */
export function presetDefaults(preset) {
  return Object.fromEntries(ACTIONS.map((action) => [action.id, [...action[preset]]]));
}
