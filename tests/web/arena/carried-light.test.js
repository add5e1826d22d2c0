import assert from 'node:assert/strict';
import { test } from 'node:test';
import { CarriedLight, easeToward, lookLimit } from '../../../web/arena/index.js';

test('the torch flickers at most every 100 ms; a Light effect burns steady and brighter', () => {
  const light = new CarriedLight(3);
  const body = { x: 10, y: 20 };
  assert.equal(light.frame(0, false, false, body, 1), null);
  const flickers = [];
  for (let now = 0; now < 2000; now += 16) {
    const carried = light.frame(now, false, true, body, 1);
    assert.equal(carried.level, 24);
    flickers.push([now, carried.flicker]);
  }
  let changes = 0;
  for (let i = 1; i < flickers.length; i++) if (flickers[i][1] !== flickers[i - 1][1]) changes += 1;
  assert.ok(changes > 0 && changes <= 20, `${changes} changes in 2 s`);
  assert.deepEqual({ ...light.frame(2000, true, true, body, 1) }, { x: 10, y: 20, yaw: 1, level: 40, flicker: 0 });
  assert.deepEqual({ ...light.frame(2016, true, false, body, 2) }, { x: 10, y: 20, yaw: 2, level: 40, flicker: 0 }, 'the effect lights without the torch');
  const again = new CarriedLight(3);
  assert.deepEqual(flickers.map(([now]) => again.frame(now, false, true, body, 1).flicker), flickers.map(([, flicker]) => flicker), 'the same seed repeats');
});

test('remote players ease towards their place, and jump when far', () => {
  const shown = { x: 0, y: 0, z: 0 };
  easeToward(shown, { x: 100, y: 0, z: 0 }, 1 / 28);
  assert.deepEqual(shown, { x: 50, y: 0, z: 0 });
  easeToward(shown, { x: 100, y: 0, z: 0 }, 1);
  assert.equal(shown.x, 100);
  easeToward(shown, { x: 400, y: 0, z: 0 }, 0.01);
  assert.equal(shown.x, 400, 'more than 256 away');
  easeToward(shown, { x: 1000, y: 0, z: 0 }, 0.01, true);
  assert.ok(shown.x < 1000, 'the goblin eases up to 1024');
  const before = shown.x;
  easeToward(shown, { x: Number.NaN, y: 0, z: 0 }, 0.01);
  assert.equal(shown.x, before, 'a place that is no number is ignored');
});

test('the look limit', () => {
  const deg = (radians) => Math.round((radians * 180) / Math.PI);
  assert.deepEqual([deg(lookLimit(undefined, false)), deg(lookLimit(0, true)), deg(lookLimit(20, false)), deg(lookLimit(90, false)), deg(lookLimit(90, true)), deg(lookLimit(50, true))],
    [30, 30, 20, 30, 65, 50]);
});
