import { LIGHTNING_RANKS } from '../lightning-rules.js';
import { SpellType, changeRecord, isNamed } from '../spell-file.js';

/** @type {import('./spell-patches.js').SpellPatch} */
export const lightningPatch = {
  name: 'Lightning',
  check(file) {
    return LIGHTNING_RANKS.every((row) => isNamed(file, row.spell, row.name, SpellType.bolt));
  },
  apply(file) {
    for (const { spell, ours } of LIGHTNING_RANKS) {
      changeRecord(file, spell, { damage_base: ours.base, damage_num_dice: ours.numDice, damage_dice: ours.dice, range: ours.range });
    }
  },
};
