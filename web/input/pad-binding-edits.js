import { MENU_ACTION, PAD_ACTIONS, buttonsOf, isPadAction, isPadButton, padActionLabel, padButtonName } from './pad-actions.js';

/**
 * Changes to a set of controller bindings. Each answers a new set and leaves the one it was
 * given alone.
 * @typedef {import('./pad-actions.js').PadBindings} PadBindings
 * @typedef {{ ok: true, bindings: Record<string, number[]>, takenFrom: string | null } | { ok: false, reason: string }} PadBindResult
 */

/** @param {PadBindings} bindings */
function copyOf(bindings) {
  return Object.fromEntries(PAD_ACTIONS.map(({ id }) => [id, buttonsOf(bindings, id)]));
}

/** @param {unknown} action */
function checkAction(action) {
  if (!isPadAction(action)) throw new TypeError(`unknown pad action ${JSON.stringify(action)}`);
}

/**
 * Puts a button on an action, in place of its first or second button (position 0 or 1, when
 * that one exists), otherwise after its buttons. The button leaves every other action, except
 * that the menu never loses its only button.
 * @param {PadBindings} bindings
 * @param {string} action
 * @param {number} position
 * @param {number} button
 * @param {import('./pad-actions.js').PadKind} kind
 * @returns {PadBindResult}
 */
export function bindPadButton(bindings, action, position, button, kind) {
  checkAction(action);
  if (!isPadButton(button)) return { ok: false, reason: 'That button cannot be bound.' };
  const next = copyOf(bindings);
  const menu = next[MENU_ACTION];
  if (action !== MENU_ACTION && menu.length === 1 && menu[0] === button) {
    return {
      ok: false,
      reason: `${padButtonName(button, kind)} is the menu's only button - give "${padActionLabel(MENU_ACTION)}" a second one first.`,
    };
  }
  let takenFrom = null;
  for (const { id } of PAD_ACTIONS) {
    if (id === action || !next[id].includes(button)) continue;
    next[id] = next[id].filter((other) => other !== button);
    takenFrom = id;
  }
  const own = next[action].filter((other) => other !== button);
  if ((position === 0 || position === 1) && position < own.length) own[position] = button;
  else own.push(button);
  next[action] = own.slice(0, 2);
  return { ok: true, bindings: next, takenFrom };
}

/**
 * Takes the button at a position off an action; the menu keeps its last button.
 * @param {PadBindings} bindings
 * @param {string} action
 * @param {number} position
 * @returns {PadBindResult}
 */
export function unbindPadButton(bindings, action, position) {
  checkAction(action);
  const next = copyOf(bindings);
  if (action === MENU_ACTION && next[MENU_ACTION].length <= 1) {
    return { ok: false, reason: 'Not cleared: the menu needs a button (a pad alone could not reach the settings otherwise).' };
  }
  if (position === 0 || position === 1) next[action].splice(position, 1);
  return { ok: true, bindings: next, takenFrom: null };
}

/**
 * Buttons bound to more than one action, each with its actions in table order.
 * @param {PadBindings} bindings
 * @returns {{ button: number, actions: string[] }[]}
 */
export function padConflicts(bindings) {
  /** @type {Map<number, string[]>} */
  const byButton = new Map();
  for (const { id } of PAD_ACTIONS) {
    for (const button of buttonsOf(bindings, id)) {
      const actions = byButton.get(button) ?? [];
      if (!actions.includes(id)) actions.push(id);
      byButton.set(button, actions);
    }
  }
  return [...byButton].filter(([, actions]) => actions.length > 1).map(([button, actions]) => ({ button, actions }));
}
