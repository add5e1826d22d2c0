// The druid and bard tables' look-ups.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  BARD_EFFECT_ART, BARD_SPELLS, DRUID_SPELLS, bardSpell, bardSpellPoints, druidBrightness, druidImageScale, druidSoundGain,
  echoSource, isBardRecord, isDruidRecord, isMarchingHaste, isResonantBolt, resonantBoltArt,
} from '../../../web/spells/index.js';

test('druid look-ups', () => {
  assert.deepEqual([399, 400, 464, 465].map(isDruidRecord), [false, true, true, false]);
  assert.deepEqual([druidImageScale(471, 'imagenum'), druidImageScale(471, 'death_imagenum'), druidImageScale(471, 'effect_imagenum'), druidImageScale(467, 'imagenum')], [1.25, 1.25, 1, 1]);
  assert.deepEqual([472, 473, 471].map(druidBrightness), [1.4, 1.4, 1]);
  assert.deepEqual([430, 463].map(druidSoundGain), [0.5, 1]);
  assert.deepEqual(DRUID_SPELLS.filter((spell) => spell.retired).map((spell) => spell.id), [414, 434, 445, 452, 462]);
});

test('bard look-ups', () => {
  assert.equal(bardSpell(540).cooldownMs, 15000);
  assert.equal(bardSpell(594).icon, 'resonant-bolt-ii');
  assert.equal(bardSpell(541), undefined, 'an echo record is no spell of the table');
  assert.deepEqual([bardSpellPoints(580, 3), bardSpellPoints(588, 3), bardSpellPoints(12, 3)], [12, 0, 3]);
  assert.deepEqual([529, 530, 596, 597].map(isBardRecord), [false, true, true, false]);
  assert.deepEqual([545, 546, 564, 565].map(isMarchingHaste), [false, true, true, false]);
  assert.deepEqual([535, 592, 594, 543].map(isResonantBolt), [true, true, true, false]);
  assert.deepEqual([591, 543, 595, 530].map(echoSource), [566, 535, 594, 530]);
  assert.deepEqual([0, 1, 2, 3, 4, 5].map(resonantBoltArt), ['bard-resonant-bolt-1', 'bard-resonant-bolt-1', 'bard-resonant-bolt-2', 'bard-resonant-bolt-2', 'bard-resonant-bolt-3', 'bard-resonant-bolt-3']);
  assert.equal(BARD_EFFECT_ART['refrain/ring/red-gold'], 'bard-refrain-ring-red-gold');
  assert.equal(BARD_EFFECT_ART['war-drum/pulse'], 'bard-war-drum-pulse');
  assert.equal(Object.keys(BARD_EFFECT_ART).length, 24 + 33);
  assert.equal(BARD_SPELLS.length, 34);
});
