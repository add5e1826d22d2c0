import { GRAND_LIFEGIVING, LIFEGIVING_LIST, LIFEGIVING_RANKS } from '../lifegiving-rules.js';
import {
  SpellType, appendRecord, copyRecord, field, isListNamed, isNamed, placeSpells, positionsEmpty, recordAt,
} from '../spell-file.js';

const LIFEGIVING = 126;
const LIFEGIVING_EFFECT = 125;
const GRAND_OVERLAY = 46;
const GRAND_OVERLAY_MS = 2000;
const RANKS = LIFEGIVING_RANKS.slice(1);

/** The overlay fields of a record. */
function overlayOf(record) {
  return Object.fromEntries(Object.entries(record).filter(([key]) => key.startsWith('overlay_')));
}

/** @type {import('./spell-patches.js').SpellPatch} */
export const lifegivingRanksPatch = {
  name: 'Lifegiving ranks',
  check(file) {
    return file.records.length === 365
      && isNamed(file, LIFEGIVING, 'Lifegiving', SpellType.target)
      && field(recordAt(file, LIFEGIVING), 'target_spell_effect') === LIFEGIVING_EFFECT
      && recordAt(file, LIFEGIVING_EFFECT)?.type === SpellType.effect
      && field(recordAt(file, GRAND_OVERLAY), 'overlay_imagenum') === 48
      // The game's own name of the list.
      && isListNamed(file, LIFEGIVING_LIST, 'Livegiving')
      && positionsEmpty(file, LIFEGIVING_LIST, RANKS.map((row) => row.position));
  },
  apply(file) {
    const spell = recordAt(file, LIFEGIVING);
    const effect = recordAt(file, LIFEGIVING_EFFECT);
    for (const row of RANKS) {
      appendRecord(file, copyRecord(spell, row.spell, { name: row.name, target_spell_effect: row.effect }));
      const changes = { name: `${row.name} Effect`, power: row.healthPct };
      if (row.spell === GRAND_LIFEGIVING) Object.assign(changes, overlayOf(recordAt(file, GRAND_OVERLAY)), { overlay_duration: GRAND_OVERLAY_MS });
      appendRecord(file, copyRecord(effect, row.effect, changes));
    }
    placeSpells(file, RANKS.map((row) => ({ id: row.spell, list: LIFEGIVING_LIST, position: row.position })), 'Lifegiving lists');
  },
};
