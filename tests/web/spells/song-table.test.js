import assert from 'node:assert/strict';
import { test } from 'node:test';
import { SONGS, SONG_FAMILY_COLOURS, isSongLike, songBase, songOf } from '../../../web/spells/index.js';

test('songs share their base across ranks and each family has its colour', () => {
  assert.equal(SONGS.length, 11);
  assert.deepEqual([531, 571, 586].map(songBase), [531, 531, 531]);
  assert.deepEqual([537, 579].map(songBase), [537, 537]);
  assert.equal(songBase(540), 0);
  assert.equal(songOf(583).key, 'hymnOfMending3');
  for (const song of SONGS) assert.match(SONG_FAMILY_COLOURS[song.family], /^#[0-9A-F]{6}$/);
});

test('the song-like spells are the songs, Crescendo and Brace', () => {
  assert.deepEqual([531, 570, 540, 596].map(isSongLike), [true, true, true, true]);
  assert.deepEqual([538, 535, 577, 0].map(isSongLike), [false, false, false, false]);
});
