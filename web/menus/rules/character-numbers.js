import { ARCANIST, ARCH_MAGUS, BARD, CLERIC, DRUID, MAGICIAN, MENTALIST } from './classes.js';
import { POINTS_PER_LEVEL, STAT, STATS, clampStat, milestoneApplies, statBonus } from './stats.js';

/**
 * What a character's class, level and stats are worth: health, spell points, readied slots
 * and stat points.
 * @typedef {import('./stats.js').StatRules} StatRules
 */

const READIED_SLOTS = 12;
const ARCH_MAGUS_SLOTS = 14;
const HEALTH_PCT = 25;
const SPELL_POINT_PCT = 25;
const DRUID_MOST = 150;

/** The stats that give a class its spell points. */
export const SPELL_POINT_STATS = Object.freeze({
  [MAGICIAN]: ['empathy'],
  [ARCANIST]: ['presence', 'intuition', 'empathy'],
  [MENTALIST]: ['presence'],
  [CLERIC]: ['intuition'],
  [ARCH_MAGUS]: ['intuition'],
  [DRUID]: ['intuition', 'empathy'],
  [BARD]: ['presence'],
});

/** @param {number} characterClass @param {number} level */
export function baseHealth(characterClass, level) {
  const steps = level - 1;
  if (characterClass === MAGICIAN) return steps * 5 + 20;
  if (characterClass === CLERIC || characterClass === ARCH_MAGUS) return steps * 7 + 28;
  return steps * 6 + 24;
}

/**
 * @param {number} characterClass
 * @param {number} level
 * @param {number[]} stats in stat order
 * @param {StatRules | null} [rules] without them only base and constitution count
 */
export function maxHealth(characterClass, level, stats, rules = null) {
  const base = baseHealth(characterClass, level);
  let health = base + statBonus(stats[STAT.constitution], base, HEALTH_PCT);
  if (rules && milestoneApplies('Exceptional Health', stats, rules)) {
    health += Math.max(1, Math.round((base * rules.exceptionalHealthPct) / 100));
  }
  return health;
}

/**
 * Maximum spell points, worked in hundredths; a number with at most two decimals.
 * @param {number} characterClass @param {number} level @param {number[]} stats
 */
export function spellPoints(characterClass, level, stats) {
  const s = Math.floor(((level + 1) * 5) / 2) * 100;
  const names = SPELL_POINT_STATS[/** @type {keyof typeof SPELL_POINT_STATS} */ (characterClass)] ?? SPELL_POINT_STATS[MAGICIAN];
  const values = names.map((name) => clampStat(stats[STAT[name]]));
  let total;
  if (characterClass === ARCANIST) {
    const over = values.reduce((sum, value) => sum + (value - 80), 0);
    total = s + statBonus(80 + over, s, SPELL_POINT_PCT);
  } else if (characterClass === DRUID) {
    const over = Math.min(DRUID_MOST, values.reduce((sum, value) => sum + (value - 50), 0));
    total = s + Math.trunc((over * s * SPELL_POINT_PCT) / 5000);
  } else {
    total = values.reduce((sum, value) => sum + statBonus(value, s, SPELL_POINT_PCT), s);
  }
  return total / 100;
}

/** Spell points as shown: rounded to two decimals. @param {number} points */
export const spellPointsText = (points) => String(Math.round(points * 100) / 100);

/**
 * @param {number[]} stats
 * @param {StatRules | null} rules
 * @param {number} [characterClass]
 */
export function readiedSlots(stats, rules, characterClass) {
  if (characterClass === ARCH_MAGUS) return ARCH_MAGUS_SLOTS;
  let slots = READIED_SLOTS;
  if (!rules || !rules.enabled) return slots;
  const memory = stats[STAT.memory];
  if (rules.memorySlotAt1 > 0 && memory >= rules.memorySlotAt1) slots += 1;
  if (rules.memorySlotAt2 > 0 && memory >= rules.memorySlotAt2) slots += 1;
  return slots;
}

/** @param {number} level @param {number} [extra] */
export const statPointsEarned = (level, extra = 0) => Math.max(0, (Math.max(1, level) - 1) * POINTS_PER_LEVEL + extra);

/** @param {number} earned @param {number} spent */
export const statPointsLeft = (earned, spent) => Math.max(0, earned - spent);

/** @param {number} n @param {string} one @param {string} [many] */
export const plural = (n, one, many = `${one}s`) => (n === 1 ? one : many);

/**
 * The confirmation before spending stat points, or null when none are spent.
 * @param {number[]} before @param {number[]} after
 */
export function spendConfirmText(before, after) {
  const raised = STATS.map((name, i) => ({ name, up: after[i] - before[i] })).filter((entry) => entry.up > 0);
  const n = raised.reduce((sum, entry) => sum + entry.up, 0);
  if (n === 0) return null;
  const list = raised.map((entry) => `${entry.name[0].toUpperCase()}${entry.name.slice(1)} +${entry.up}`).join(', ');
  return `Spend ${n} stat point${n === 1 ? '' : 's'}: ${list}? Only Reset stats gives them back.`;
}
