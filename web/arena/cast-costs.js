import { field, lifegivingCost, listedSpellPoints, mendingCostLevel } from '../spells/index.js';

/**
 * What a cast costs and how soon the next may follow. Costs are in hundredths of a point
 * (100 = 1 spell point or 1 fatigue).
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {object} CostFacts
 * @property {number} spellLevel the list level at which the character's lists grant the spell
 * @property {number} characterLevel
 * @property {number | null} [wildLevel] the Wild hotbar's level for the spell, null outside it
 * @property {number} [costFactor] the server's spell-point factor for the spell (overall × its own)
 * @property {number} [fatigueFactor] the server's fatigue factor for the spell
 * @property {number} [maxSpellPoints] in hundredths
 * @property {number} [maxFatigue] in hundredths
 * @property {import('../spells/lifegiving-rules.js').LifegivingRules} [lifegiving]
 * @typedef {{ enabled: boolean, quicknessCastPct: number }} QuicknessRules
 */

export const ECHO = 538;
export const GRAND_LIFEGIVING = 372;
const MOST_FATIGUE = 10000;

/** @param {unknown} value @param {number} fallback */
const finiteOr = (value, fallback) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/** The Wild hotbar's level for the spell, or null outside it. @param {CostFacts} facts */
const wildLevelOf = (facts) => (typeof facts.wildLevel === 'number' && Number.isFinite(facts.wildLevel) ? facts.wildLevel : null);

/**
 * The spell points of a cast without the Echo's or Lifegiving's own rule: those of the Wild
 * hotbar's level, else the spell's listed points (a Bard spell's from the Bard table, a Mending
 * Burst rank's from its cost position, else its list level), times the server's factor.
 * @param {Spell} spell
 * @param {CostFacts} facts
 */
export function spellPointsAt(spell, facts) {
  const wild = wildLevelOf(facts);
  const points = wild ?? listedSpellPoints(spell.id, finiteOr(facts.spellLevel, 1));
  return Math.max(0, Math.round(points * 100 * finiteOr(facts.costFactor, 1)));
}

/**
 * @param {Spell} spell
 * @param {CostFacts} facts
 * @returns {{ sp: number, fatigue: number }}
 */
export function castCosts(spell, facts) {
  const wild = wildLevelOf(facts);
  if (spell.id === ECHO && wild === null) return { sp: 0, fatigue: 0 };
  if (spell.id === GRAND_LIFEGIVING && wild === null && facts.lifegiving) {
    const share = lifegivingCost(facts.lifegiving, Math.max(0, finiteOr(facts.maxSpellPoints, 0)), Math.max(0, finiteOr(facts.maxFatigue, 0)));
    return { sp: share.mana, fatigue: share.fatigue };
  }
  const level = wild ?? mendingCostLevel(spell.id, finiteOr(facts.spellLevel, 1));
  const sp = spellPointsAt(spell, facts);
  const base = field(spell.rec, 'fatigue') + (level - finiteOr(facts.characterLevel, 1)) * 10;
  let fatigue = Math.max(10, Math.min(100, Math.max(base, field(spell.rec, 'min_fatigue')))) * 100;
  const factor = finiteOr(facts.fatigueFactor, 1);
  if (factor > 0 && factor !== 1) fatigue *= factor;
  return { sp, fatigue: Math.min(MOST_FATIGUE, Math.round(fatigue)) };
}

/**
 * The cast delay in milliseconds: the server's, shortened (or lengthened) by quickness when the
 * stat rules are on.
 * @param {number} castDelayMs
 * @param {QuicknessRules | null | undefined} rules
 * @param {number} quickness
 */
export function castDelay(castDelayMs, rules, quickness) {
  const delay = Math.max(0, finiteOr(castDelayMs, 0));
  const share = finiteOr(rules?.quicknessCastPct, 0);
  if (!rules?.enabled || share === 0) return delay;
  const stat = Math.max(0, Math.min(200, finiteOr(quickness, 80)));
  return Math.max(0, Math.round(delay * (1 - ((stat - 50) * share) / 5000)));
}
