import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BardEffects, BillboardPool } from '../../../web/arena/index.js';

/** Art that is ready for the keys given, with 4 frames of 100 ms, and remembers what was asked. */
function art(readyKeys) {
  const asked = [];
  return {
    asked,
    ready: (key) => readyKeys.includes(key),
    request: (key, part) => asked.push(`${key}|${part}`),
    frames: () => 4,
    frameMs: () => 100,
  };
}

const places = new Map([[3, { x: 100, y: 200, z: 0 }], [4, { x: 500, y: 500, z: 16 }]]);
const placeOf = (id) => places.get(id) ?? null;
const song = (fields) => ({ bardId: 3, kind: 0, songId: 531, stacks: 1, flags: 0, radius: 224, durationMs: 0, targets: [], ...fields });

function frame(effects, now) {
  const out = [];
  const pool = new BillboardPool();
  effects.billboards(out, pool, now, placeOf);
  return out;
}

describe('BardEffects', () => {
  test('a song ring shows at its bard every frame while the song plays, and goes when it stops', () => {
    const effects = new BardEffects(art(['bard-song-ring-gold']));
    effects.bardSong(song({}), 0, placeOf);
    effects.bardSong(song({ songId: 532, flags: 16 }), 0, placeOf);
    const out = frame(effects, 250);
    assert.equal(out.length, 1, 'the green ring\'s art is not ready');
    assert.deepEqual([out[0].x, out[0].y, out[0].decal.key, out[0].decal.part, out[0].decal.step], [100, 200, 'bard-song-ring-gold', 'flight', 2]);
    assert.ok(Math.abs(out[0].decal.size - 2 * 531.332) < 1e-9);
    effects.bardSong(song({ flags: 2 }), 300, placeOf);
    assert.equal(frame(effects, 350).length, 0);
  });

  test('art that is not loaded is asked for once and nothing is drawn; unknown songs are skipped', () => {
    const unready = art([]);
    const effects = new BardEffects(unready);
    effects.bardSong(song({}), 0, placeOf);
    effects.bardSong(song({ songId: 9999 }), 0, placeOf);
    for (let now = 0; now < 1000; now += 16) assert.equal(frame(effects, now).length, 0);
    assert.deepEqual(unready.asked, ['bard-song-ring-gold|flight']);
    assert.equal(effects.rings.size, 1);
  });

  test('a pulse lies on the floor for its frames, and thousands of targets cost nothing more', () => {
    const effects = new BardEffects(art(['bard-song-pulse-green']));
    const targets = Array.from({ length: 5000 }, (_, i) => ({ id: i % 256 }));
    effects.bardSong(song({ kind: 1, songId: 532, bardId: 4, radius: 112, targets }), 1000, placeOf);
    const during = frame(effects, 1150);
    assert.equal(during.length, 1);
    assert.equal(during[0].decal.part, 'impact');
    assert.equal(during[0].decal.step, 1);
    assert.ok(Math.abs(during[0].decal.size - 503.849) < 1e-9);
    assert.equal(frame(effects, 1451).length, 0, 'gone after 4 frames and 50 ms');
  });

  test('bad events are skipped, and a bard that leaves takes its rings', () => {
    const effects = new BardEffects(art(['bard-song-ring-gold']));
    for (const bad of [null, 5, { kind: 0 }, { ...song({}), songId: NaN }]) effects.bardSong(bad, 0, placeOf);
    assert.equal(effects.rings.size, 0);
    effects.bardSong(song({}), 0, placeOf);
    effects.forget(3);
    assert.equal(effects.rings.size, 0);
  });
});
