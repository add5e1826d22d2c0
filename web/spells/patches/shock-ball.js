import { SHOCK_BALLS } from '../rank-tables.js';
import {
  SpellType, appendRecord, copyRecord, field, isListNamed, isNamed, placeSpells, positionsEmpty, recordAt,
} from '../spell-file.js';

const BRILLIANCE = 12;
const SHOCK_DART = 81;
const SHOCK_BOLT = 84;

/** @type {import('./spell-patches.js').SpellPatch} */
export const shockBallPatch = {
  name: 'Shock Ball',
  check(file) {
    return file.records.length === 464
      && isListNamed(file, BRILLIANCE, 'Brilliance')
      && isNamed(file, SHOCK_DART, 'Shock Dart I', SpellType.projectile)
      && isNamed(file, SHOCK_BOLT, 'Shock Bolt I', SpellType.bolt)
      && SHOCK_BALLS.every((row) => isNamed(file, row.from, row.fromName, SpellType.projectile))
      && positionsEmpty(file, BRILLIANCE, SHOCK_BALLS.map((row) => row.position));
  },
  apply(file) {
    const dart = recordAt(file, SHOCK_DART);
    const bolt = recordAt(file, SHOCK_BOLT);
    for (const row of SHOCK_BALLS) {
      const [base, numDice, dice] = row.damage;
      appendRecord(file, copyRecord(recordAt(file, row.from), row.spell, {
        name: row.name,
        element: field(dart, 'element'),
        damage_base: base,
        damage_num_dice: numDice,
        damage_dice: dice,
        effect_radius: row.radius,
        velocity: row.speed,
        min_damage: 0,
        max_damage: 0,
        max_power_drain: 0,
        imagenum: 37,
        translucent: 1,
        trans_color: 7,
        image_timer_max: field(bolt, 'image_timer_max'),
        death_imagenum: 16,
        death_translucent: 1,
        death_trans_color: -1,
        death_image_timer_max: field(dart, 'death_image_timer_max'),
        light_glow: field(dart, 'light_glow'),
        cast_sound: 84,
        death_sound: 53,
        death_spell_effect: 0,
        death_effect: 0,
      }));
    }
    placeSpells(file, SHOCK_BALLS.map((row) => ({ id: row.spell, list: BRILLIANCE, position: row.position })), 'Shock Ball lists');
  },
};
