import { DRUID_SECOND_RECORDS, DRUID_SECOND_SET_SPELLS, DRUID_SPELLS } from '../druid-data.js';
import { field, isListNamed, isNamed, placeSpells, positionsEmpty, recordAt } from '../spell-file.js';
import { appendMadeRecords, namedRecord } from './made-records.js';

const PLACES = DRUID_SPELLS.filter((spell) => DRUID_SECOND_SET_SPELLS.includes(spell.id));

/** @type {import('./spell-patches.js').SpellPatch} */
export const druidSecondSetPatch = {
  name: 'Druid, second set',
  check(file) {
    return file.records.length === 466
      && isListNamed(file, 51, 'Thorn Law')
      && isListNamed(file, 53, 'Grove Law')
      && isNamed(file, 400, 'Thorn Shot')
      && isNamed(file, 407, 'Barkskin')
      && PLACES.every((spell) => positionsEmpty(file, spell.list, [spell.position]));
  },
  apply(file) {
    for (const row of DRUID_SECOND_RECORDS) {
      appendMadeRecords(file, [row], 'Druid v2 records', namedRecord);
      const glow = field(recordAt(file, row.base), 'light_glow');
      if (row.glow && glow > 0) recordAt(file, row.id).light_glow = Math.max(8, glow * 2);
    }
    placeSpells(file, PLACES, 'Druid lists');
  },
};
