/**
 * The Wild Hotbar's hand: while the server deals one, the spell bar holds the dealt spells and
 * each is cast at its dealt level; the own readied spells come back when it ends.
 * @typedef {{ keys: number[], levels: number[] }} WildHand
 */

/** The hand dealt now, or null. @param {{ wildHotbar?: WildHand | null }} session @returns {WildHand | null} */
export function wildHand(session) {
  const hand = session.wildHotbar;
  return hand && Array.isArray(hand.keys) && Array.isArray(hand.levels) ? hand : null;
}

/**
 * The spell bar's spell ids (0 for an empty slot): the hand's while one is dealt, else the own.
 * @param {{ wildHotbar?: WildHand | null }} session @param {number[]} own
 */
export function barSpells(session, own) {
  const hand = wildHand(session);
  return hand ? hand.keys.map((key) => (Number.isInteger(key) && key > 0 ? key : 0)) : own;
}

/**
 * The level a slot's spell is cast at under the hand, or null outside it.
 * @param {{ wildHotbar?: WildHand | null }} session @param {number} slot
 */
export function wildSlotLevel(session, slot) {
  const level = wildHand(session)?.levels[slot];
  return Number.isInteger(level) ? /** @type {number} */ (level) : null;
}

/**
 * The hand's level of a spell: the selected slot's when it holds the spell, else the first
 * slot's that does; null outside the hand or for a spell it does not hold.
 * @param {{ wildHotbar?: WildHand | null }} session @param {number} selected
 * @returns {(spell: { id: number }) => number | null}
 */
export function wildLevelOf(session, selected) {
  return (spell) => {
    const hand = wildHand(session);
    if (!hand) return null;
    const slot = hand.keys[selected] === spell.id ? selected : hand.keys.indexOf(spell.id);
    return slot < 0 ? null : wildSlotLevel(session, slot);
  };
}
