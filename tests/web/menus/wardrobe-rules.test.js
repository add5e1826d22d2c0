import assert from 'node:assert/strict';
import { test } from 'node:test';
import { WARDROBE_FLAG as F, mayWear, wardrobeFailure, wardrobeStatus, wardrobeTag } from '../../../web/menus/rules/index.js';

test('a look or skin row is tagged by what it is and why it cannot be worn', () => {
  const row = (flags, extra = {}) => ({ id: 'x', name: 'X', flags, rank: 0, ...extra });
  const table = [
    [row(F.wearable | F.worn), 'look', 'Wearing'],
    [row(F.wearable | F.worn), 'skin', 'Equipped'],
    [row(F.pastSeason, { season: 3 }), 'skin', 'Season 3 - retired'],
    [row(F.pastSeason), 'look', 'Past season - retired'],
    [row(F.nextSeason, { season: 4, rank: 7 }), 'skin', 'Season 4: rank 7'],
    [row(F.nextSeason, { season: 4 }), 'skin', 'Season 4 reward'],
    [row(F.nextSeason, { rank: 7 }), 'look', 'Next season'],
    [row(0, { rank: 12 }), 'look', 'Unlocked at season rank 12'],
    [row(0), 'look', 'Locked'],
    [row(0, { id: 'jack-o-lantern' }), 'look', 'A reward: not unlocked yet'],
    [row(0, { id: 'unknown', wire: 9, rank: 3 }), 'look', 'Unlocked at season rank 3'],
    [row(0, { id: 'wizard', rank: 4 }), 'look', 'Game masters only'],
    [row(0, { id: 'magus', rank: 4 }), 'look', 'Unlocked at season rank 4'],
    [row(0, { id: 'aurora', rank: 6 }), 'skin', 'Unlocked at season rank 6'],
    [row(0, { id: 'aurora' }), 'skin', 'A reward: not unlocked yet'],
    [row(F.wearable | F.adminOnly), 'look', 'admin'],
    [row(F.wearable | F.pastSeason, { season: 2 }), 'skin', 'Season 2'],
    [row(F.wearable), 'look', ''],
  ];
  for (const [entry, kind, tag] of table) assert.equal(wardrobeTag(entry, kind), tag, JSON.stringify(entry));
  assert.deepEqual([mayWear(row(F.wearable)), mayWear(row(F.wearable | F.worn)), mayWear(row(0))], [true, false, false]);
});

test('the tab status: the note, in play, or what a change does; failures', () => {
  assert.equal(wardrobeStatus({ flags: 0, note: 'Saved here.' }, 'look', 'Sage'), 'Saved here.');
  assert.equal(wardrobeStatus({ flags: 2 }, 'look', 'Sage'), 'Sage is in play: the look is changed in the study.');
  assert.equal(wardrobeStatus({ flags: 2 }, 'skin', 'Sage'), 'Sage is in play: the spell skin is changed in the study.');
  assert.equal(wardrobeStatus({ flags: 0 }, 'look', 'Sage'), 'A new look takes effect the next time you enter an arena.');
  assert.equal(wardrobeStatus({ flags: 0 }, 'skin', 'Sage'), 'Your flying spells as everyone sees them, from your next arena.');
  const refused = Object.assign(new Error('Not yours.'), { name: 'Refused' });
  assert.equal(wardrobeFailure(refused, 'look'), 'Not yours.');
  assert.equal(wardrobeFailure(new Error('timed out'), 'skin'), 'Spell skins are unavailable: timed out');
});
