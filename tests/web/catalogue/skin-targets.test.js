import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { chainedSkinSpell, skinFrameIndex, skinParts, skinTargets } from '../../../web/catalogue/index.js';
import { SpellLists } from '../../../web/spells/index.js';
import { BOLT, PROJECTILE, SpellFileBuilder, WALL } from '../../fixtures/spells/spell-file-builder.js';

function lists() {
  const file = new SpellFileBuilder(470, 2)
    .record(20, 'Fire Ball', PROJECTILE, { velocity: 400, imagenum: 50, death_imagenum: 51, death_spell_effect: 22 })
    .record(21, 'Slow Ball', PROJECTILE, { velocity: 99, imagenum: 52 })
    .record(22, 'Fire Shard', PROJECTILE, { velocity: 200, gravity: 3, imagenum: 53 })
    .record(23, 'Lob', PROJECTILE, { velocity: 400, gravity: 2, imagenum: 54 })
    .record(24, 'Spark Bolt', BOLT, { imagenum: 60, effect_imagenum: 61, death_spell_effect: 25 })
    .record(25, 'Big Shard', PROJECTILE, { velocity: 200, gravity: 3, imagenum: 62 })
    .record(26, 'Bare Ball', PROJECTILE, { velocity: 500, imagenum: 63 })
    .record(27, 'Wall', WALL, { imagenum: 70 })
    .record(28, 'Unlisted', PROJECTILE, { velocity: 500, imagenum: 71 })
    .record(29, 'No Image', PROJECTILE, { velocity: 500 })
    .record(30, 'Same Image', PROJECTILE, { velocity: 500, imagenum: 50, death_spell_effect: 31 })
    .record(31, 'Same Shard', PROJECTILE, { velocity: 100, gravity: 1, imagenum: 50 })
    .record(355, 'Mending Burst I', PROJECTILE, { velocity: 500, imagenum: 74 })
    .record(410, 'Thorn Shot', PROJECTILE, { velocity: 500, imagenum: 80 })
    .record(465, 'Shock Ball I', PROJECTILE, { velocity: 400, imagenum: 81 })
    .list(1, 'One', { 1: 20, 2: 21, 3: 22, 4: 23, 5: 24, 6: 25, 7: 26, 8: 27, 9: 29, 10: 30, 11: 31, 12: 355, 13: 410, 14: 465 })
    .build();
  return new SpellLists(file);
}

describe('spell skins', () => {
  test('skinTargets: fast straight projectiles and bolts with a flight image', () => {
    assert.deepEqual(skinTargets(lists()), [
      { id: 20, flight: 50, impact: 51, impactField: 'death_imagenum' },
      { id: 24, flight: 60, impact: 61, impactField: 'effect_imagenum' },
      { id: 26, flight: 63, impact: 0 },
      { id: 30, flight: 50, impact: 0 },
    ]);
    assert.deepEqual([...skinParts(lists())], [
      ['20:imagenum', 'flight'], ['20:death_imagenum', 'impact'], ['24:imagenum', 'flight'], ['24:effect_imagenum', 'impact'], ['26:imagenum', 'flight'], ['30:imagenum', 'flight'],
    ]);
  });

  test('chainedSkinSpell: a small falling shard with its own image', () => {
    const spells = lists();
    const sizes = { 53: { wbits: 12, hbits: 12 }, 62: { wpixels: 24, hpixels: 10 }, 50: { wbits: 8, hbits: 8 } };
    const size = (image) => sizes[image];
    assert.equal(chainedSkinSpell(spells, 20, 'death_spell_effect', size), 22);
    assert.equal(chainedSkinSpell(spells, 24, 'death_spell_effect', size), 0, 'a shard wider than 16');
    assert.equal(chainedSkinSpell(spells, 30, 'death_spell_effect', size), 0, 'the parent\'s own image');
    assert.equal(chainedSkinSpell(spells, 26, 'death_spell_effect', size), 0, 'no such spell');
    assert.equal(chainedSkinSpell(spells, 20, 'death_spell_effect', () => ({ wpixels: 12, hbits: 17 })), 0);
    assert.equal(chainedSkinSpell(spells, 20, 'death_spell_effect', () => ({ wbits: 16, hpixels: 16 })), 22);
    assert.equal(chainedSkinSpell(spells, 999, 'death_spell_effect', size), 0);
  });

  test('skinFrameIndex: loops for flight, spreads the impact over the steps', () => {
    assert.deepEqual([0, 1, 2, 3].map((step) => skinFrameIndex('impact', 8, step, 4)), [0, 2, 5, 7]);
    assert.deepEqual([0, 1, 2, 3].map((step) => skinFrameIndex('sparks', 8, step, 4)), [0, 2, 5, 7]);
    assert.equal(skinFrameIndex('impact', 8, 99, 4), 7);
    assert.equal(skinFrameIndex('impact', 8, 3, 1), 0);
    assert.deepEqual([0, 5, 6, 13.7].map((step) => skinFrameIndex('flight', 6, step, 1)), [0, 5, 0, 1]);
    assert.equal(skinFrameIndex('particles', 4, 9, 1), 1);
    assert.equal(skinFrameIndex('flight', 0, 3, 1), 0);
    assert.equal(skinFrameIndex('flight', 4, Number.NaN, 1), 0);
    assert.equal(skinFrameIndex('impact', 4, -3, 4), 0);
  });
});
