import { SpellType, appendRecord, copyRecord, isListNamed, isNamed, placeSpells, positionsEmpty, recordAt } from '../spell-file.js';

const EARTHWALL = 51;
const EARTH_LAW = 3;
const POSITION = 11;

/** @type {import('./spell-patches.js').SpellPatch} */
export const earthwallPatch = {
  name: 'Earthwall',
  check(file) {
    return file.records.length === 364
      && isNamed(file, EARTHWALL, 'Earthwall', SpellType.wall)
      && isListNamed(file, EARTH_LAW, 'Earth Law')
      && positionsEmpty(file, EARTH_LAW, [POSITION]);
  },
  apply(file) {
    appendRecord(file, copyRecord(recordAt(file, EARTHWALL), 365));
    placeSpells(file, [{ id: 365, list: EARTH_LAW, position: POSITION }], 'Earthwall lists');
  },
};
