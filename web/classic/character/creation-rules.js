import {
  ARCANIST, ARCH_MAGUS, BARD, CLERIC, DRUID, MAGICIAN, MENTALIST, POINTS_PER_LEVEL, classOf, statsWithEffect,
} from '../../menus/rules/index.js';

/**
 * The words and order of the creation steps: the class buttons in the retail sheet's order
 * with the newer classes after them, each class's two lines and the summary's rule line.
 */

const SHEET_ORDER = [MAGICIAN, CLERIC, MENTALIST, ARCANIST];
export const CLASS_LINES = {
  [MAGICIAN]: ['A Magician masters the elements:', 'the frailest body, the hardest hitter.'],
  [ARCANIST]: ['An Arcanist raises wards and walls', 'and earns twice the objective experience.'],
  [MENTALIST]: ['A Mentalist bends the mind:', 'psionics and control.'],
  [CLERIC]: ['A Cleric heals and raises the fallen:', 'the toughest of the four.'],
  [DRUID]: ['A Druid holds the ground with roots,', 'groves and beasts; weak to fire.'],
  [BARD]: ['A Bard sings for the whole team:', 'notes and discord for the fight.'],
  [ARCH_MAGUS]: ['An Arch Magus is a test class:', 'the level cap, every stat 200, every spell.'],
};
const SHORT = { agility: 'Agi', constitution: 'Con', memory: 'Mem', reasoning: 'Rea', discipline: 'Dis', empathy: 'Emp', intuition: 'Int', presence: 'Pre', quickness: 'Qui', strength: 'Str' };

/** The classes in the order of their buttons. @param {number[]} creatable */
export function classOrder(creatable) {
  return [...SHEET_ORDER.filter((id) => creatable.includes(id)), ...[DRUID, BARD, ARCH_MAGUS].filter((id) => creatable.includes(id))];
}

/** The summary's rule line of a class. @param {number} id */
export function classRulesLine(id) {
  const name = classOf(id)?.name ?? '';
  const active = statsWithEffect(id).map((stat) => `${stat} (${SHORT[/** @type {keyof typeof SHORT} */ (stat)]})`).join(', ');
  return `Every stat starts at 80; each level brings ${POINTS_PER_LEVEL} stat points to spend. A ${name} gains from ${active}.`;
}
