import { TRANSLOCATE_RANKS } from '../rank-tables.js';
import {
  SpellType, appendRecord, changeRecord, copyRecord, field, isListNamed, isNamed, listAt, recordAt, setPosition, spellAtPosition,
} from '../spell-file.js';

const MOVEMENTS = 9;
const CALL_DEAD = 128;
const FLY_III = 91;
const HASTE = 289;

/** @type {import('./spell-patches.js').SpellPatch} */
export const movementsPatch = {
  name: 'Movements',
  check(file) {
    const list = listAt(file, MOVEMENTS);
    const holds = (id, name, position) => isNamed(file, id, name) && spellAtPosition(list, position) === id;
    return file.records.length === 596
      && isListNamed(file, MOVEMENTS, 'Movements')
      && isNamed(file, CALL_DEAD, 'Call Dead', SpellType.teleport)
      && field(recordAt(file, CALL_DEAD), 'teleport_type') === 2
      && holds(89, 'Fly I', 4)
      && holds(90, 'Fly II', 8)
      && holds(FLY_III, 'Fly III', 11);
  },
  apply(file) {
    changeRecord(file, FLY_III, { name: 'Fly' });
    const callDead = recordAt(file, CALL_DEAD);
    for (const row of TRANSLOCATE_RANKS) {
      appendRecord(file, copyRecord(callDead, row.spell, { name: row.name, teleport_type: 3, caster_spell_effect: 0 }));
      setPosition(file, MOVEMENTS, row.position, row.spell);
    }
    const list = listAt(file, MOVEMENTS);
    if (spellAtPosition(list, 31) === HASTE && isNamed(file, HASTE, 'Haste') && spellAtPosition(list, 18) === 0) {
      setPosition(file, MOVEMENTS, 18, HASTE);
      setPosition(file, MOVEMENTS, 31, 0);
    }
  },
};
