import { ACTIONS, FIXED_KEYS, PRESETS } from '../input/actions.js';
import { actionKeys, keyName } from '../input/key-codes.js';
import { paragraph, table } from './guide-blocks.js';

/**
 * The guide's "controls" section from the player's bindings: paragraphs that name the keys
 * actually bound, and one table for each group of actions.
 * @typedef {import('../input/actions.js').Bindings} Bindings
 * @typedef {import('./guide-blocks.js').Block} Block
 */

export const UNBOUND = 'none yet (Controls)';
const KEY_HEAD = /** @type {const} */ (['Key', 'Does']);
const BUTTON_HEAD = /** @type {const} */ (['Button', 'Does']);
const FIRST_SLOTS = 12;

/**
 * @param {Bindings} bindings
 * @param {string} action
 */
export function boundKeys(bindings, action) {
  const codes = Object.hasOwn(bindings, action) ? bindings[action] : [];
  return codes.length === 0 ? UNBOUND : actionKeys(bindings, action);
}

/** @param {Bindings} bindings @param {string} group */
const groupRows = (bindings, group) => ACTIONS
  .filter((action) => action.group === group)
  .map((action) => /** @type {[string, string]} */ ([boundKeys(bindings, action.id), action.label]));

/** @param {Bindings} bindings @param {number} slot */
const slotBound = (bindings, slot) => (bindings[`slot${slot}`] ?? []).length > 0;

/**
 * Spells 1 to 12 in one row while they sit on their own run of keys ("1 ... ="); else a row
 * for each slot.
 * @param {Bindings} bindings
 * @returns {[string, string][]}
 */
export function spellRows(bindings) {
  const slots = ACTIONS.filter((action) => action.group === 'Spells');
  const onTheirRun = slots.slice(0, FIRST_SLOTS).every(({ id, standard }) => {
    const codes = bindings[id] ?? [];
    return codes.length === 1 && codes[0] === standard[0];
  });
  if (!onTheirRun) return slots.map((action) => [boundKeys(bindings, action.id), action.label]);
  const run = `${keyName(slots[0].standard[0])} ... ${keyName(slots[FIRST_SLOTS - 1].standard[0])}`;
  const memory = slots.slice(FIRST_SLOTS);
  if (memory.every((_, index) => slotBound(bindings, FIRST_SLOTS + index))) {
    const [thirteen, fourteen] = memory.map((action) => actionKeys(bindings, action.id));
    return [[run, `Ready spell 1 to 12 (${thirteen} and ${fourteen} for 13 and 14)`]];
  }
  return [[run, 'Ready spell 1 to 12'], ...memory.map((action) => /** @type {[string, string]} */ ([boundKeys(bindings, action.id), action.label]))];
}

/** @param {string} text */
const capitalised = (text) => text.charAt(0).toUpperCase() + text.slice(1);

/**
 * @param {Bindings} bindings
 * @param {import('../input/actions.js').PresetId | null} preset null for a page that shows the defaults
 * @returns {Block[]}
 */
function keyParagraphs(bindings, preset) {
  const keys = (action) => `**${boundKeys(bindings, action)}**`;
  const layout = PRESETS.find((entry) => entry.id === preset);
  return [
    paragraph(`**Keyboard and mouse.** Move with ${keys('forward')} and ${keys('back')}, step aside with ${keys('strafeLeft')} and ${keys('strafeRight')}, `
      + `turn with ${keys('turnLeft')} and ${keys('turnRight')}. Jump with ${keys('jump')}, crouch with ${keys('crouch')} and hold ${keys('run')} to run. `
      + `Cast the readied spell with ${keys('cast')}; use doors and lifts with ${keys('use')}.`),
    paragraph(`**Key layouts.** Two layouts come with the game: ${PRESETS.map((entry) => `**${entry.label}**`).join(' and ')}. `
      + (layout ? `You play with **${layout.label}**, and every key can be changed in Controls.`
        : `The keys here are those of **${PRESETS[0].label}**; in the game, every key can be changed in Controls.`)),
    paragraph(`**Mouse look.** Click the arena to give it the mouse: moving the mouse then turns you and looks up and down, `
      + `and **${keyName('Escape')}** gives the mouse back. ${keys('pitchLock')} locks looking up and down.`),
    paragraph(`**Fullscreen.** **F11** fills the screen and leaves it again; holding **${keyName('Escape')}** for a second also leaves it.`),
    paragraph('**The arena menu.** The ⚙ button in the arena opens Config, Fullscreen and Leave arena. '
      + `**${keyName('F1')}** opens Config and **${keyName('KeyL')}** leaves the arena.`),
  ];
}

/**
 * @param {{ bindings: Bindings, preset: import('../input/actions.js').PresetId | null, gamepadRows: readonly (readonly [string, string])[] }} input
 * @returns {Block[]}
 */
export function controlsBlocks({ bindings, preset, gamepadRows }) {
  const fixed = FIXED_KEYS.map(({ code, meaning }) => /** @type {[string, string]} */ ([keyName(code), capitalised(meaning)]));
  return [
    ...keyParagraphs(bindings, preset),
    paragraph('**Moving**'),
    table(groupRows(bindings, 'Move'), KEY_HEAD),
    paragraph('**Acting**'),
    table(groupRows(bindings, 'Act'), KEY_HEAD),
    paragraph('**Spells**'),
    table(spellRows(bindings), KEY_HEAD),
    paragraph('**Other keys**'),
    table([...groupRows(bindings, 'Other'), ...fixed], KEY_HEAD),
    ...(gamepadRows.length > 0 ? [paragraph('**Gamepad**'), table(gamepadRows, BUTTON_HEAD)] : []),
  ];
}
