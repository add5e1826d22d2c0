/**
 * The server's spell-point factor for a spell: the stat rules' overall factor times the spell's
 * own factor, each 1 when the server gave none.
 * @param {{ statRules?: { manaCostPct?: number } | null, spellCosts?: Map<number, number> }} session
 * @param {number} spellId
 */
export function spellCostFactor(session, spellId) {
  const overall = session.statRules?.manaCostPct;
  const own = session.spellCosts?.get?.(spellId);
  return (typeof overall === 'number' && overall > 0 ? overall : 1) * (own ?? 1);
}
