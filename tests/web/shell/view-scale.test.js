import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { AutoScale, learntScale } from '../../../web/shell/auto-scale.js';
import { viewSize } from '../../../web/shell/view-size.js';
import { MemoryStorage, sourceOf } from './storages.js';

const CPU = { kind: 'cpu' };

describe('viewSize', () => {
  // mode, window, learnt, device => width, height
  const cases = [
    ['100', 1920, 1080, 1, CPU, 1600, 900],
    ['retail', 1920, 1080, 1, CPU, 556, 313],
    ['75', 1920, 1080, 1, CPU, 1200, 675],
    ['50', 1280, 800, 1, CPU, 640, 400],
    ['auto', 1280, 800, 0.6, CPU, 768, 480],
    // The auto floor is the retail size: a learnt 0.3 at 1080 lines still draws 313.
    ['auto', 1920, 1080, 0.3, CPU, 556, 313],
    ['nonsense', 1280, 800, 0.5, CPU, 640, 400],
    // Never below 200 lines, and never more than the window's own lines.
    ['50', 1000, 300, 1, CPU, 667, 200],
    ['retail', 400, 150, 1, CPU, 400, 150],
    ['50', 400, 150, 1, CPU, 400, 150],
    ['auto', 100, 40, 1, CPU, 100, 48],
    // GPU: the pixel ratio, the longest side and the pixel count limit it.
    ['100', 1280, 800, 1, { kind: 'gpu', pixelRatio: 2 }, 2560, 1600],
    ['100', 2560, 1440, 1, { kind: 'gpu', pixelRatio: 2 }, 3840, 2160],
    ['100', 1280, 800, 1, { kind: 'gpu', pixelRatio: 2, coarse: true }, 2191, 1369],
    ['100', 1280, 800, 1, { kind: 'gpu', pixelRatio: 2, maxSide: 2048 }, 2048, 1280],
    ['100', 800, 600, 1, { kind: 'gpu', pixelRatio: 9 }, 3200, 2400],
    ['100', 800, 600, 1, { kind: 'gpu', pixelRatio: -1 }, 800, 600],
    ['100', 800, 600, 1, { kind: 'gpu', pixelRatio: 0.1 }, 400, 300],
  ];
  for (const [mode, W, H, learnt, device, width, height] of cases) {
    test(`${mode} at ${W}x${H} on the ${device.kind} (${JSON.stringify(device)}) draws ${width}x${height}`, () => {
      const size = viewSize(mode, W, H, learnt, device);
      assert.deepEqual([size.width, size.height], [width, height]);
    });
  }

  test('1920 by 1080 on the CPU has the base scale 0.8333', () => {
    assert.equal(viewSize('100', 1920, 1080, 1, CPU).scale.toFixed(4), '0.8333');
  });
});

/**
 * Runs frames on a scripted clock: each frame lasts what the load gives for the current scale
 * and time.
 * @param {AutoScale} auto
 * @param {{ now: number }} clock
 * @param {number} until
 * @param {(scale: number, now: number) => { frame: number, cost?: number, gpu?: number }} load
 */
function run(auto, clock, until, load) {
  const changes = [];
  while (clock.now < until) {
    const { frame, cost = frame, gpu } = load(auto.scale, clock.now);
    clock.now += frame;
    if (auto.update(frame, cost, clock.now, gpu)) changes.push({ at: clock.now, scale: auto.scale });
  }
  return changes;
}

const fresh = (entries = {}, kind = 'cpu') => {
  const storage = new MemoryStorage(entries);
  return { storage, auto: new AutoScale({ kind, storage: sourceOf(storage), pins: { cpu: null, gpu: null } }), clock: { now: 0 } };
};

// The CPU renderer's cost grows with the pixels drawn.
const cpuLoad = (perPixel) => (scale) => {
  const cost = perPixel * scale * scale;
  return { frame: Math.max(cost + 1, 1000 / 60), cost };
};

describe('AutoScale', () => {
  test('starts at the learnt scale, 0.6 for the CPU and 1 for the GPU without one', () => {
    assert.equal(fresh().auto.scale, 0.6);
    assert.equal(fresh({}, 'gpu').auto.scale, 1);
    assert.equal(fresh({ 'cv.view.autoScale.v2': '0.82' }).auto.scale, 0.82);
    assert.equal(fresh({ 'cv.view.autoScale.v2': '1.7' }).auto.scale, 0.6);
    assert.equal(learntScale('gpu', sourceOf(new MemoryStorage({ 'cv.view.autoScale.gpu': '0.2' }))), 1);
  });

  test('decides nothing in the first 6 seconds, ignores bad frame times, then steps down and keeps what helped', () => {
    const { auto, clock, storage } = fresh({ 'cv.view.autoScale.v2': '1' });
    assert.deepEqual(run(auto, clock, 5900, cpuLoad(40)), []);
    assert.equal(auto.update(NaN, 1, clock.now), false);
    assert.equal(auto.update(400, 1, clock.now), false);
    const changes = run(auto, clock, 12000, cpuLoad(40));
    assert.ok(changes.length >= 1 && changes[0].at > 6000, 'a step down after the entry time');
    assert.ok(changes[0].scale >= 0.6 && changes[0].scale <= 0.92, `stepped to ${changes[0].scale}`);
    assert.ok(Number(storage.getItem('cv.view.autoScale.v2')) < 1, 'the scale that proved itself is stored');
    assert.match(storage.getItem('cv.view.autoScale.v2'), /^0\.\d{3}$/);
  });

  test('a step down that does not help takes a second step, then goes back and pins until frames get 1.5 times slower', () => {
    const { auto, clock } = fresh({ 'cv.view.autoScale.v2': '1' });
    // Frames are late whatever the scale: something other than drawing is slow.
    let slow = 30;
    const load = () => ({ frame: slow, cost: slow * 0.9 });
    const changes = run(auto, clock, 10000, load);
    assert.equal(changes.length, 3, JSON.stringify(changes));
    const [first, second, back] = changes;
    assert.ok(first.scale < 1);
    assert.ok(Math.abs(second.scale - first.scale * 0.7) < 1e-9, 'the second step is 0.7 of the first');
    assert.equal(back.scale, 1);
    assert.equal(auto.state().pinned, true);
    assert.deepEqual(run(auto, clock, 30000, load), [], 'pinned: no more lowering');
    slow = 46;
    const later = run(auto, clock, 34000, load);
    assert.ok(later.length >= 1 && later[0].scale < 1, 'frames 1.5 times slower lower it again');
    auto.resetSession();
    assert.equal(auto.state().pinned, false);
  });

  test('steps up after 5 seconds of headroom, between 1.1 and 1.3 times', () => {
    const { auto, clock } = fresh({ 'cv.view.autoScale.v2': '0.5' });
    const changes = run(auto, clock, 30000, cpuLoad(6));
    assert.ok(changes.length >= 1);
    assert.ok(changes[0].at >= 11000, `not before entry plus headroom: ${changes[0].at}`);
    const factor = changes[0].scale / 0.5;
    assert.ok(factor >= 1.1 - 1e-9 && factor <= 1.3 + 1e-9, `factor ${factor}`);
    assert.equal(auto.scale, 1);
  });

  test('a step up that makes frames late is taken back and leaves a ceiling', () => {
    const { auto, clock } = fresh({ 'cv.view.autoScale.v2': '0.5' });
    // Cheap up to 0.55, far too slow above.
    const load = (scale) => (scale > 0.56 ? { frame: 40, cost: 38 } : { frame: 1000 / 60, cost: 6 });
    const changes = run(auto, clock, 20000, load);
    assert.ok(changes.length >= 2, JSON.stringify(changes));
    assert.ok(changes[0].scale > 0.56);
    assert.equal(changes[1].scale, 0.5);
    // With the ceiling in force the next try stays under 0.95 of it.
    const after = run(auto, clock, 40000, load);
    for (const change of after) if (change.scale > 0.5) assert.ok(change.scale <= 0.95 * changes[0].scale + 1e-9, JSON.stringify(after));
  });

  test('three changes of direction within a minute hold the lowest size, for 2 minutes, then 4', () => {
    const { auto, clock } = fresh({ 'cv.view.autoScale.v2': '1' });
    // The load swings between heavy and light every 7 seconds.
    const load = (scale, now) => {
      const cost = (Math.floor(now / 7000) % 2 === 0 ? 30 : 4) * scale * scale;
      return { frame: Math.max(cost + 1, 1000 / 60), cost };
    };
    const changes = run(auto, clock, 60000, load);
    const state = auto.state();
    assert.equal(state.settles, 1, JSON.stringify(changes));
    assert.equal(state.held, true);
    const lowest = Math.min(...changes.map((change) => change.scale));
    assert.equal(auto.scale, lowest);
    assert.ok(state.heldForMs <= 120000 && state.heldForMs > 60000, `held for ${state.heldForMs}`);
    const settledAt = clock.now + state.heldForMs - 120000;
    // Held: no step up however light the load.
    assert.equal(run(auto, clock, settledAt + 110000, () => ({ frame: 1000 / 60, cost: 2 })).some((c) => c.scale > lowest), false);
    run(auto, clock, settledAt + 200000, load);
    assert.equal(auto.state().settles, 2);
    assert.ok(auto.state().heldForMs > 120000, 'the second hold is longer');
  });

  test('settling with "Hold Retail" holds the floor', () => {
    const { auto, clock } = fresh({ 'cv.view.autoScale.v2': '1', 'cv.view.autoSettle': 'retail' });
    auto.setFloor(0.4);
    const load = (scale, now) => {
      const cost = (Math.floor(now / 7000) % 2 === 0 ? 30 : 4) * scale * scale;
      return { frame: Math.max(cost + 1, 1000 / 60), cost };
    };
    run(auto, clock, 60000, load);
    assert.equal(auto.state().settles, 1);
    assert.equal(auto.scale, 0.4);
  });

  test('the GPU renderer does not lower the resolution when the processor is the bottleneck', () => {
    const { auto, clock } = fresh({}, 'gpu');
    const changes = run(auto, clock, 20000, () => ({ frame: 30, cost: 28, gpu: 3 }));
    assert.deepEqual(changes, []);
    const gpuBound = run(auto, clock, 40000, (scale) => ({ frame: 30 * scale * scale + 2, cost: 3, gpu: 28 * scale * scale }));
    assert.ok(gpuBound.length >= 1 && gpuBound[0].scale < 1);
  });

  test('setRenderer starts from the other renderer\'s learnt scale; setFloor raises the scale', () => {
    const { auto } = fresh({ 'cv.view.autoScale.v2': '0.5', 'cv.view.autoScale.gpu': '0.9' });
    assert.equal(auto.setRenderer('cpu'), false);
    assert.equal(auto.setRenderer('gpu'), true);
    assert.equal(auto.scale, 0.9);
    auto.setFloor(0.95);
    assert.equal(auto.scale, 0.95);
    auto.setFloor(7);
    assert.equal(auto.state().floor, 1);
    auto.setFloor(0.1);
    assert.equal(auto.state().floor, 0.3);
  });
});
