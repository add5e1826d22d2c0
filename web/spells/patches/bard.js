import { BARD_BASE_NAMES, BARD_CLASS_LISTS, BARD_LAST_RECORD, BARD_LISTS, BARD_RECORDS, BARD_SPELLS } from '../bard-data.js';
import { isNamed, placeSpells } from '../spell-file.js';
import { appendClassLists, appendMadeRecords, reserveUpTo, typeRecord } from './made-records.js';

const PLACES = BARD_SPELLS.map((spell) => ({ id: spell.id, list: spell.list, position: spell.level }));

/** @type {import('./spell-patches.js').SpellPatch} */
export const bardPatch = {
  name: 'Bard',
  check(file) {
    return file.records.length === 473
      && file.lists.length === 53
      && BARD_BASE_NAMES.every(([id, name]) => isNamed(file, id, name));
  },
  apply(file) {
    reserveUpTo(file, BARD_RECORDS[0].id - 1);
    appendMadeRecords(file, BARD_RECORDS, 'Bard records', typeRecord);
    if (file.records.length !== BARD_LAST_RECORD) throw new Error(`Bard records: ${file.records.length} records, not ${BARD_LAST_RECORD}`);
    appendClassLists(file, BARD_LISTS, 'Bard lists');
    placeSpells(file, PLACES, 'Bard lists');
    file.classLists.bard = [...BARD_CLASS_LISTS];
  },
};
