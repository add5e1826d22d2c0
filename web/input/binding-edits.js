import { ACTIONS, fixedKeyMeaning, isAction } from './actions.js';
import { isBindable, isMouseCode, keyName } from './key-codes.js';

/**
 * Changes to a set of bindings. Each answers a new set and leaves the one it was given alone.
 * @typedef {import('./actions.js').Bindings} Bindings
 * @typedef {{ ok: true, bindings: Record<string, string[]>, takenFrom: string | null } | { ok: false, reason: string }} BindResult
 */

/**
 * @param {Bindings} bindings
 * @param {string} action
 * @returns {string[]}
 */
function codesOf(bindings, action) {
  const codes = Object.hasOwn(bindings, action) ? bindings[action] : null;
  return Array.isArray(codes) ? [...codes] : [];
}

/** @param {Bindings} bindings */
function copyOf(bindings) {
  return Object.fromEntries(ACTIONS.map(({ id }) => [id, codesOf(bindings, id)]));
}

/** @param {unknown} action */
function checkAction(action) {
  if (!isAction(action)) throw new TypeError(`unknown action ${JSON.stringify(action)}`);
}

/**
 * Puts a code on an action: in place of its first or second key (position 0 or 1, when that
 * key exists), otherwise after its keys. The code leaves every other action.
 * @param {Bindings} bindings
 * @param {string} action
 * @param {number} position
 * @param {string} code
 * @returns {BindResult}
 */
export function bindKey(bindings, action, position, code) {
  checkAction(action);
  const meaning = typeof code === 'string' ? fixedKeyMeaning(code) : undefined;
  if (meaning !== undefined) return { ok: false, reason: `${keyName(code)} is fixed (${meaning}).` };
  if (!isBindable(code)) {
    const mouse = typeof code === 'string' && isMouseCode(code);
    return { ok: false, reason: mouse ? 'That mouse button cannot be bound.' : 'That key cannot be bound.' };
  }
  const next = copyOf(bindings);
  let takenFrom = null;
  for (const { id } of ACTIONS) {
    if (id === action || !next[id].includes(code)) continue;
    next[id] = next[id].filter((other) => other !== code);
    takenFrom = id;
  }
  const own = next[action].filter((other) => other !== code);
  if ((position === 0 || position === 1) && position < own.length) own[position] = code;
  else own.push(code);
  next[action] = own.slice(0, 2);
  return { ok: true, bindings: next, takenFrom };
}

/**
 * Takes the key at a position off an action.
 * @param {Bindings} bindings
 * @param {string} action
 * @param {number} position
 */
export function unbindKey(bindings, action, position) {
  checkAction(action);
  const next = copyOf(bindings);
  if (position === 0 || position === 1) next[action].splice(position, 1);
  return next;
}

/**
 * Codes bound to more than one action, or to a fixed key, each with its actions in table order.
 * @param {Bindings} bindings
 * @returns {{ code: string, actions: string[] }[]}
 */
export function conflicts(bindings) {
  /** @type {Map<string, string[]>} */
  const byCode = new Map();
  for (const { id } of ACTIONS) {
    for (const code of codesOf(bindings, id)) {
      const actions = byCode.get(code) ?? [];
      if (!actions.includes(id)) actions.push(id);
      byCode.set(code, actions);
    }
  }
  return [...byCode]
    .filter(([code, actions]) => actions.length > 1 || fixedKeyMeaning(code) !== undefined)
    .map(([code, actions]) => ({ code, actions }));
}
