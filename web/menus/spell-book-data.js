import { derivedGameData } from '../gamefiles/index.js';
import { SpellLists } from '../spells/index.js';

/** The spell lists from the live server's derived spell data, loaded once for the page. */

/** @type {Promise<SpellLists> | null} */
let loading = null;

export function spellBook() {
  loading ??= derivedGameData('spells').then((file) => new SpellLists(file));
  loading.catch(() => {
    loading = null;
  });
  return loading;
}
