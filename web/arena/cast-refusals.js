/**
 * The one short reason shown when a cast cannot happen, by the code the client or the live
 * server refuses it with; "empty" and "aim" are the client's own.
 * @typedef {number | 'empty' | 'aim'} RefusalCode
 */

export const REFUSAL_TEXTS = Object.freeze({
  1: 'Not enough spell points.',
  2: 'Still recovering.',
  3: 'The dead cannot cast.',
  4: 'Unknown spell.',
  5: 'You have not learnt that spell.',
  6: 'No target in range.',
  7: 'No line of sight.',
  8: 'You must face your target.',
  9: 'That kind of spell is not in this version yet.',
  10: 'Too tired - rest a moment.',
  11: 'You cannot cast while running.',
  12: 'You cannot cast while crouching.',
  13: 'The match is over.',
  14: 'Spells are paused by an admin.',
  15: 'You cannot cast in a pool your team has not fully biased.',
  16: 'You cannot cast in Valhalla.',
  17: 'You cannot cast on a shrine.',
  18: 'You cannot cast here.',
  19: 'The match has not started yet - wait for NOW!',
  20: 'You have cast too many Walls!',
  21: 'You have cast too many Runes!',
  22: 'There are too many runes nearby already!',
  23: "You can't place a Rune in a Shrine!",
  24: 'There is no room there.',
  25: 'There is no wall in front of you to dispell.',
  26: 'There is no ghost of your team to call.',
  27: 'An aura of that kind is already here.',
  28: 'That spell is not allowed in this arena.',
  29: 'A closed door is in the way - open it or step back to place the rune.',
  30: 'A wall is in the way - there is no room for the rune there.',
  31: 'The ground rises too high there for a rune - step closer or onto it.',
  32: 'No room for the wall here.',
  41: 'Not now - see the chat for why.',
  42: 'You are hushed - no spells for a moment.',
  43: 'Your song falls silent.',
  44: 'That song is already playing.',
  45: 'Nowhere to land.',
  46: 'You are held - you cannot translocate.',
  empty: 'No spell in that slot (K: your spells).',
  aim: 'Nobody on your aim line - aim straight at them.',
});

export const OUT_OF_RANGE = 'Out of range.';
export const NOT_READY = 40;

/**
 * @param {RefusalCode} code
 * @param {{ spell?: { name?: string } | null, waitMs?: number }} [about]
 */
export function castRefusalText(code, { spell = null, waitMs = 0 } = {}) {
  if (code === NOT_READY) {
    const wait = Number.isFinite(waitMs) ? waitMs : 0;
    return `${spell?.name || 'That spell'} is not ready yet (${Math.max(1, Math.ceil(wait / 1000))} s).`;
  }
  const text = Object.hasOwn(REFUSAL_TEXTS, code) ? REFUSAL_TEXTS[/** @type {keyof typeof REFUSAL_TEXTS} */ (code)] : undefined;
  return text ?? `Cast refused (${code}).`;
}
