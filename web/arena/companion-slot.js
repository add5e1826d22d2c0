import { COMPANION_FORMS, companionOf } from '../menus/rules/readied-spells.js';

/**
 * The spell bar's entry of the Spirit Companion: its name with the chosen form, and the form
 * line of its tip, from the character's companion byte.
 */

export const SPIRIT_COMPANION = 406;

/**
 * @param {string} name the spell's name
 * @param {number} byte the character's companion byte
 * @param {boolean} classic the Classic interface (the form changes by chat command only)
 * @returns {{ name: string, tip: string | null }}
 */
export function companionSlot(name, byte, classic) {
  const companion = companionOf(Number.isInteger(byte) ? byte & 255 : 0);
  if (companion.open === 0) return { name, tip: null };
  const form = COMPANION_FORMS[companion.chosen - 1].name;
  const line = companion.strongest ? `Form: Strongest (${form})` : `Form: ${form} (your choice)`;
  const change = classic ? 'Change it with /companion.' : 'Right-click (or long-press) to change it, or /companion.';
  return { name: companion.strongest ? name : `${name}: ${form}`, tip: companion.open > 1 ? `${line}. ${change}` : line };
}
