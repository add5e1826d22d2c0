import { ARCH_MAGUS } from './classes.js';
import { listPicksLeft } from './research.js';
import { STAT_START } from './stats.js';

/**
 * The resets of the spellbook: stats back to 80, research back to level 1. What each may do,
 * and the words of their dialogs.
 */

export const RESET_WORD = 'RESET';
const UNLIMITED = 255;

/** Resets left for a character, or null for no limit. @param {unknown} statResets */
export function resetsLeft(statResets) {
  return Number.isInteger(statResets) && /** @type {number} */ (statResets) !== UNLIMITED ? /** @type {number} */ (statResets) : null;
}

/** @param {number | null} left */
export const resetsLeftText = (left) => (left === null ? '' : `${left} reset${left === 1 ? '' : 's'} left`);

/** Stat points a stat reset returns. @param {number[]} stats */
export const pointsReturned = (stats) => stats.reduce((sum, value) => sum + Math.max(0, value - STAT_START), 0);

/**
 * Why the stats cannot be reset, or null.
 * @param {number} characterClass @param {number[]} stats @param {number | null} left
 */
export function statResetRefusal(characterClass, stats, left) {
  if (characterClass === ARCH_MAGUS) return "An Arch Magus's stats are fixed: there are no stat points to return.";
  if (pointsReturned(stats) === 0) return 'There are no stat points to return: every stat is at 80.';
  if (left !== null && left <= 0) return 'No stat resets left for this character.';
  return null;
}

/**
 * The lines of the dialog "Reset <name>'s stats?".
 * @param {{ name: string, left: number | null, unsaved: boolean }} facts
 */
export function statResetLines({ name, left, unsaved }) {
  const lines = ['Return all stat points? Your stats go back to 80 and every point is yours to spend again.'];
  if (unsaved) lines.push('Changes on this page that are not saved are dropped.');
  if (left !== null) lines.push(`This uses one of ${name}'s resets (${resetsLeftText(left)}).`);
  return lines;
}

/** The note after a stat reset. @param {number} points @param {number | null} left */
export function statResetDoneText(points, left) {
  const rest = left === null ? '' : ` (${resetsLeftText(left)})`;
  return `Stats reset: ${points} stat point${points === 1 ? ' is' : 's are'} yours to spend again${rest}.`;
}

/** Whether any list is researched past level 1. @param {ArrayLike<number>} lists @param {ArrayLike<number>} listLevels */
export function hasResearch(lists, listLevels) {
  for (let i = 0; i < lists.length; i++) if (lists[i] > 0 && (listLevels[i] ?? 0) > 1) return true;
  return false;
}

/** Whether the typed confirmation word is right: trimmed, any case. @param {string} typed */
export const resetWordTyped = (typed) => typed.trim().toUpperCase() === RESET_WORD;

/**
 * The lines of the dialog "Reset <name>'s research?".
 * @param {object} facts
 * @param {number} facts.level
 * @param {string} facts.className
 * @param {ArrayLike<number>} facts.lists
 * @param {ArrayLike<number>} facts.listLevels stored research levels
 * @param {number} facts.picks picks unspent now
 * @param {(list: number) => string} facts.listName
 * @param {string[]} facts.dropped readied spells the reset would make unknown
 * @param {boolean} facts.unsaved
 */
export function researchResetLines({ level, className, lists, listLevels, picks, listName, dropped, unsaved }) {
  const researched = [];
  let refunded = 0;
  for (let i = 0; i < lists.length; i++) {
    if (!(lists[i] > 0) || !((listLevels[i] ?? 0) > 1)) continue;
    researched.push(`${listName(lists[i])} ${listLevels[i]}`);
    refunded += Math.floor(listLevels[i] / 2);
  }
  const bonus = picks - listPicksLeft(level, lists, listLevels);
  const after = listPicksLeft(level, lists, Array.from(lists, () => 1), bonus);
  const now = researched.length > 0 ? ` (now: ${researched.join(', ')})` : '';
  const lines = [
    `Every spell list goes back to level 1, as a new level ${level} ${className} has${now}.`,
    `You get back ${refunded} spell list pick${refunded === 1 ? '' : 's'}: ${after} pick${after === 1 ? '' : 's'} to spend again.`,
    dropped.length > 0
      ? `Readied spells you would no longer know leave their slots: ${dropped.join(', ')}.`
      : 'Your readied spells stay: you still know all of them.',
    'Your loadouts are kept as they are; a spell you no longer know is left out when you load one.',
    'Your level, experience, stats and stat points do not change.',
  ];
  if (unsaved) lines.push('Changes on this page that are not saved are dropped.');
  return lines;
}
