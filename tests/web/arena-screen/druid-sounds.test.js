// The Druid's own loops and one-shots on a fake sound outlet: what starts them, what they
// follow, when they stop, and their bounds.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DruidSounds } from '../../../web/arena-screen/druid-sounds.js';

const SELF = 1;

/** A fake outlet that records one-shots and loops, and a world of placed bodies, flights and runes. */
function harness() {
  const shots = [];
  const loops = [];
  const outlet = {
    druid: (key, at, fallback) => shots.push([key, at ? { x: at.x, y: at.y } : null, fallback]),
    druidLoop: (key, place, rate = 1) => {
      const loop = { key, rate, place, moves: 0, stopped: false };
      loops.push(loop);
      return { move: (next) => { loop.place = next; loop.moves += 1; }, stop: () => { loop.stopped = true; } };
    },
  };
  const bodies = new Map([[SELF, { x: 0, y: 0 }], [2, { x: 300, y: 0 }], [3, { x: 0, y: 500 }]]);
  const flights = [];
  const signs = [];
  const sounds = new DruidSounds(outlet, {
    placeOf: (id) => bodies.get(id) ?? null,
    self: () => SELF,
    flights: () => flights,
    signs: () => signs,
  });
  const playing = () => loops.filter((loop) => !loop.stopped);
  return { sounds, shots, loops, playing, bodies, flights, signs };
}

describe('DruidSounds', () => {
  test('a root holds its loop on the target for its time, renewed by the next root, and follows the body', () => {
    const { sounds, playing, bodies } = harness();
    sounds.combat({ type: 'targeted', id: SELF, spellId: 402, targetId: 2, resisted: false }, 1000);
    sounds.combat({ type: 'targeted', id: SELF, spellId: 402, targetId: 3, resisted: true }, 1000);
    assert.deepEqual(playing().map((loop) => [loop.key, loop.place.x, loop.place.y, loop.place.range]), [['root-hold-loop', 300, 0, 1000]]);
    bodies.get(2).x = 340;
    sounds.update(1400);
    assert.equal(playing()[0].place.x, 340);
    sounds.combat({ type: 'targeted', id: SELF, spellId: 401, targetId: 2 }, 2000);
    sounds.update(2600);
    assert.equal(playing().length, 1, 'renewed, not doubled: 1500 ms from 2000');
    sounds.update(3500);
    assert.equal(playing().length, 0);
  });

  test('a hold stops when its body is gone; vines on a body burn away with their own sound', () => {
    const { sounds, shots, playing, bodies } = harness();
    sounds.combat({ type: 'impact', casterId: SELF, spellId: 409, targetId: 2, x: 300, y: 0, z: 0 }, 0);
    sounds.combat({ type: 'impact', casterId: SELF, spellId: 409, targetId: 3, x: 0, y: 500, z: 0 }, 0);
    sounds.combat({ type: 'impact', casterId: SELF, spellId: 409, targetId: 0, x: 0, y: 500, z: 0 }, 0);
    assert.deepEqual(playing().map((loop) => loop.key), ['strangling-vines-loop', 'strangling-vines-loop']);
    sounds.combat({ type: 'impact', casterId: 0, spellId: 13, targetId: 2, x: 300, y: 0, z: 0 }, 100);
    sounds.combat({ type: 'impact', casterId: 4, spellId: 13, targetId: 3, x: 0, y: 500, z: 0 }, 100);
    assert.deepEqual(shots, [['fire-burns-vines', { x: 300, y: 0 }, undefined]], 'only the world\'s fire burns them');
    bodies.delete(3);
    sounds.update(200);
    assert.equal(playing().length, 0);
  });

  test('a storm loops where it lands for its time; a second landing near it keeps the one loop', () => {
    const { sounds, playing } = harness();
    sounds.combat({ type: 'impact', casterId: 2, spellId: 415, targetId: 0, x: 600, y: 600, z: 0 }, 0);
    sounds.combat({ type: 'impact', casterId: 2, spellId: 415, targetId: 0, x: 700, y: 600, z: 0 }, 2000);
    sounds.combat({ type: 'impact', casterId: 3, spellId: 415, targetId: 0, x: 700, y: 600, z: 0 }, 2000);
    sounds.combat({ type: 'impact', casterId: 2, spellId: 432, targetId: 0, x: 0, y: 0, z: 0 }, 2000);
    assert.deepEqual(playing().map((loop) => [loop.key, loop.place.x]), [['thornstorm-loop', 600], ['thornstorm-loop', 700], ['quagmire-loop', 0]]);
    sounds.update(4500);
    assert.deepEqual(playing().map((loop) => loop.key), ['thornstorm-loop', 'thornstorm-loop', 'quagmire-loop'], '3000 ms from the last landing');
    sounds.update(5000);
    assert.deepEqual(playing().map((loop) => loop.key), ['quagmire-loop']);
    sounds.update(10000);
    assert.equal(playing().length, 0, 'the mud for 8 s');
  });

  test('flights loop while they fly, one per caster and spell; Briar Dart II plays slower; a rune loops while it stands', () => {
    const { sounds, playing, flights, signs } = harness();
    const thorn = (caster, x) => ({ spell: { id: 400 }, flight: { x, y: 0 }, caster });
    flights.push(thorn(2, 10), thorn(2, 20), thorn(3, 30), { ...thorn(2, 40), secondary: true }, { spell: { id: 1 }, flight: { x: 0, y: 0 }, caster: 2 },
      { spell: { id: 471 }, flight: { x: 50, y: 0 }, caster: 2 });
    signs.push({ spellId: 405, x: 900, y: 900 }, { spellId: 401, x: 0, y: 0 });
    sounds.update(0);
    assert.deepEqual(playing().map((loop) => [loop.key, loop.place.x, loop.rate]),
      [['thorn-shot-flight', 10, 1], ['thorn-shot-flight', 30, 1], ['briar-dart-flight', 50, 0.89], ['grove-loop', 900, 1]]);
    flights[0].flight.x = 80;
    sounds.update(16);
    assert.equal(playing()[0].place.x, 80);
    assert.ok(playing()[0].moves >= 2);
    flights.splice(0, 3);
    signs.length = 0;
    sounds.update(32);
    assert.deepEqual(playing().map((loop) => loop.key), ['briar-dart-flight']);
    sounds.stop();
    assert.equal(playing().length, 0);
  });

  test('effects, summons and a briar\'s scratch: the player\'s own without a place, another\'s where it is', () => {
    const { sounds, shots } = harness();
    sounds.combat({ type: 'effect', id: SELF, spellId: 434 }, 0);
    sounds.combat({ type: 'effect', id: 2, spellId: 452 }, 0);
    sounds.combat({ type: 'effect', id: 3, spellId: 417 }, 0);
    sounds.combat({ type: 'effect', id: 9, spellId: 417 }, 0);
    sounds.combat({ type: 'effect', id: 2, spellId: 1 }, 0);
    sounds.touched(SELF);
    sounds.touched(2);
    assert.deepEqual(shots, [
      ['companion-summon', null, undefined], ['druid-summon', { x: 300, y: 0 }, undefined], ['regrowth-pulse', { x: 0, y: 500 }, undefined],
      ['briar-wall-touch', null, undefined], ['briar-wall-touch', { x: 300, y: 0 }, undefined],
    ]);
  });

  test('at most 16 loops play at once; bad events are ignored', () => {
    const { sounds, playing, bodies } = harness();
    for (let id = 10; id < 40; id++) {
      bodies.set(id, { x: id, y: 0 });
      sounds.combat({ type: 'targeted', id: SELF, spellId: 424, targetId: id }, 0);
    }
    for (const bad of [null, 7, { type: 'impact' }, { type: 'targeted', spellId: 'x' }]) sounds.combat(bad, 0);
    assert.equal(playing().length, 16);
  });
});
