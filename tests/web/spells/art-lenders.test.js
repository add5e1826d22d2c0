import assert from 'node:assert/strict';
import { test } from 'node:test';
import { artLender } from '../../../web/spells/art-lenders.js';

test('spells drawn with another spell\'s art, field by field', () => {
  const rows = [
    [465, 'imagenum', 84, 'imagenum'], [466, 'imagenum', 84, 'imagenum'], [465, 'death_imagenum', 84, 'effect_imagenum'],
    [365, 'imagenum', 51, 'imagenum'], [366, 'imagenum', 126, 'imagenum'], [372, 'effect_imagenum', 126, 'effect_imagenum'],
    [367, 'overlay_imagenum', 125, 'overlay_imagenum'], [373, 'overlay_imagenum', 46, 'overlay_imagenum'], [373, 'imagenum', 125, 'imagenum'],
    [356, 'imagenum', 314, 'imagenum'], [358, 'effect_imagenum', 315, 'effect_imagenum'], [364, 'imagenum', 222, 'imagenum'],
    [355, 'imagenum', 355, 'imagenum'], [126, 'imagenum', 126, 'imagenum'], [20, 'death_imagenum', 20, 'death_imagenum'],
  ];
  for (const [spell, field, lender, lenderField] of rows) assert.deepEqual(artLender(spell, field), { spell: lender, field: lenderField }, `${spell}:${field}`);
});
