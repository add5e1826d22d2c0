// The Mending Burst ranks and their rules, which the live server may change.

/**
 * Rank, name, spell, effect, position in list 6, the heal it copies (spell, name, effect),
 * the position whose cost it pays, range, burst radius, flight and burst image scales, and
 * the level its effect takes (0: the heal's).
 */
export const MENDING_RANKS = Object.freeze([
  [1, 'Mending Burst I', 355, 356, 3, 10, 'Heal Other I', 314, 3, 1024, 128, 1, 1, 0],
  [2, 'Mending Burst II', 357, 358, 7, 62, 'Heal Other III', 315, 5, 1536, 160, 1.1, 1.15, 0],
  [3, 'Mending Burst III', 359, 360, 13, 63, 'Heal Other V', 221, 12, 2048, 192, 1.2, 1.3, 0],
  [4, 'Mending Burst IV', 361, 362, 19, 64, 'Heal Other VII', 222, 18, 2560, 224, 1.3, 1.45, 0],
  [5, 'Mending Burst V', 363, 364, 25, 64, 'Heal Other VII', 222, 20, 3072, 256, 1.4, 1.6, 102],
].map(([rank, name, spell, effect, position, heal, healName, healEffect, costPosition, range, radius, flightScale, burstScale, healLevel]) => Object.freeze({
  rank, name, spell, effect, position, heal, healName, healEffect, costPosition, range, radius, flightScale, burstScale, healLevel,
})));

export const MENDING_LIST = 6;
export const MENDING_ART = 'healing-cross';

/**
 * @typedef {{ primaryPct: number, radius: number, burstPct: number, edgePct: number,
 *   maxTargets: number, fatigue: number, range: number,
 *   higher: Record<number, { range: number, radius: number }> }} MendingRules
 */

/** @returns {Record<number, { range: number, radius: number }>} */
function tableHigher() {
  return Object.fromEntries(MENDING_RANKS.slice(1).map((row) => [row.rank, { range: row.range, radius: row.radius }]));
}

/** @returns {MendingRules} */
export function defaultMendingRules() {
  return { primaryPct: 100, radius: 128, burstPct: 75, edgePct: 50, maxTargets: 4, fatigue: 1.15, range: 1024, higher: tableHigher() };
}

let current = defaultMendingRules();

export function mendingRules() {
  return current;
}

/** @param {MendingRules} rules */
export function setMendingRules(rules) {
  current = rules;
}

/**
 * The rules of a mending-burst rules message (its fields as the wire gives them).
 * @param {Record<string, number>} message
 * @returns {MendingRules}
 */
export function mendingRulesFromWire(message) {
  const table = tableHigher();
  /** @type {Record<number, { range: number, radius: number }>} */
  const higher = {};
  for (let rank = 2; rank <= 5; rank++) {
    const range = message[`range${rank}`];
    higher[rank] = range ? { range, radius: message[`radius${rank}`] } : table[rank];
  }
  return {
    primaryPct: message.primaryPct,
    radius: message.radius,
    burstPct: message.burstPct,
    edgePct: message.edgePct,
    maxTargets: message.maxTargets,
    fatigue: message.fatiguePct / 100,
    range: message.range || 1024,
    higher,
  };
}

/** @param {number} id a rank's spell or effect */
export function mendingRank(id) {
  return MENDING_RANKS.find((row) => row.spell === id || row.effect === id);
}

/** The rules with the rank's own range and radius. */
export function mendingRulesForRank(id, rules = current) {
  const row = mendingRank(id);
  const own = row && row.rank > 1 ? rules.higher[row.rank] : undefined;
  return own ? { ...rules, range: own.range, radius: own.radius } : rules;
}

/** The list position whose cost a rank pays (ranks 2 to 5), else the level itself. */
export function mendingCostLevel(id, level) {
  const row = MENDING_RANKS.find((rank) => rank.spell === id);
  return row && row.rank > 1 ? row.costPosition : level;
}

/** @param {number} id @param {string} field */
export function mendingImageScale(id, field) {
  const row = MENDING_RANKS.find((rank) => rank.spell === id);
  if (!row) return 1;
  return field === 'imagenum' ? row.flightScale : row.burstScale;
}

/** The share of the heal given at distance `d` from the burst. */
export function burstShare(d, rules = current) {
  if (!(rules.radius > 0 && d <= rules.radius && rules.maxTargets > 0)) return 0;
  const edge = Math.min(100, Math.max(0, rules.edgePct)) / 100;
  return (rules.burstPct / 100) * (1 - ((1 - edge) * Math.max(0, d)) / rules.radius);
}

/** A heal amount after a factor. */
export function scaledHeal(amount, factor) {
  if (factor <= 0) return 0;
  if (amount <= 0 || amount >= 255) return amount;
  return Math.max(1, Math.round(amount * factor));
}

/** @param {number} heal @param {number} factor */
function healAmount(heal, factor) {
  const low = scaledHeal(Math.floor(heal * 0.8), factor);
  const high = scaledHeal(heal, factor);
  return low === high ? String(low) : `${low}-${high}`;
}

/** The description of a Mending Burst healing `heal`. */
export function mendingText(heal, rules = current) {
  const blocked = 'An enemy in its way blocks it, unharmed. Never you or an enemy.';
  let text = `Hurls a healing cross (range ${Math.round(rules.range)}): a teammate it hits is healed for ${healAmount(heal, rules.primaryPct / 100)}`;
  if (rules.radius <= 0 || rules.maxTargets <= 0 || rules.burstPct <= 0) return `${text}. ${blocked}`;
  const targets = Math.floor(rules.maxTargets);
  const centre = healAmount(heal, burstShare(0, rules));
  const edgeShare = burstShare(rules.radius, rules);
  text += `, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to ${targets} other hurt teammate${targets === 1 ? '' : 's'} within ${Math.round(rules.radius)} for ${centre}`;
  if (edgeShare < burstShare(0, rules)) text += `, ${healAmount(heal, edgeShare)} at the edge`;
  return `${text}. ${blocked}`;
}
