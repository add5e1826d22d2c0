// The names of the looks and spell skins that the season's ranks reward, by their numbers on
// the wire; nothing for a number the catalogues do not know.
import { lookCatalogue } from './look-catalogue.js';
import { skinCatalogue } from './skin-catalogue.js';

/** @type {import('./look-catalogue.js').LookCatalogue | null} */
let looks = null;
/** @type {import('./skin-catalogue.js').SkinCatalogue | null} */
let skins = null;

/** @param {number} wire @returns {string | undefined} */
export function rewardLookName(wire) {
  looks ??= lookCatalogue();
  return looks.byWire(wire)?.name;
}

/** @param {number} wire @returns {string | undefined} */
export function rewardSkinName(wire) {
  skins ??= skinCatalogue();
  return skins.byWire(wire)?.name;
}
