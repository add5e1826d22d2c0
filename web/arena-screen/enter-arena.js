import { loadArena } from '../arena/index.js';
import { gameFiles } from '../gamefiles/index.js';
import { arenaFilesLoader } from '../menus/entry/arena-files.js';
import { makeElement } from '../shell/dom.js';
import { mountScreen } from '../shell/screens.js';
import { ArenaScreen } from './arena-screen.js';

/**
 * A short way into an arena without the tavern's entry: the arena's files are loaded, the
 * session joins, and the screen starts where the server placed the player.
 * @param {any} session the signed-in game client
 * @param {number} arenaId
 * @param {{ character?: any, slot?: number, team?: number, spellBook?: any, leave?: (message: string) => void }} [options]
 * @returns {Promise<ArenaScreen>}
 */
export async function enterArena(session, arenaId, { character, slot, team = 1, spellBook = null, leave } = {}) {
  const listing = (await session.arenas()).find((/** @type {any} */ arena) => arena.id === arenaId);
  if (!listing) throw new Error(`There is no arena ${arenaId}.`);
  const slots = character ? null : await session.slots();
  const chosenSlot = slot ?? (slots ? slots.findIndex(Boolean) : 0);
  const chosen = character ?? slots?.[chosenSlot];
  if (!chosen) throw new Error('There is no character to enter with.');
  const arena = await arenaFilesLoader({ store: gameFiles, loadArena })(listing.grid ?? 0, () => {});
  const spawn = await session.joinArena(listing.id, team, chosen.name);
  const root = makeElement('div.arena-screen');
  mountScreen(root);
  return new ArenaScreen({
    root, session, character: chosen, slot: Math.max(0, chosenSlot), listing, team: spawn.team ?? team, arena, spellBook, spawn, leave,
  });
}
