import {
  STATS, firstEmptySlot, keepKnown, listPicksLeft, readiedSlots, sameKeys, sizedKeys, statRulesFrom, statsOf,
} from './rules/index.js';

/**
 * The spellbook's page state: each edited value beside the value stored on the server.
 * @typedef {ReturnType<typeof spellbookState>} SpellbookState
 */

/** @param {any} character @param {any} client */
export function spellbookState(character, client) {
  const rules = statRulesFrom(client.statRules);
  const stats = statsOf(character);
  const slots = readiedSlots(stats, rules, character.class);
  const keys = sizedKeys((character.spellKeys ?? []).map((/** @type {any} */ key) => (typeof key === 'number' ? key : key.spell)), slots);
  const listLevels = Array.from(character.listLevels ?? [], (level) => Math.max(1, Number(level) || 0));
  return {
    rules,
    slots,
    stored: { keys, stats, listLevels },
    edited: { keys: keys.slice(), stats: stats.slice(), listLevels: listLevels.slice() },
    selectedSlot: firstEmptySlot(keys),
  };
}

/** @param {SpellbookState} state */
export function changed(state) {
  const { stored, edited } = state;
  return !sameKeys(stored.keys, edited.keys) || !sameKeys(stored.stats, edited.stats) || !sameKeys(stored.listLevels, edited.listLevels);
}

/** Picks left with the edited research. @param {any} character @param {SpellbookState} state */
export function picksLeft(character, state) {
  const stored = listPicksLeft(character.level, character.lists ?? [], state.stored.listLevels);
  const bonus = (character.spellPicks ?? stored) - stored;
  return listPicksLeft(character.level, character.lists ?? [], state.edited.listLevels, bonus);
}

/** Stat points still free on the page. @param {any} character @param {SpellbookState} state */
export function pointsLeft(character, state) {
  const spent = STATS.reduce((sum, _, i) => sum + (state.edited.stats[i] - state.stored.stats[i]), 0);
  return Math.max(0, (character.statPoints ?? 0) - spent);
}

/** Readied spells the edited research no longer allows leave their slots. @param {SpellbookState} state @param {(spell: number) => boolean} known */
export function dropUnknown(state, known) {
  state.edited.keys = keepKnown(state.edited.keys, known);
}

/** The changes `saveCharacter` sends. @param {SpellbookState} state */
export function saveChanges(state) {
  return {
    spellKeys: state.edited.keys,
    scores: Object.fromEntries(STATS.map((name, i) => [name, state.edited.stats[i]])),
    listLevels: state.edited.listLevels,
  };
}
