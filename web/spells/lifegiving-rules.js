// Lifegiving ranks II to V and Grand Lifegiving's rules, which the live server may change.

/** Rank, name, spell, effect, position in list 13, and what the raised player gets back (%). */
export const LIFEGIVING_RANKS = Object.freeze([
  [1, 'Lifegiving', 126, 125, 1, 10, 0, 0],
  [2, 'Lifegiving II', 366, 367, 7, 50, 10, 25],
  [3, 'Lifegiving III', 368, 369, 13, 70, 20, 50],
  [4, 'Lifegiving IV', 370, 371, 19, 90, 30, 75],
  [5, 'Grand Lifegiving', 372, 373, 21, 100, 100, 100],
].map(([rank, name, spell, effect, position, healthPct, spellPointsPct, fatiguePct]) => Object.freeze({
  rank, name, spell, effect, position, healthPct, spellPointsPct, fatiguePct,
})));

export const LIFEGIVING_LIST = 13;
export const GRAND_LIFEGIVING = 372;

/**
 * @typedef {{ healthPct: number, spellPointsPct: number, fatiguePct: number }} RaiseShares
 * @typedef {{ ranks: Record<number, RaiseShares>, immunityMs: number, costSpellPointsPct: number,
 *   costFatiguePct: number, grandLevel: number }} LifegivingRules
 */

/** @returns {LifegivingRules} */
export function defaultLifegivingRules() {
  /** @type {Record<number, RaiseShares>} */
  const ranks = {};
  for (const row of LIFEGIVING_RANKS.slice(1)) {
    ranks[row.rank] = { healthPct: row.healthPct, spellPointsPct: row.spellPointsPct, fatiguePct: row.fatiguePct };
  }
  return { ranks, immunityMs: 2000, costSpellPointsPct: 100, costFatiguePct: 100, grandLevel: 30 };
}

let current = defaultLifegivingRules();

export function lifegivingRules() {
  return current;
}

/** @param {LifegivingRules} rules */
export function setLifegivingRules(rules) {
  current = rules;
}

/**
 * The rules of a lifegiving rules message (its fields as the wire gives them).
 * @param {Record<string, number>} message
 * @returns {LifegivingRules}
 */
export function lifegivingRulesFromWire(message) {
  /** @type {Record<number, RaiseShares>} */
  const ranks = {};
  for (let rank = 2; rank <= 5; rank++) {
    ranks[rank] = { healthPct: message[`health${rank}`], spellPointsPct: message[`spellPoints${rank}`], fatiguePct: message[`fatigue${rank}`] };
  }
  return {
    ranks,
    immunityMs: message.immunityMs,
    costSpellPointsPct: message.costSpellPointsPct,
    costFatiguePct: message.costFatiguePct,
    grandLevel: message.grandLevel,
  };
}

/** @param {number} id a rank's spell or effect */
export function lifegivingRank(id) {
  return LIFEGIVING_RANKS.find((row) => row.spell === id || row.effect === id);
}

/** @param {number} id */
export function isGrandLifegiving(id) {
  return id === 372 || id === 373;
}

/**
 * The description of ranks 2 to 5; nothing for other spells.
 * @param {number} id @param {number} range @param {LifegivingRules} [rules]
 */
export function lifegivingText(id, range, rules = current) {
  const row = lifegivingRank(id);
  const shares = row && row.spell === id ? rules.ranks[row.rank] : undefined;
  if (!shares) return undefined;
  let text = `Raises a fallen teammate with ${shares.healthPct}% of their health, ${shares.spellPointsPct}% of their spell points and ${shares.fatiguePct}% fatigue (range ${range}).`;
  if (row.spell === GRAND_LIFEGIVING) {
    if (rules.immunityMs > 0) text += ` Nobody can hurt them for ${Math.round(rules.immunityMs / 100) / 10} s - until they cast.`;
    text += ` Known from character level ${rules.grandLevel}.`;
  }
  return text;
}

/** @param {LifegivingRules} [rules] */
export function lifegivingCostText(rules = current) {
  if (rules.costSpellPointsPct >= 100 && rules.costFatiguePct >= 100) {
    return 'Cost: all your spell points and all your fatigue (a full bar of each).';
  }
  return `Cost: ${rules.costSpellPointsPct}% of your spell points and ${rules.costFatiguePct}% fatigue.`;
}

/** @param {LifegivingRules} rules @param {number} maxMana @param {number} maxFatigue */
export function lifegivingCost(rules, maxMana, maxFatigue) {
  return {
    mana: Math.round((maxMana * Math.max(0, rules.costSpellPointsPct)) / 100),
    fatigue: Math.round((maxFatigue * Math.max(0, rules.costFatiguePct)) / 100),
  };
}
