import { numberedSections, parseIni, readGameText } from '../gamefiles/index.js';

/**
 * Arenas.dat in the game's top folder: every section "arena" and digits (any case), in file
 * order. A missing file gives no arenas.
 * @typedef {{ index: number, name: string, shortName: string, description: string, grid: string }} ArenaInfo
 */

/** @param {string} text @returns {ArenaInfo[]} */
export function parseArenas(text) {
  return numberedSections(parseIni(text), 'arena', true).map(({ index, name, section }) => ({
    index,
    name: section.name ?? name,
    shortName: section.short_name ?? '',
    description: section.description ?? '',
    grid: section.grid ?? '',
  }));
}

/** @param {import('../gamefiles/index.js').GameFileStore} store */
export async function readArenas(store) {
  const text = await readGameText(store, 'Arenas.dat');
  return text === undefined ? [] : parseArenas(text);
}
