import { DRUID_BASE_NAMES, DRUID_CLASS_LISTS, DRUID_LISTS, DRUID_RECORDS, DRUID_SECOND_SET_SPELLS, DRUID_SPELLS } from '../druid-data.js';
import { isNamed, placeSpells } from '../spell-file.js';
import { appendClassLists, appendMadeRecords, reserveUpTo, typeRecord } from './made-records.js';

const FIRST_SET_PLACES = DRUID_SPELLS.filter((spell) => !spell.retired && !DRUID_SECOND_SET_SPELLS.includes(spell.id));

/** @type {import('./spell-patches.js').SpellPatch} */
export const druidPatch = {
  name: 'Druid',
  check(file) {
    return file.records.length >= 354 && file.records.length <= 399
      && file.lists.length === 50
      && DRUID_BASE_NAMES.every(([id, name]) => isNamed(file, id, name));
  },
  apply(file) {
    reserveUpTo(file, 399);
    appendMadeRecords(file, DRUID_RECORDS, 'Druid records', typeRecord);
    appendClassLists(file, DRUID_LISTS, 'Druid lists');
    placeSpells(file, FIRST_SET_PLACES, 'Druid lists');
    file.classLists.druid = [...DRUID_CLASS_LISTS];
  },
};
