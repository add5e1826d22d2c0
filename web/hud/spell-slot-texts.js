/**
 * The spell bar's words: a slot's cost, its title and its glyph.
 * @typedef {{ spellId: number, name: string, sp: number, fatigue: number, kind: string, scope?: string, tip?: string, usable: boolean }} SpellSlot
 */

const GLYPHS = new Map([
  ['projectile', '➶'], ['wall', '▥'], ['healing', '✚'], ['effect', '✦'], ['bolt', 'ϟ'],
  ['target', '◎'], ['dispell', '✕'], ['teleport', '⟲'], ['rune', 'ᚱ'],
]);

/** @param {number} hundredths a cost in hundredths, shown with at most two decimals */
export const costText = (hundredths) => String(Math.round(hundredths) / 100);

/** @param {string} kind */
export const slotGlyph = (kind) => GLYPHS.get(kind) ?? '✦';

/** @param {SpellSlot | null | undefined} slot */
export function slotTitle(slot) {
  if (!slot) return 'empty slot';
  if (slot.tip) return `${slot.name} (${slot.kind})\n${slot.tip}`;
  return `${slot.name} (${slot.kind}${slot.scope ? `: ${slot.scope}` : ''}) - ${costText(slot.sp)} spell points, ${costText(slot.fatigue)}% fatigue`;
}
