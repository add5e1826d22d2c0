import { lifegivingRules } from '../spells/index.js';

/**
 * What the server's rules add to a cast's costs: the spell-point and fatigue factors by spell
 * and the Lifegiving rules' shares.
 * @param {{ spellCosts?: Map<number, number>, spellFatigue?: Map<number, number> }} session
 */
export function castRules(session) {
  return {
    costFactor: (/** @type {{ id: number }} */ spell) => session.spellCosts?.get?.(spell.id) ?? 1,
    fatigueFactor: (/** @type {{ id: number }} */ spell) => session.spellFatigue?.get?.(spell.id) ?? 1,
    lifegiving: lifegivingRules(),
  };
}
