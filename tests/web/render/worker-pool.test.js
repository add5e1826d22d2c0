import assert from 'node:assert/strict';
import { describe, mock, test } from 'node:test';
import { encodeMood, MOOD_HALLOWEEN } from '../../../web/arena/index.js';
import { mergeRects, packRects } from '../../../web/render/light-rects.js';
import { fitSky, skyCrc } from '../../../web/art/index.js';
import { RenderWorkerPool } from '../../../web/render/render-worker-pool.js';
import { renderWorkerCount } from '../../../web/render/render-threads.js';
import { splitColumns } from '../../../web/render/strip-split.js';
import { InProcessWorker } from './in-process-worker.js';
import { ROOM, TEX, WALL, arenaRaycaster, loadRenderArena } from './render-arena.js';

const PLAN = {
  width: 14,
  height: 12,
  cell: (x, y) => (x === 0 || y === 0 || x === 13 || y === 11 ? WALL : x === 9 && y === 6 ? { ...ROOM, floorH: 40 } : x >= 4 && x <= 5 && y >= 8 ? { ...ROOM, ceilH: 32767 } : ROOM),
  thins: [
    { slot: 0, kind: 1, enabled: 1, x1: 480, y1: 320, x2: 480, y2: 384, height: 128, texture: TEX.door, texlength: 64 },
    { slot: 1, kind: 2, enabled: 1, x1: 560, y1: 200, x2: 560, y2: 300, height: 100, texture: TEX.glass },
  ],
  sky: { width: 16, height: 8, rgb: (x, y) => [x * 16, y * 30, 200] },
};
const CAMERA = { x: 352, y: 352, z: 32, yaw: 0.2, pitch: 0.1 };

const bytesOf = (view) => Buffer.from(view.buffer, view.byteOffset, view.byteLength);
const pageRenderer = (arena, size = { width: 96, height: 60 }) => arenaRaycaster(arena, size);

/** @param {RenderWorkerPool} pool */
async function untilReady(pool) {
  for (let i = 0; i < 200 && !pool.ready && !pool.failed; i++) await new Promise((resolve) => setTimeout(resolve, 5));
  assert.equal(pool.ready, true, 'the workers answered "ready"');
}

/** Draws one frame through the pool; resolves when it was finished on the page. */
function poolFrame(pool, camera, now) {
  return new Promise((resolve, reject) => {
    if (!pool.draw(camera, [], now, resolve)) reject(new Error('draw refused'));
  });
}

describe('render worker pool', () => {
  for (const workers of [1, 2, 3]) {
    test(`${workers} worker${workers > 1 ? 's' : ''}: frames byte-identical to the page's own, with the world changing on the page`, async () => {
      const arena = await loadRenderArena(PLAN);
      const page = pageRenderer(arena);
      const pool = new RenderWorkerPool(page, arena, 7, workers, { createWorker: () => new InProcessWorker(() => loadRenderArena(PLAN)), warn: assert.fail });
      await untilReady(pool);
      const reference = pageRenderer(arena);
      const steps = [
        () => {},
        // A door moving on the page, a cell rising, a light flickering and a mood in one frame.
        () => {
          arena.doors.doors.get(0).openness = 0.45;
          arena.grid.cells[(6 * 14 + 9) * 19 + 3] = 72;
          arena.lighting.patch(20, 20, 24, 24, arena.lighting.levels.map((v, i) => (i % 3 ? v - 9 : v)));
          const mood = encodeMood({ mode: MOOD_HALLOWEEN, step: 12, flicker: 3 });
          arena.lighting.setMood(mood);
          page.setMood(mood);
          reference.setMood(mood);
        },
        () => {
          arena.doors.doors.get(0).openness = 0.9;
          arena.lighting.patch(0, 0, 3, 3, arena.lighting.levels.map(() => 11));
        },
      ];
      for (const [i, step] of steps.entries()) {
        step();
        const camera = { ...CAMERA, yaw: CAMERA.yaw + i * 0.3 };
        await poolFrame(pool, camera, 1000 + i * 16);
        const pooled = page.buffers.cols.slice();
        reference.render(camera, [], 1000 + i * 16);
        assert.ok(bytesOf(pooled).equals(bytesOf(reference.buffers.cols)), `frame ${i} with ${workers} workers`);
      }
      // The steep view: the strips are columns of the panorama.
      for (const pitch of [0.65, 1.0, 1.45, -1.3]) {
        const camera = { ...CAMERA, pitch };
        await poolFrame(pool, camera, 2000);
        const pooled = page.buffers.cols.slice();
        reference.render(camera, [], 2000);
        assert.ok(bytesOf(pooled).equals(bytesOf(reference.buffers.cols)), `pitch ${pitch} with ${workers} workers`);
      }
      assert.equal(pool.failed, false);
      pool.dispose();
    });
  }

  test('a resize while a frame is in flight: its strips are dropped, the next frame has the new size', async () => {
    const arena = await loadRenderArena(PLAN);
    const page = pageRenderer(arena);
    const pool = new RenderWorkerPool(page, arena, 7, 2, { createWorker: () => new InProcessWorker(() => loadRenderArena(PLAN)), warn: assert.fail });
    await untilReady(pool);
    const narrow = new RenderWorkerPool(pageRenderer(arena, { width: 1, height: 60 }), arena, 7, 2, { createWorker: () => new InProcessWorker(() => loadRenderArena(PLAN)) });
    await untilReady(narrow);
    assert.equal(narrow.draw(CAMERA, [], 0), false, 'a frame narrower than the lanes is refused');
    narrow.dispose();
    let finished = false;
    assert.equal(pool.draw(CAMERA, [], 0, () => { finished = true; }), true);
    assert.equal(pool.draw(CAMERA, [], 0), false, 'one frame in flight at a time');
    page.bufferSize = { width: 80, height: 50 };
    while (pool.busy) await new Promise((resolve) => setTimeout(resolve, 2));
    assert.equal(finished, false);
    await poolFrame(pool, CAMERA, 0);
    const reference = pageRenderer(arena, { width: 80, height: 50 });
    reference.render(CAMERA, [], 0);
    assert.deepEqual(page.buffers.cols, reference.buffers.cols);
    pool.dispose();
  });

  test('an HD sky pack made from the arena\'s sky is drawn by the workers; one made for another sky leaves the plain sky', async () => {
    const arena = await loadRenderArena(PLAN);
    const page = pageRenderer(arena);
    const pool = new RenderWorkerPool(page, arena, 7, 2, { createWorker: () => new InProcessWorker(() => loadRenderArena(PLAN)), warn: assert.fail });
    await untilReady(pool);
    const native = arena.sky;
    const data = new Uint8Array(native.width * 2 * native.height * 2 * 4).map((_, i) => (i * 37) & 255);
    const pack = { key: 'grid07', scale: 2, kind: 'rgba', placeholder: false, source: 'test', nativeW: native.width, nativeH: native.height, nativeCrc: skyCrc(native.abgr), width: native.width * 2, height: native.height * 2, data };
    const camera = { x: 320, y: 640, z: 32, yaw: 0, pitch: 1.2 };
    const reference = pageRenderer(arena);
    const sameAs = async (sky, what) => {
      await new Promise((resolve) => setTimeout(resolve, 10));
      await poolFrame(pool, camera, 0);
      reference.sky = sky;
      reference.render(camera, [], 0);
      assert.deepEqual(page.buffers.cols, reference.buffers.cols, what);
    };
    pool.setHdSky({ ...pack, nativeCrc: (pack.nativeCrc + 1) >>> 0 });
    await sameAs(native, 'another sky: the plain sky');
    pool.setHdSky(pack);
    const fitted = fitSky(pack, native);
    assert.ok('sky' in fitted);
    reference.sky = native;
    reference.render(camera, [], 0);
    const plain = reference.buffers.cols.slice();
    reference.sky = fitted.sky;
    reference.render(camera, [], 0);
    assert.notDeepEqual(reference.buffers.cols, plain, 'the camera sees the sky');
    await sameAs(fitted.sky, 'the pack\'s sky');
    pool.setHdSky(null);
    await sameAs(native, 'no pack: the plain sky again');
    pool.dispose();
  });

  test('a worker that stops answering fails the pool after 2000 ms with a warning', async () => {
    const arena = await loadRenderArena(PLAN);
    const page = pageRenderer(arena);
    const warnings = [];
    const pool = new RenderWorkerPool(page, arena, 7, 2, {
      createWorker: (i) => new InProcessWorker(() => loadRenderArena(PLAN), { silent: i === 1 }),
      warn: (text) => warnings.push(text),
    });
    await untilReady(pool);
    mock.timers.enable({ apis: ['setTimeout'] });
    try {
      assert.equal(pool.draw(CAMERA, [], 0), true);
      mock.timers.tick(1999);
      assert.equal(pool.failed, false);
      mock.timers.tick(1);
      assert.equal(pool.failed, true);
      assert.deepEqual(warnings, ['render worker: no strip within 2000 ms']);
      assert.equal(pool.draw(CAMERA, [], 0), false);
      assert.equal(page.render(CAMERA, [], 0), true, 'the page draws');
    } finally {
      mock.timers.reset();
    }
  });

  test('a worker that cannot load its arena, an error event and a worker that cannot be created fail the pool', async () => {
    const arena = await loadRenderArena(PLAN);
    const page = pageRenderer(arena);
    const warnings = [];
    const warn = (text) => warnings.push(text);
    const broken = new RenderWorkerPool(page, arena, 7, 2, { createWorker: () => new InProcessWorker(async () => { throw new Error('GRID.DAT: 0x4 has no cells'); }), warn });
    for (let i = 0; i < 50 && !broken.failed; i++) await new Promise((resolve) => setTimeout(resolve, 2));
    assert.equal(broken.failed, true);
    assert.equal(broken.ready, false);
    assert.deepEqual(warnings, ['render worker: GRID.DAT: 0x4 has no cells']);

    const faulty = new RenderWorkerPool(page, arena, 7, 1, { createWorker: () => new InProcessWorker(() => loadRenderArena(PLAN)), warn });
    faulty.lanes[0].worker.onerror({ message: 'Uncaught SyntaxError' });
    assert.equal(faulty.failed, true);
    assert.equal(warnings.at(-1), 'render worker: Uncaught SyntaxError');

    let made = 0;
    const none = new RenderWorkerPool(page, arena, 7, 3, {
      createWorker: () => {
        made++;
        throw new Error('Worker is not defined');
      },
      warn,
    });
    assert.equal(made, 1, 'no further workers after one failed');
    assert.equal(none.failed, true);
    assert.equal(none.workers, 0);
    assert.equal(warnings.at(-1), 'render worker: Worker is not defined');
  });
});

describe('render worker pieces', () => {
  test('worker counts: forced by "cv.view.threads", else from the cores and the device', () => {
    const cases = [
      [{ cores: 4 }, 3], [{ cores: 2 }, 0], [{ cores: 1 }, 0], [{}, 0], [{ cores: 16 }, 8], [{ cores: 3 }, 2],
      [{ stored: '1', cores: 8 }, 0], [{ stored: '40', cores: 8 }, 16], [{ stored: '2.6' }, 3], [{ stored: '0', cores: 4 }, 3],
      [{ stored: 'lots', cores: 4 }, 3], [{ stored: '-2', cores: 4 }, 3], [{ cores: 8, mobile: true }, 3], [{ cores: 8, mobile: true, memoryGb: 3 }, 2],
    ];
    for (const [device, count] of cases) assert.equal(renderWorkerCount(device), count, JSON.stringify(device));
  });

  test('columns split by speed, every lane at least one column', () => {
    const out = new Int32Array(5);
    assert.deepEqual([...splitColumns(100, [1, 1, 1, 1], out)], [0, 25, 50, 75, 100]);
    assert.deepEqual([...splitColumns(90, [1, 2], new Int32Array(3))], [0, 60, 90]);
    assert.deepEqual([...splitColumns(3, [0.0001, 1, 1], new Int32Array(4))], [0, 1, 2, 3]);
  });

  test('changed light rectangles merge when the box is no bigger, and pack with their levels', () => {
    assert.deepEqual(mergeRects([[0, 0, 1, 1], [2, 0, 3, 1]]), [[0, 0, 3, 1]]);
    assert.deepEqual(mergeRects([[0, 0, 1, 1], [10, 10, 11, 11]]), [[0, 0, 1, 1], [10, 10, 11, 11]]);
    assert.deepEqual(mergeRects([[0, 0, 3, 3], [1, 1, 2, 2], [2, 2, 5, 5]]), [[0, 0, 3, 3], [2, 2, 5, 5]]);
    const levels = Int32Array.from({ length: 16 }, (_, i) => i);
    assert.deepEqual([...packRects([[1, 1, 2, 2]], { levels, width: 4 })], [1, 1, 2, 2, 5, 6, 9, 10]);
  });
});
