import { changed, pointsLeft, picksLeft, spellbookState } from '../../menus/spellbook-state.js';
import { POINTS_PER_LEVEL, STAT_MAX, isArchMagus, plural, spendConfirmText } from '../../menus/rules/index.js';

/**
 * What the character manager shows beside the Modern spellbook's page state: the tab it
 * opens on, the lines under the statistics, and whether Save asks first.
 */

/** @param {any} character @returns {'spells' | 'research'} */
export const openingTab = (character) => ((character.spellPicks ?? 0) > 0 ? 'research' : 'spells');

/** @param {number} n */
const ordinal = (n) => {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${['th', 'st', 'nd', 'rd'][n % 10] ?? 'th'}`;
};

/** "the 3rd level". @param {number} level */
export const levelLine = (level) => `the ${ordinal(level)} level`;

/**
 * The line under the ten statistics.
 * @param {any} character @param {import('../../menus/spellbook-state.js').SpellbookState} state
 */
export function statPointsLine(character, state) {
  if (isArchMagus(character.class)) return `An Arch Magus's stats are all ${STAT_MAX}`;
  const points = character.statPoints ?? 0;
  if (points <= 0) return `${POINTS_PER_LEVEL} Stat Points each level`;
  const left = pointsLeft(character, state);
  const chosen = points - left;
  return `${left} Stat Point${plural(left, '', 's')} to spend${chosen > 0 ? ` (${chosen} chosen)` : ''}`;
}

/** The research tab's head line and whether it is green. @param {any} character @param {import('../../menus/spellbook-state.js').SpellbookState} state */
export function picksLine(character, state) {
  const picks = picksLeft(character, state);
  if (picks <= 0) return { text: 'You currently have no Spell List Picks.', good: false };
  if (picks === 1) return { text: 'You currently have 1 Spell List Pick.', good: true };
  return { text: `You currently have ${picks} Spell List Picks.`, good: true };
}

/** The spend confirmation's text, or null when Save goes at once. @param {import('../../menus/spellbook-state.js').SpellbookState} state */
export const spendQuestion = (state) => spendConfirmText(state.stored.stats, state.edited.stats);

export { changed, pointsLeft, picksLeft, spellbookState };
