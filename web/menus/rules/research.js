/**
 * Spell list research: picks, raising a list, and what each position of a list is to the
 * character.
 * @typedef {'known' | 'above-level' | 'next-pick' | 'locked'} SpellState
 */

export const RESEARCH_STEP = 2;
export const LIST_LEVEL_MOST = 49;

/**
 * @param {number} level
 * @param {ArrayLike<number>} lists the character's list numbers, 0 for none
 * @param {ArrayLike<number>} listLevels research level per list
 * @param {number} [bonus] extra picks
 */
export function listPicksLeft(level, lists, listLevels, bonus = 0) {
  let spent = 0;
  for (let i = 0; i < lists.length; i++) if (lists[i] > 0) spent += Math.floor((listLevels[i] ?? 0) / 2);
  return Math.max(0, level + bonus - spent);
}

/**
 * The list levels with one list researched two levels further, at most 49.
 * @param {ArrayLike<number>} listLevels @param {number} index
 * @returns {number[]}
 */
export function researchList(listLevels, index) {
  const levels = Array.from(listLevels);
  if (index >= 0 && index < levels.length) levels[index] = Math.min(LIST_LEVEL_MOST, levels[index] + RESEARCH_STEP);
  return levels;
}

/** Whether a list can be researched now. @param {number} picks @param {number} listLevel */
export const mayResearch = (picks, listLevel) => picks > 0 && listLevel < LIST_LEVEL_MOST;

/**
 * Research taken back: two levels lower, never below the stored level.
 * @param {ArrayLike<number>} edited @param {ArrayLike<number>} stored @param {number} index
 */
export function undoResearch(edited, stored, index) {
  const levels = Array.from(edited);
  levels[index] = Math.max(stored[index], levels[index] - RESEARCH_STEP);
  return levels;
}

/**
 * @param {number} position 1-based position in the list
 * @param {number} research the list's research level
 * @param {number} level the character's level
 * @param {number} gate the least level that knows the spell
 * @returns {SpellState}
 */
export function spellState(position, research, level, gate = 0) {
  if (position <= research && position <= level && level >= gate) return 'known';
  if (position <= research) return 'above-level';
  if (position <= research + RESEARCH_STEP) return 'next-pick';
  return 'locked';
}

export const SPELL_STATE_TEXT = Object.freeze({
  known: 'known',
  'above-level': 'researched - usable at its level',
  'next-pick': 'the next pick researches it',
  locked: 'not researched',
});
