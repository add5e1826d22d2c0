/** The titles of the arenas the tavern listed last, for the online list. */

/** @type {Map<number, string>} */
const titles = new Map();

/** @param {{ id: number, name: string }[]} listings */
export function rememberArenas(listings) {
  titles.clear();
  for (const listing of listings) titles.set(listing.id, listing.name);
}

/** @param {number} id */
export const arenaTitle = (id) => titles.get(id);
