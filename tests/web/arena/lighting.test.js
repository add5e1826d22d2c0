import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ArenaLighting,
  GridMap,
  LightFlicker,
  MOOD_HALLOWEEN,
  MOOD_NIGHT,
  MOOD_NORMAL,
  ObjectsDat,
  builtInKernels,
  decodeMood,
  encodeMood,
  kernelSample,
} from '../../../web/arena/index.js';
import { OPEN_CELL, encodeGrid } from '../../fixtures/gamefiles/grid.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodeObjects } from '../../fixtures/gamefiles/objects.js';
import { makeRandom } from '../wire/prng.js';

const ROOFED = { ...OPEN_CELL, ceilH: 128 };
const SKY = { ...OPEN_CELL, ceilH: 32767 };
/** 6 × 6 roofed cells with open sky in cells 2 and 3 of rows 2 and 3. */
const courtyard = () => new GridMap(encodeGrid({ width: 6, height: 6, cell: (x, y) => (x >= 2 && x <= 3 && y >= 2 && y <= 3 ? SKY : ROOFED) }));
const at = (lighting, sx, sy) => lighting.levels[sy * lighting.width + sx];

describe('base light', () => {
  test('without [light]: 17 under roofs, 31 under the sky, spilling into the roofed squares', () => {
    const lighting = new ArenaLighting(courtyard(), '', '');
    assert.deepEqual([lighting.width, lighting.height], [24, 24]);
    assert.deepEqual([at(lighting, 1, 1), at(lighting, 10, 10), at(lighting, 22, 3)], [17, 31, 17]);
    assert.deepEqual([7, 6, 5, 4].map((sx) => at(lighting, sx, 10)), [17 + 7, 17 + 4, 17 + 2, 17]);
    // The corner square beyond the sky's corner: trunc(14 / 3), and the knight's moves trunc(14 / 4).
    assert.deepEqual([at(lighting, 7, 7), at(lighting, 6, 7), at(lighting, 6, 6)], [17 + 4, 17 + 3, 17 + 1]);
    assert.equal(lighting.base[10 * 24 + 7], 24);
  });

  test('the arena\'s values come first, then the top World.dat\'s; ceilings of 768 are open sky', () => {
    const grid = new GridMap(encodeGrid({ width: 3, height: 3, cell: (x) => (x === 0 ? { ...OPEN_CELL, ceilH: 768 } : ROOFED) }));
    const lighting = new ArenaLighting(grid, iniText({ light: { ambient: 9 } }), iniText({ light: { ambient: 20, outdoor: 12 } }));
    assert.deepEqual([lighting.ambient, lighting.outdoor, at(lighting, 1, 1), at(lighting, 8, 8)], [9, 12, 12, 9]);
  });

  test('an open cell below a high neighbour loses 2 along that edge', () => {
    const grid = new GridMap(encodeGrid({ width: 5, height: 5, cell: (x, y) => (x === 2 && y === 1 ? { ...ROOFED, floorH: 40, ceilH: 200, roofH: 300 } : SKY) }));
    const lighting = new ArenaLighting(grid, '', '');
    assert.deepEqual([8, 9, 10, 11].map((sx) => at(lighting, sx, 8)), [29, 29, 29, 29]);
    assert.equal(at(lighting, 8, 9), 31);
  });

  test('level is clamped to 4 to 32 and can add the torch kernel near a torch square', () => {
    const lighting = new ArenaLighting(courtyard(), iniText({ light: { ambient: -10, outdoor: 60 } }), '');
    assert.equal(lighting.level(5, 5), 4);
    assert.equal(lighting.level(64 * 2.5, 64 * 2.5), 32);
    assert.equal(lighting.level(-500, 99999), 4, 'points outside are clamped into the grid');
    const plain = new ArenaLighting(courtyard(), iniText({ light: { ambient: 10 } }), '');
    const torch = kernelSample(builtInKernels()[10], 0, 0);
    assert.deepEqual([plain.level(8, 8, 0, { sx: 0, sy: 0 }), plain.level(8, 8, 2), plain.level(8, 8, 0, { sx: 20, sy: 20 })], [Math.min(32, 10 + torch), 12, 10]);
  });
});

describe('lights', () => {
  const objectsFile = (def) => new ObjectsDat(encodeObjects({ defs: [{ slot: 0, imagenum: 1, height: 20, ...def }] }));
  const oneLight = (def, z = 0) => {
    const grid = new GridMap(encodeGrid({ width: 6, height: 6, cell: () => ROOFED, objects: [{ type: 1, x: 100, y: 100, z }] }));
    const lighting = new ArenaLighting(grid, '', '');
    lighting.setObjects(grid, objectsFile(def), builtInKernels());
    return lighting;
  };

  test('object lights add their kernel at their square; unplaced objects and slots from 99 give none', () => {
    const lighting = oneLight({ lightPattern: 2 });
    assert.deepEqual([at(lighting, 6, 6), at(lighting, 6 + 7, 6), at(lighting, 6 + 8, 6)], [17 + 24, 17 + kernelSample(builtInKernels()[2], 7, 0), 17]);
    assert.equal(lighting.level(100, 100), 32);
    assert.equal(at(oneLight({ lightPattern: 2 }, 500), 6, 6), 17, 'above the ceiling');
    assert.equal(at(oneLight({ lightPattern: 0 }), 6, 6), 17);
  });

  test('a light with period 500 and amplitude 3 takes a new flicker about every 500 ms, from 0 to 3', () => {
    const lighting = oneLight({ lightPattern: 1, maxFlicker: 3, flickerRate: 500 });
    const random = makeRandom(5);
    const light = lighting.objectLights[0];
    const seen = new Set();
    let changes = 0;
    let before = light.flicker;
    for (let now = 0; now <= 12000; now += 50) {
      lighting.update(now, random.next);
      seen.add(light.flicker);
      assert.equal(at(lighting, 6, 6), 17 + 24 + light.flicker);
      if (light.elapsed === 0 && now > 0) changes += 1;
      before = light.flicker;
    }
    assert.deepEqual([...seen].sort(), [0, 1, 2, 3]);
    assert.ok(changes >= 20 && changes <= 24, `${changes} draws in 12 s`);
    assert.ok(before >= 0);
  });

  test('a light with a chance goes off and on', () => {
    const lighting = oneLight({ lightPattern: 1, flickerAmount: 50, flickerRate: 100 });
    const random = makeRandom(9);
    const states = new Set();
    for (let now = 0; now <= 5000; now += 50) {
      lighting.update(now, random.next);
      states.add(`${lighting.objectLights[0].on} ${at(lighting, 6, 6)}`);
    }
    assert.deepEqual([...states].sort(), ['false 17', 'true 41']);
  });

  test('effect lights move, end, and sticky ones stay lit until clearEffects', () => {
    const lighting = new ArenaLighting(courtyard(), iniText({ light: { ambient: 5, outdoor: 5 } }), '');
    lighting.syncEffects([{ key: 'a', x: 40, y: 40, pattern: 1, sticky: true }, { key: 'b', x: 200, y: 40, pattern: 1 }]);
    assert.deepEqual([at(lighting, 2, 2), at(lighting, 12, 2)], [29, 29]);
    lighting.syncEffects([{ key: 'a', x: 40, y: 40, pattern: 1, sticky: true }, { key: 'b', x: 200, y: 60, pattern: 1 }]);
    assert.deepEqual([at(lighting, 12, 2), at(lighting, 12, 3)], [5 + kernelSample(builtInKernels()[1], 0, -1), 29]);
    lighting.syncEffects([]);
    assert.deepEqual([at(lighting, 2, 2), at(lighting, 12, 3)], [29, 5]);
    lighting.clearEffects();
    assert.deepEqual(lighting.levels, lighting.base);
  });

  test('generated objects get lights by key and lose them', () => {
    const lighting = new ArenaLighting(courtyard(), '', '');
    const def = { lightPattern: 1, maxFlicker: 0, flickerAmount: 0, flickerRate: 0 };
    lighting.syncGeneratedObjects([{ key: 'm1', def, x: 40, y: 40 }, { key: 'm2', def: { lightPattern: 0 }, x: 40, y: 40 }]);
    assert.equal(at(lighting, 2, 2), 17 + 24);
    lighting.syncGeneratedObjects([{ key: 'm1', def, x: 80, y: 40 }]);
    assert.deepEqual([at(lighting, 2, 2), at(lighting, 5, 2)], [17 + kernelSample(builtInKernels()[1], -3, 0), 17 + 24]);
    lighting.syncGeneratedObjects([]);
    assert.deepEqual(lighting.levels, lighting.base);
  });

  test('the carried light lights ahead and beside, not more than 2 squares behind, and leaves no trace', () => {
    const lighting = new ArenaLighting(courtyard(), iniText({ light: { ambient: 0, outdoor: 0 } }), '');
    lighting.setCarried({ x: 8 * 16 + 8, y: 8 * 16 + 8, yaw: 0, level: 10, flicker: 2 });
    assert.deepEqual([at(lighting, 8, 8), at(lighting, 12, 8), at(lighting, 6, 8), at(lighting, 5, 8), at(lighting, 8, 12)], [12, 6 + 2, 8 + 2, 0, 6 + 2]);
    lighting.setCarried({ x: 8 * 16 + 8, y: 8 * 16 + 8, yaw: Math.PI, level: 10, flicker: 2 });
    assert.deepEqual([at(lighting, 10, 8), at(lighting, 11, 8), at(lighting, 5, 8)], [8 + 2, 0, 7 + 2]);
    lighting.setCarried(null);
    assert.deepEqual(lighting.levels, lighting.base);
  });
});

describe('changed rectangles', () => {
  test('each watcher has its own list; repeats are folded; 64 rectangles become the whole grid', () => {
    const lighting = new ArenaLighting(courtyard(), '', '');
    const first = lighting.watchDirty();
    lighting.syncEffects([{ key: 'a', x: 40, y: 40, pattern: 1 }]);
    const second = lighting.watchDirty();
    lighting.syncEffects([]);
    assert.deepEqual(first.take(), [[0, 0, 5, 5]]);
    assert.deepEqual(second.take(), [[0, 0, 5, 5]]);
    for (let i = 0; i < 70; i++) lighting.patch(i % 20, 0, i % 20, 0, lighting.levels);
    assert.deepEqual(first.rects, [[0, 0, 23, 23]]);
    first.close();
    lighting.patch(1, 1, 2, 2, lighting.levels);
    assert.deepEqual(first.take(), [[0, 0, 23, 23]]);
  });

  test('patch copies a rectangle of another table', () => {
    const lighting = new ArenaLighting(courtyard(), '', '');
    const other = new Int32Array(lighting.levels.length).fill(3);
    lighting.patch(1, 2, 2, 3, other);
    assert.deepEqual([at(lighting, 1, 2), at(lighting, 2, 3), at(lighting, 3, 3), at(lighting, 0, 2)], [3, 3, 17, 17]);
  });
});

describe('moods', () => {
  test('mood codes: fields, a step of 0 is normal', () => {
    const code = encodeMood({ mode: MOOD_HALLOWEEN, step: 16, reduce: true, flicker: 7 });
    assert.equal(code, 2 | (16 << 2) | 128 | (7 << 8));
    assert.deepEqual(decodeMood(code), { mode: 2, step: 16, reduce: true, flicker: 7 });
    assert.equal(encodeMood({ mode: MOOD_NIGHT, step: 0 }), 0);
    assert.deepEqual(decodeMood(1), { mode: MOOD_NORMAL, step: 0, reduce: false, flicker: 0 });
  });

  test('night lowers the light towards 4 and adds the pool and shrine spots; normal restores it', () => {
    const lighting = new ArenaLighting(courtyard(), '', '');
    const watcher = lighting.watchDirty();
    lighting.setMoodSpots([{ x: 40, y: 40, kind: 'pool' }, { x: 300, y: 300, kind: 'torch' }], 1);
    const night = encodeMood({ mode: MOOD_NIGHT, step: 16 });
    lighting.setMood(night);
    assert.equal(at(lighting, 20, 20), Math.round(17 + (4 + 13 * 0.28 - 17)));
    assert.equal(at(lighting, 2, 2), Math.round(17 + (4 + 13 * 0.28 - 17)) + 9);
    assert.equal(at(lighting, 18, 18), Math.round(17 + (4 + 13 * 0.28 - 17)), 'torch spots are dark at night');
    assert.deepEqual(watcher.take(), [[0, 0, 23, 23]]);
    lighting.setMood(night);
    assert.deepEqual(watcher.take(), [], 'the same code again changes nothing');
    const half = encodeMood({ mode: MOOD_NIGHT, step: 8 });
    lighting.setMood(half);
    assert.equal(at(lighting, 20, 20), Math.round(17 + (4 + 13 * 0.28 - 17) * 0.5));
    lighting.setMood(encodeMood({ mode: MOOD_NIGHT, step: 0 }));
    assert.deepEqual(lighting.levels, lighting.base);
  });

  test('Halloween adds torch and seed spots, made once per seed; adoptMood keeps the levels', () => {
    const grid = new GridMap(encodeGrid({ width: 24, height: 24, cell: () => ROOFED }));
    const lighting = new ArenaLighting(grid, '', '');
    lighting.setMoodSpots([], 42);
    const code = encodeMood({ mode: MOOD_HALLOWEEN, step: 16, reduce: true });
    lighting.setMood(code);
    const spots = lighting.generatedSpots.spots;
    assert.equal(spots.length, 4);
    for (const [i, a] of spots.entries()) for (const b of spots.slice(i + 1)) assert.ok(Math.hypot(a.x - b.x, a.y - b.y) >= 384);
    const mooded = lighting.levels.slice();
    const copy = new ArenaLighting(grid, '', '');
    copy.setMoodSpots([], 42);
    copy.levels.set(mooded);
    copy.adoptMood(code);
    assert.deepEqual(copy.levels, mooded);
    copy.setMood(0);
    assert.deepEqual(copy.levels, copy.base);
  });

  test('Halloween in an arena without open cells makes no seed spots', () => {
    const grid = new GridMap(encodeGrid({ width: 4, height: 4, cell: () => ({ ...OPEN_CELL, ceilH: 40 }) }));
    const lighting = new ArenaLighting(grid, '', '');
    lighting.setMood(encodeMood({ mode: MOOD_HALLOWEEN, step: 16 }));
    assert.deepEqual(lighting.generatedSpots.spots, []);
  });
});

describe('LightFlicker', () => {
  test('a mode fades in over 2.5 s; another mode waits for the old one to fade out', () => {
    const flicker = new LightFlicker();
    flicker.reduce = true;
    const steps = [];
    for (let now = 0; now <= 3000; now += 250) steps.push(decodeMood(flicker.update(MOOD_NIGHT, now)).step);
    assert.deepEqual(steps.slice(0, 3), [0, 2, 3]);
    assert.equal(steps.at(-1), 16);
    assert.equal(decodeMood(flicker.update(MOOD_HALLOWEEN, 3250)).mode, MOOD_NIGHT);
    let now = 3250;
    while (decodeMood(flicker.update(MOOD_HALLOWEEN, (now += 250))).mode === MOOD_NIGHT) assert.ok(now < 7000);
    assert.ok(now >= 3250 + 2250);
    flicker.snap(MOOD_NORMAL);
    assert.equal(flicker.update(MOOD_NORMAL, now + 100), 0);
  });

  test('at Halloween the flicker counter ticks, never under reduce or reduced motion; long gaps count as 250 ms', () => {
    const flicker = new LightFlicker();
    flicker.snap(MOOD_HALLOWEEN);
    const counters = new Set();
    for (let now = 0; now <= 5000; now += 40) counters.add(decodeMood(flicker.update(MOOD_HALLOWEEN, now)).flicker);
    assert.ok(counters.size >= 15 && counters.size <= 32, `${counters.size} ticks in 5 s`);
    flicker.reducedMotion = true;
    assert.equal(decodeMood(flicker.update(MOOD_HALLOWEEN, 5040)).flicker, 0);
    const fresh = new LightFlicker();
    fresh.update(MOOD_NIGHT, 0);
    assert.equal(decodeMood(fresh.update(MOOD_NIGHT, 100000)).step, Math.round((250 / 2500) * 16));
  });
});
