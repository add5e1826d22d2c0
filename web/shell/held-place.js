import { titleOf } from '../menus/entry/enter-arena.js';
import { page } from './page-state.js';

/**
 * Back into the arena place the server held for the account after a drop (a reload or a new
 * window during a match): the held character among the slots, the arena among the listings,
 * entered with the resume flag.
 *
 * @typedef {{ arenaId: number, team: number, name: string }} HeldPlace
 * @typedef {(listing: any, team: number, options: { resume: boolean }) => Promise<void>} EnterArena
 */

/** The answer of a resume that put the player back in the arena. */
export const RESUMED = 'done';

/** @param {unknown} error */
const isClosed = (error) => /** @type {Error} */ (error)?.name === 'ConnectionClosed';
/** @param {unknown} error an arena refusal keeps its own text */
const isRefusal = (error) => ['EntryRefused', 'Refused'].includes(/** @type {Error} */ (error)?.name);
/** @param {unknown} error */
const textOf = (error) => (error instanceof Error ? error.message : String(error));

/**
 * @param {{ heldPlace: HeldPlace | null, slots(): Promise<any[]>, arenas(): Promise<any[]> }} client
 * @param {EnterArena} enterArena
 * @returns {Promise<string>} `RESUMED`, or the message for the study (empty when the place's
 *   character or arena is gone); a closed connection fails
 */
export async function resumeArena(client, enterArena) {
  const held = client.heldPlace;
  if (!held) return '';
  const [slots, arenas] = await Promise.all([client.slots(), client.arenas()]);
  const name = held.name.toLowerCase();
  const slot = slots.findIndex((character) => character && String(character.name).toLowerCase() === name);
  const listing = arenas.find((entry) => entry.id === held.arenaId);
  if (slot < 0 || !listing) return '';
  page.character = slots[slot];
  page.slot = slot;
  try {
    await enterArena(listing, held.team, { resume: true });
    return RESUMED;
  } catch (error) {
    if (isClosed(error)) throw error;
    page.character = null;
    if (isRefusal(error)) return textOf(error);
    return `Could not go back to ${titleOf(listing)}: ${textOf(error)}`;
  }
}
