// The Lightning ranks and their rules, which the live server may change.

/**
 * Rank, name, spell, position, the game's damage and range, this game's damage and range,
 * fork chance (%) and forks.
 */
export const LIGHTNING_RANKS = Object.freeze([
  [1, 'Lightning I', 85, 11, [7, 3, 9, 250], [15, 3, 12, 175], 20, 1],
  [2, 'Lightning II', 86, 13, [10, 3, 11, 350], [18, 3, 14, 245], 25, 1],
  [3, 'Lightning III', 78, 15, [15, 3, 11, 400], [21, 4, 12, 280], 30, 2],
  [4, 'Lightning IV', 165, 20, [16, 4, 13, 450], [25, 5, 14, 315], 55, 2],
  [5, 'Lightning V', 166, 24, [15, 13, 5, 500], [35, 8, 9, 350], 70, 3],
].map(([rank, name, spell, position, game, ours, forkChancePct, forks]) => Object.freeze({
  rank,
  name,
  spell,
  position,
  game: Object.freeze({ base: game[0], numDice: game[1], dice: game[2], range: game[3] }),
  ours: Object.freeze({ base: ours[0], numDice: ours[1], dice: ours[2], range: ours[3] }),
  forkChancePct,
  forks,
})));

const MAX_FORKS_DESCRIBED = 5;

/**
 * @typedef {{ base: number, numDice: number, dice: number, forkChancePct: number, forks: number, range: number }} LightningRankValues
 * @typedef {{ ranks: LightningRankValues[], forkRadius: number, forkPct: number, forkSplitPct: number,
 *   manaPct: number, fatiguePct: number }} LightningRules
 */

/** @returns {LightningRankValues[]} */
function defaultRanks() {
  return LIGHTNING_RANKS.map((row) => ({ ...row.ours, forkChancePct: row.forkChancePct, forks: row.forks }));
}

/** @returns {LightningRules} */
export function defaultLightningRules() {
  return { ranks: defaultRanks(), forkRadius: 192, forkPct: 40, forkSplitPct: 28, manaPct: 80, fatiguePct: 50 };
}

let current = defaultLightningRules();

export function lightningRules() {
  return current;
}

/** @param {LightningRules} rules */
export function setLightningRules(rules) {
  current = rules;
}

/**
 * The rules of a lightning rules message (its fields as the wire gives them); ranks the
 * message lacks keep their defaults.
 * @param {{ forkRadius: number, forkPct: number, forkSplitPct: number, manaPct: number, fatiguePct: number,
 *   ranks?: LightningRankValues[] }} message
 * @returns {LightningRules}
 */
export function lightningRulesFromWire(message) {
  const given = message.ranks ?? [];
  return {
    ranks: defaultRanks().map((rank, i) => {
      const wire = given[i];
      return wire ? { base: wire.base, numDice: wire.numDice, dice: wire.dice, forkChancePct: wire.forkChancePct, forks: wire.forks, range: wire.range } : rank;
    }),
    forkRadius: message.forkRadius,
    forkPct: message.forkPct,
    forkSplitPct: message.forkSplitPct,
    manaPct: message.manaPct,
    fatiguePct: message.fatiguePct,
  };
}

/** The rank's current values; nothing for other spells. */
export function lightningRank(rules, id) {
  const i = LIGHTNING_RANKS.findIndex((row) => row.spell === id);
  return i < 0 ? undefined : rules.ranks[i];
}

/** @param {{ base: number, numDice: number, dice: number }} rank */
export function lightningMean(rank) {
  return rank.base + (rank.numDice * (rank.dice + 1)) / 2;
}

/** The fork line of a Lightning rank, or nothing. */
export function forkText(id, rules = current) {
  const rank = lightningRank(rules, id);
  if (!rank || !(rank.forkChancePct > 0 && rank.forks > 0 && rules.forkRadius > 0 && rules.forkPct > 0)) return undefined;
  const forks = Math.min(MAX_FORKS_DESCRIBED, rank.forks);
  let text = `${Math.min(100, rank.forkChancePct)}% chance to fork to ${forks === 1 ? '1 more enemy' : `up to ${forks} more enemies`}`;
  text += ` within ${rules.forkRadius} of the one it strikes, for ${Math.min(100, rules.forkPct)}% of the hit`;
  if (rules.forkSplitPct > 0) text += ` (the one it strikes then takes ${Math.min(100, rules.forkSplitPct)}% less)`;
  return `${text}.`;
}
