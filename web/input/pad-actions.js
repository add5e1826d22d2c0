/**
 * The controller's bindable actions, its buttons and their names for the three kinds of pad.
 * Buttons are numbered as in the browser's standard layout; any number from 0 to 31 can be
 * bound (16 and up are extra buttons).
 * @typedef {'xbox' | 'ps' | 'neutral'} PadKind
 * @typedef {{ id: string, label: string, group: 'actions' | 'spells', defaults: readonly number[] }} PadAction
 * @typedef {Record<string, readonly number[]>} PadBindings action id to at most 2 buttons
 */

export const BUTTONS = Object.freeze({
  A: 0, B: 1, X: 2, Y: 3, LB: 4, RB: 5, LT: 6, RT: 7, BACK: 8, START: 9,
  L_STICK: 10, R_STICK: 11, UP: 12, DOWN: 13, LEFT: 14, RIGHT: 15,
});
export const MAX_BUTTON = 31;

const B = BUTTONS;
/** [id, label, default buttons] */
const ACTION_ROWS = [
  ['cast', 'Cast the readied spell', [B.RT, B.LT]],
  ['jump', 'Jump / fly up (hold)', [B.A]],
  ['crouch', 'Crouch / fly down (hold)', [B.B]],
  ['use', 'Use: doors, lifts, levers; rise as a ghost', [B.X]],
  ['run', 'Run (hold; the left stick at its edge runs too)', [B.L_STICK]],
  ['scoreboard', 'Scoreboard (hold; the right stick scrolls it)', [B.Y, B.BACK]],
  ['nextSlot', 'Next spell', [B.RB, B.RIGHT]],
  ['prevSlot', 'Previous spell', [B.LB, B.LEFT]],
  ['bias', 'How the shrine or pool here stands', [B.UP]],
  ['autoRun', 'Always run on / off', [B.DOWN]],
  ['torch', 'Carry a light (on / off)', []],
  ['minimap', 'Minimap on / off', []],
  ['view', 'Look projection', []],
  ['menu', 'Config menu', [B.START]],
];

/** @type {readonly PadAction[]} */
export const PAD_ACTIONS = Object.freeze([
  ...ACTION_ROWS.map(([id, label, defaults]) => Object.freeze({ id, label, group: 'actions', defaults: Object.freeze(defaults) })),
  ...Array.from({ length: 14 }, (_, slot) => Object.freeze({
    id: `slot${slot}`,
    label: `Spell slot ${slot + 1}${slot >= 12 ? ' (Memory)' : ''}`,
    group: 'spells',
    defaults: Object.freeze([]),
  })),
]);

const ACTION_BY_ID = new Map(PAD_ACTIONS.map((action) => [action.id, action]));
export const MENU_ACTION = 'menu';

/** @param {unknown} id */
export const isPadAction = (id) => typeof id === 'string' && ACTION_BY_ID.has(id);

/** @param {string} id */
export const padActionLabel = (id) => ACTION_BY_ID.get(id)?.label ?? id;

/** @returns {Record<string, number[]>} every action with its default buttons */
export function defaultPadBindings() {
  return Object.fromEntries(PAD_ACTIONS.map(({ id, defaults }) => [id, [...defaults]]));
}

/** @param {unknown} button */
export const isPadButton = (button) => Number.isInteger(button) && button >= 0 && button <= MAX_BUTTON;

/**
 * @param {PadBindings} bindings
 * @param {string} action
 * @returns {number[]}
 */
export function buttonsOf(bindings, action) {
  const buttons = bindings !== null && typeof bindings === 'object' && Object.hasOwn(bindings, action) ? bindings[action] : null;
  return Array.isArray(buttons) ? buttons.filter(isPadButton) : [];
}

const PS_WORDS = /054c|playstation|dualshock|dualsense|sony|ps[345]\b/;
const XBOX_WORDS = /045e|xbox|xinput|x-box/;

/**
 * @param {unknown} id the controller's id text
 * @returns {PadKind}
 */
export function padKind(id) {
  const text = typeof id === 'string' ? id.toLowerCase() : '';
  if (PS_WORDS.test(text)) return 'ps';
  if (XBOX_WORDS.test(text)) return 'xbox';
  return 'neutral';
}

const DPAD = ['D-pad up', 'D-pad down', 'D-pad left', 'D-pad right'];
/** Buttons 0 to 16 by kind. */
const NAMES = {
  xbox: ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', 'View', 'Menu', 'L3', 'R3', ...DPAD, 'Xbox button'],
  ps: ['Cross', 'Circle', 'Square', 'Triangle', 'L1', 'R1', 'L2', 'R2', 'Share', 'Options', 'L3', 'R3', ...DPAD, 'PS button'],
  neutral: [
    'A / Cross', 'B / Circle', 'X / Square', 'Y / Triangle', 'LB / L1', 'RB / R1', 'LT / L2', 'RT / R2',
    'Select / Back', 'Start / Menu', 'L3', 'R3', ...DPAD, 'Home / Guide',
  ],
};

/**
 * @param {number} button
 * @param {PadKind} kind
 */
export function padButtonName(button, kind) {
  const names = Object.hasOwn(NAMES, kind) ? NAMES[kind] : NAMES.neutral;
  return Number.isInteger(button) && button >= 0 && button < names.length ? names[button] : `Button ${button}`;
}

/**
 * The names of an action's buttons joined by ", ", or "-" when it has none.
 * @param {PadBindings} bindings
 * @param {string} action
 * @param {PadKind} kind
 */
export function padActionButtons(bindings, action, kind) {
  const buttons = buttonsOf(bindings, action);
  return buttons.length === 0 ? '-' : buttons.map((button) => padButtonName(button, kind)).join(', ');
}

/**
 * The rows of the controller's help: the two sticks, then every bound action.
 * @param {PadBindings} bindings
 * @param {PadKind} kind
 * @returns {[string, string][]}
 */
export function padHelpRows(bindings, kind) {
  /** @type {[string, string][]} */
  const rows = [
    ['Left stick', 'Move and step sideways (push to the edge to run)'],
    ['Right stick', 'Turn and look up/down (Mouse sensitivity scales it)'],
  ];
  for (const { id, label } of PAD_ACTIONS) {
    if (buttonsOf(bindings, id).length > 0) rows.push([padActionButtons(bindings, id, kind), label]);
  }
  return rows;
}
