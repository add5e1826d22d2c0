import { MENDING_LIST, MENDING_RANKS } from '../mending-rules.js';
import {
  SpellType, appendRecord, copyRecord, field, flightMs, isListNamed, isNamed, placeSpells, positionsEmpty, recordAt,
} from '../spell-file.js';

const MANA_BALL = 146;
const WOUNDING = 11;

/** @type {import('./spell-patches.js').SpellPatch} */
export const mendingBurstPatch = {
  name: 'Mending Burst',
  check(file) {
    const effectType = recordAt(file, 314)?.type;
    return file.records.length === 354
      && isNamed(file, MANA_BALL, 'Mana Ball I', SpellType.projectile)
      // A ball that does not fly would have no flight time.
      && field(recordAt(file, MANA_BALL), 'velocity') > 0
      && isNamed(file, WOUNDING, 'Wounding I', SpellType.projectile)
      && isListNamed(file, MENDING_LIST, 'Healing')
      && positionsEmpty(file, MENDING_LIST, MENDING_RANKS.map((row) => row.position))
      && effectType === SpellType.effect
      && MENDING_RANKS.every((row) => isNamed(file, row.heal, row.healName, SpellType.target)
        && field(recordAt(file, row.heal), 'target_spell_effect') === row.healEffect
        && recordAt(file, row.healEffect)?.type === effectType);
  },
  apply(file) {
    const ball = recordAt(file, MANA_BALL);
    const castSound = field(recordAt(file, WOUNDING), 'cast_sound');
    for (const row of MENDING_RANKS) {
      const heal = recordAt(file, row.heal);
      appendRecord(file, copyRecord(ball, row.spell, {
        name: row.name,
        fatigue: field(heal, 'fatigue'),
        min_fatigue: field(heal, 'min_fatigue'),
        power: field(heal, 'power'),
        element: field(heal, 'element'),
        cast_sound: castSound,
        death_sound: 20,
        death_sound_range: 1000,
        friendly: 1,
        damage_base: 0,
        damage_num_dice: 0,
        damage_dice: 0,
        min_damage: 0,
        max_damage: 0,
        imagenum: 74,
        death_imagenum: 129,
        range: row.range,
        duration_timer: flightMs(row.range, field(ball, 'velocity')),
        death_spell_effect: row.effect,
      }));
      const effect = copyRecord(recordAt(file, row.healEffect), row.effect, { name: `${row.name} Effect` });
      if (row.healLevel) effect.level = row.healLevel;
      appendRecord(file, effect);
    }
    placeSpells(file, MENDING_RANKS.map((row) => ({ id: row.spell, list: MENDING_LIST, position: row.position })), 'Mending Burst lists');
  },
};
