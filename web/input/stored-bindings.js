import { ACTIONS, isPreset, presetDefaults } from './actions.js';
import { isBindable, isMouseCode } from './key-codes.js';

/**
 * The stored form of the bindings ("cv.keys"): a JSON object with a member for each action
 * whose keys differ from the preset's (a list of codes), "v" the format version 2, and "p" the
 * preset when it is not "standard". Nothing is stored for the Standard preset unchanged.
 * Older builds wrote no "v": their mouse buttons were fixed, with the left button casting.
 */

const FORMAT = 2;

/**
 * @param {string | null} text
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
 * The bindable codes of a stored list, each once, as that form version had them.
 * @param {unknown[]} list
 * @param {string} action
 * @param {boolean} current
 */
function storedCodes(list, action, current) {
  const codes = [...new Set(list.filter(isBindable))];
  if (current) return codes.slice(0, 2);
  if (action === 'cast') return ['Mouse0', ...codes.filter((code) => code !== 'Mouse0')].slice(0, 2);
  return codes.filter((code) => !isMouseCode(code)).slice(0, 2);
}

/**
 * A code or button left on several actions stays with the first of them that the stored object
 * named, or the first of them when it named none, and leaves the others.
 * @template T
 * @param {Record<string, T[]>} bindings
 * @param {ReadonlySet<string>} named
 * @param {readonly { id: string }[]} actions in their order
 */
export function resolveShared(bindings, named, actions) {
  /** @type {Map<T, string[]>} */
  const holders = new Map();
  for (const { id } of actions) {
    for (const code of bindings[id]) holders.set(code, [...(holders.get(code) ?? []), id]);
  }
  for (const [code, ids] of holders) {
    if (ids.length < 2) continue;
    const keeper = ids.find((id) => named.has(id)) ?? ids[0];
    for (const id of ids) {
      if (id !== keeper) bindings[id] = bindings[id].filter((other) => other !== code);
    }
  }
}

/**
 * Reads a stored "cv.keys"; anything unreadable gives the Standard preset's keys.
 * @param {string | null} text
 * @returns {{ preset: import('./actions.js').PresetId, bindings: Record<string, string[]> }}
 */
export function readStoredBindings(text) {
  const stored = parseObject(text);
  const preset = stored && isPreset(stored.p) ? stored.p : 'standard';
  const bindings = presetDefaults(preset);
  if (!stored) return { preset, bindings };
  const current = stored.v === FORMAT;
  const named = new Set();
  for (const { id } of ACTIONS) {
    const list = Object.hasOwn(stored, id) ? stored[id] : null;
    if (!Array.isArray(list)) continue;
    named.add(id);
    bindings[id] = storedCodes(list, id, current);
  }
  resolveShared(bindings, named, ACTIONS);
  return { preset, bindings };
}

/**
 * @param {readonly unknown[]} a
 * @param {readonly unknown[]} b
 */
function sameList(a, b) {
  return a.length === b.length && a.every((code, index) => code === b[index]);
}

/**
 * The text to store for a set of bindings, or null when the key is to be removed.
 * @param {import('./actions.js').Bindings} bindings
 * @param {import('./actions.js').PresetId} preset
 * @returns {string | null}
 */
export function storedBindingsText(bindings, preset) {
  if (!isPreset(preset)) throw new TypeError(`unknown preset ${JSON.stringify(preset)}`);
  /** @type {Record<string, unknown>} */
  const stored = {};
  for (const action of ACTIONS) {
    const codes = Object.hasOwn(bindings, action.id) && Array.isArray(bindings[action.id]) ? bindings[action.id] : [];
    if (!sameList(codes, action[preset])) stored[action.id] = codes;
  }
  if (Object.keys(stored).length === 0 && preset === 'standard') return null;
  stored.v = FORMAT;
  if (preset !== 'standard') stored.p = preset;
  return JSON.stringify(stored);
}
