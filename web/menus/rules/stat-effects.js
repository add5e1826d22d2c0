import { SPELL_POINT_STATS } from './character-numbers.js';
import { classOf } from './classes.js';
import { nextMilestone } from './stats.js';

/** What each stat does for a class, in short, and the tip of a stat row. */

export const STAT_EFFECTS = Object.freeze({
  agility: 'dodging', constitution: 'health', memory: 'readied slots', reasoning: 'mind resistance', discipline: 'shorter effects',
  empathy: 'spell points', intuition: 'spell points', presence: 'spell points', quickness: 'faster casting', strength: 'bolt power',
});
const ALWAYS = ['constitution', 'quickness', 'memory', 'discipline', 'reasoning', 'strength'];

/** The stats that do something for a class: its spell point stats first, then the rest. @param {number} characterClass */
export function statsWithEffect(characterClass) {
  const spellStats = SPELL_POINT_STATS[/** @type {keyof typeof SPELL_POINT_STATS} */ (characterClass)] ?? [];
  return [...new Set([...spellStats, ...ALWAYS])];
}

/**
 * A stat row's effect and tip: what it does, and the next milestone or readied slot it reaches.
 * @param {string} stat @param {number} value @param {number} characterClass
 * @param {{ memorySlotAt1: number, memorySlotAt2: number, enabled: boolean }} rules
 */
export function statTip(stat, value, characterClass, rules) {
  const label = `${stat[0].toUpperCase()}${stat.slice(1)}`;
  if (!statsWithEffect(characterClass).includes(stat)) {
    return { effect: 'no effect', tip: `${label} has no effect for a ${classOf(characterClass)?.name ?? 'character'}.` };
  }
  const effect = STAT_EFFECTS[/** @type {keyof typeof STAT_EFFECTS} */ (stat)];
  let next = '';
  if (stat === 'memory' && rules.enabled) {
    if (rules.memorySlotAt1 > value) next = ` A 13th readied slot at ${rules.memorySlotAt1}.`;
    else if (rules.memorySlotAt2 > value) next = ` A 14th readied slot at ${rules.memorySlotAt2}.`;
  }
  const milestone = rules.enabled ? nextMilestone(stat, value) : null;
  if (milestone) next += ` Next: ${milestone.name} at ${milestone.at}.`;
  return { effect, tip: `${label} ${value}: ${effect}.${next}` };
}
