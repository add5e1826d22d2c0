/**
 * The ten stats, their order in every stat array, and the stat rules the server sends.
 *
 * @typedef {object} StatRules
 * @property {boolean} enabled
 * @property {number} quicknessCastPct
 * @property {number} quicknessAreaPct
 * @property {number} disciplineEffectPct
 * @property {number} disciplineFatiguePct
 * @property {number} memorySlotAt1
 * @property {number} memorySlotAt2
 * @property {number} mentalBarrierPct
 * @property {number} penetrateMindPct
 * @property {number} stunningForceChance
 * @property {number} stunningForceMs
 * @property {number} energizedBoltsPct
 * @property {number} bleedResistance1Pct
 * @property {number} bleedResistance2Pct
 * @property {number} exceptionalHealthPct
 */

export const STATS = Object.freeze([
  'agility', 'constitution', 'memory', 'reasoning', 'discipline',
  'empathy', 'intuition', 'presence', 'quickness', 'strength',
]);
export const STAT = Object.freeze(Object.fromEntries(STATS.map((name, index) => [name, index])));

export const STAT_START = 80;
export const STAT_MAX = 200;
export const POINTS_PER_LEVEL = 5;
export const LEVEL_CAP_DEFAULT = 30;
export const LEVEL_CAP_MOST = 49;

/** @type {Readonly<StatRules>} */
export const DEFAULT_STAT_RULES = Object.freeze({
  enabled: true,
  quicknessCastPct: 3,
  quicknessAreaPct: 2.5,
  disciplineEffectPct: 3,
  disciplineFatiguePct: 3,
  memorySlotAt1: 120,
  memorySlotAt2: 160,
  mentalBarrierPct: 10,
  penetrateMindPct: 50,
  stunningForceChance: 10,
  stunningForceMs: 300,
  energizedBoltsPct: 5,
  bleedResistance1Pct: 10,
  bleedResistance2Pct: 20,
  exceptionalHealthPct: 5,
});

/** @param {unknown} value */
const number = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);

/**
 * A character's stats as an array in stat order; a missing value counts as 80, an Arch Magus
 * has every stat at 200.
 * @param {Record<string, any>} character
 * @returns {number[]}
 */
export function statsOf(character) {
  if (character.class === 4) return STATS.map(() => STAT_MAX);
  return STATS.map((name) => number(character[name]) ?? STAT_START);
}

/** @param {number} value */
export const clampStat = (value) => Math.min(STAT_MAX, Math.max(0, Number.isFinite(value) ? value : 0));

/**
 * trunc((clamp(v) − 50) × b × p / 5000): negative below 50.
 * @param {number} value @param {number} base @param {number} pct
 */
export const statBonus = (value, base, pct) => Math.trunc(((clampStat(value) - 50) * base * pct) / 5000);

const PERCENT_FIELDS = ['mentalBarrierPct', 'penetrateMindPct', 'energizedBoltsPct', 'bleedResistance1Pct', 'bleedResistance2Pct', 'exceptionalHealthPct'];
const WHOLE_FIELDS = ['memorySlotAt1', 'memorySlotAt2', 'stunningForceChance', 'stunningForceMs'];
const HUNDREDTHS = /** @type {const} */ ([
  ['quicknessCast', 'quicknessCastPct'], ['quicknessArea', 'quicknessAreaPct'],
  ['disciplineEffect', 'disciplineEffectPct'], ['disciplineFatigue', 'disciplineFatiguePct'],
]);

/** @param {number} value */
const tidy = (value) => Math.round(value * 1e6) / 1e6;

/**
 * The stat rules from the session's record of the server's message, in which the "Pct"
 * fields are fractions (percent / 100) and the quickness and discipline percentages come in
 * hundredths. Missing or unreadable fields keep their defaults; null gives the defaults.
 * @param {Record<string, any> | null | undefined} received
 * @returns {StatRules}
 */
export function statRulesFrom(received) {
  const rules = { ...DEFAULT_STAT_RULES };
  if (!received) return rules;
  if (number(received.flags) !== undefined) rules.enabled = (received.flags & 1) !== 0;
  for (const [wire, field] of HUNDREDTHS) {
    const value = number(received[wire]);
    if (value !== undefined) rules[field] = tidy(value / 100);
  }
  for (const field of PERCENT_FIELDS) {
    const value = number(received[field]);
    if (value !== undefined) rules[field] = tidy(value * 100);
  }
  for (const field of WHOLE_FIELDS) {
    const value = number(received[field]);
    if (value !== undefined) rules[field] = value;
  }
  return rules;
}

/** The level cap: the server's, else 30, never outside 1..49. @param {unknown} value */
export function maxLevelOf(value) {
  const cap = number(value);
  if (cap === undefined || cap <= 0) return LEVEL_CAP_DEFAULT;
  return Math.min(LEVEL_CAP_MOST, Math.max(1, Math.floor(cap)));
}

/**
 * The milestones a stat reaches.
 * @typedef {{ name: string, stat: string, at: number, pct: (rules: StatRules) => number }} Milestone
 * @type {readonly Milestone[]}
 */
export const MILESTONES = Object.freeze([
  { name: 'Bleed Resistance I', stat: 'constitution', at: 105, pct: (rules) => rules.bleedResistance1Pct },
  { name: 'Bleed Resistance II', stat: 'constitution', at: 115, pct: (rules) => rules.bleedResistance2Pct },
  { name: 'Exceptional Health', stat: 'constitution', at: 120, pct: (rules) => rules.exceptionalHealthPct },
  { name: 'Mental Barrier', stat: 'reasoning', at: 115, pct: (rules) => rules.mentalBarrierPct },
  { name: 'Penetrate Mind', stat: 'reasoning', at: 125, pct: (rules) => rules.penetrateMindPct },
  { name: 'Stunning Force', stat: 'strength', at: 120, pct: (rules) => rules.stunningForceChance },
  { name: 'Energized Bolts', stat: 'strength', at: 126, pct: (rules) => rules.energizedBoltsPct },
]);

/**
 * @param {string} name a milestone's name
 * @param {number[]} stats
 * @param {StatRules | null | undefined} rules
 */
export function milestoneApplies(name, stats, rules) {
  const milestone = MILESTONES.find((entry) => entry.name === name);
  if (!milestone || !rules || !rules.enabled) return false;
  return stats[STAT[milestone.stat]] >= milestone.at && milestone.pct(rules) > 0;
}

/** The next milestone of a stat above its value, or none. @param {string} stat @param {number} value */
export function nextMilestone(stat, value) {
  return MILESTONES.find((entry) => entry.stat === stat && entry.at > value) ?? null;
}
