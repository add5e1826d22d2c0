import { ascensionOf, ascensionText, experienceForLevel, grouped, isArchMagus, listPicksLeft } from '../menus/rules/index.js';

/**
 * The character sheet's texts that say where the character stands: its experience and what
 * the next step is, this arena's experience, the spell-list picks, the lists with their
 * levels, and the wild hotbar's warning.
 *
 * @typedef {object} SheetFacts
 * @property {{ class?: number, level?: number, experience?: number, lists?: ArrayLike<number>, listLevels?: ArrayLike<number>, spellPicks?: number }} character
 * @property {{ level: number, experience: number, nextLevel?: number } | null} progress the session's progress, when it came
 * @property {number} cap the level cap
 * @property {{ combat?: number, objective?: number, bonus?: number } | null} arenaExp this arena's experience
 * @property {boolean} wild a wild hotbar deals the spell bar
 * @property {((list: number) => string) | null} listName
 */

export const WILD_WARNING = 'Wild Hotbar is on: your spell bar holds a random hand until it ends. These are your own readied spells - kept as they are, and back on the bar when it ends.';
export const ARCH_MAGUS_LISTS = 'An Arch Magus knows every list of the four classes and the GM lists to the end.';

/** @param {unknown} value */
const count = (value) => (Number.isFinite(value) ? Math.max(0, Math.trunc(/** @type {number} */ (value))) : 0);

/** "<experience> experience - " and the next step: the ascension, "max level", or what the next level needs. @param {SheetFacts} facts */
export function experienceText({ character, progress, cap }) {
  const level = count(progress?.level ?? character.level ?? 1) || 1;
  const experience = count(progress?.experience ?? character.experience);
  let next;
  if (level >= cap) {
    const ascension = ascensionOf({ class: character.class ?? 0, level, experience }, cap);
    next = ascension.ascension > 0 ? ascensionText(ascension) : 'max level';
  } else {
    const needed = progress?.nextLevel && progress.nextLevel > 0 ? progress.nextLevel : experienceForLevel(level + 1);
    next = `${grouped(Math.max(0, needed - experience))} to level ${level + 1}`;
  }
  return `${grouped(experience)} experience - ${next}`;
}

/** @param {SheetFacts['arenaExp']} exp */
export const arenaExpText = (exp) => `This arena: ${grouped(count(exp?.combat))} combat, ${grouped(count(exp?.objective))} objective, ${grouped(count(exp?.bonus))} bonus experience`;

/** The spell-list picks: how many wait, or how picks come. @param {SheetFacts['character']} character */
export function picksText(character) {
  const lists = character.lists ?? [];
  const picks = count(character.spellPicks ?? listPicksLeft(count(character.level), lists, character.listLevels ?? []));
  if (picks === 0) return 'Spell lists are researched in the study, one pick per level.';
  return `${picks} spell list pick${picks === 1 ? '' : 's'} to spend - research lists in the study.`;
}

/** The lists the character researched, each with its level; an Arch Magus's one line. @param {SheetFacts} facts */
export function listRows({ character, listName }) {
  if (isArchMagus(character.class ?? 0)) return [ARCH_MAGUS_LISTS];
  const lists = Array.from(character.lists ?? []);
  const levels = character.listLevels ?? [];
  return lists.flatMap((list, index) => (list > 0 ? [`${listName?.(list) || `List ${list}`}: level ${count(levels[index])}`] : []));
}

/**
 * The level sync's note: how many spells of the character's own level wait in the study, or
 * null when the arena's level reaches them all.
 * @param {number} waiting @param {number} level the character's own level
 */
export function awaitingSpellsText(waiting, level) {
  if (!(waiting > 0)) return null;
  return `New spells await you in the study. (${waiting} from level ${level}; they can be readied once you leave the arena.)`;
}
