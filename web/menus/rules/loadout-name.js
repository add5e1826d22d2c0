import { cleanLoadoutName } from '../../session/index.js';

/** Loadout names: one line of printable ASCII, single blanks, 1 to 24 characters. */

export const LOADOUT_NAME_MOST = 24;
export const LOADOUTS = 4;
export const LOADOUT_ACTION = Object.freeze({ list: 0, save: 1, load: 2, rename: 3, delete: 4 });

/**
 * @param {string} text as typed
 * @returns {{ name: string, error: string | null }}
 */
export function loadoutName(text) {
  const name = cleanLoadoutName(text);
  if (name === '') return { name, error: 'Name the loadout (1-24 letters, digits or signs).' };
  if (name.length > LOADOUT_NAME_MOST) return { name, error: `A loadout name is at most ${LOADOUT_NAME_MOST} characters.` };
  return { name, error: null };
}
