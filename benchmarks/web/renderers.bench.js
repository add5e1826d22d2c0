// The arena renderers on a generated 48 × 48 arena with 32 mages: the CPU renderer's
// milliseconds per frame at 960 × 600 and 1280 × 800 on the page (also in the steep view) and
// with 1, 2 and 3 render workers (with the pool's round trip), steps and wall pieces per
// frame; the heap growth per frame over 600 frames; the WebGL2 renderer's CPU and GPU time,
// draw calls, chunks drawn, texture and vertex memory and the chunk rebuild after a height
// change; the label layout and paint for 32 labels; and the CPU renderer with 24 palette
// spell-wall faces dressed in their animated art each frame (time and heap growth per frame).
// Headless Chromium with WebGL2 on its software GL.
//   node benchmarks/web/renderers.bench.js
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { openRenderHarness } from '../../tests/web/render/browser-harness.js';
import { BENCH_PLAN, benchBillboards, benchCamera, benchFiles } from '../../tests/web/render/bench-arena.js';
import { TEX, arenaRaycaster, loadRenderArena } from '../../tests/web/render/render-arena.js';
import { SpellWallArt } from '../../web/arena-screen/spell-wall-art.js';

const SIZES = [[960, 600], [1280, 800]];
const FRAMES = 120;
const WARM = 20;
const fixed = (value, digits = 2) => (value === null || value === undefined ? 'n/a' : Number(value).toFixed(digits));

async function heapGrowth() {
  setFlagsFromString('--expose-gc');
  const gc = runInNewContext('gc');
  const arena = await loadRenderArena(BENCH_PLAN);
  await arena.sprites.preload(1);
  const r = arenaRaycaster(arena, { width: 960, height: 600 });
  const billboards = benchBillboards(0);
  // One camera record moved each frame: what is left after a collection is the renderer's.
  const camera = benchCamera(0);
  const frame = (i) => {
    Object.assign(camera, benchCamera(i));
    r.render(camera, billboards, i * 16);
  };
  for (let i = 0; i < 600; i++) frame(i);
  gc();
  const before = process.memoryUsage().heapUsed;
  for (let i = 600; i < 1200; i++) frame(i);
  gc();
  return (process.memoryUsage().heapUsed - before) / 600;
}

/** Milliseconds (median) and heap bytes per frame of the CPU renderer with 24 palette spell-wall faces round the middle. */
async function spellWallFrames() {
  const gc = runInNewContext('gc');
  const arena = await loadRenderArena(BENCH_PLAN);
  await arena.sprites.preload(1);
  const r = arenaRaycaster(arena, { width: 960, height: 600 });
  const texture = (number) => arena.textures.get(number);
  const art = new SpellWallArt(new Map([
    [1, { frames: [texture(TEX.stone), texture(TEX.brick), texture(TEX.door)], colorTable: 0, timer: 120, translucent: 0 }],
    [2, { frames: [texture(TEX.glass)], colorTable: 0, timer: 0, translucent: 1 }],
  ]));
  const faces = Array.from({ length: 24 }, (_, k) => {
    const a = (k / 24) * 2 * Math.PI;
    const x = 24 * 64 + Math.cos(a) * 420;
    const y = 24 * 64 + Math.sin(a) * 420;
    return { x1: x - Math.sin(a) * 40, y1: y + Math.cos(a) * 40, x2: x + Math.sin(a) * 40, y2: y - Math.cos(a) * 40, z: 0, top: 90,
      art: 1 + (k % 3 === 0 ? 1 : 0), translucency: null, bornAt: k * 40, spellId: 4, t0: 0, t1: 1, skin: null, step: 0 };
  });
  const billboards = benchBillboards(0);
  const camera = benchCamera(0);
  const times = [];
  const frame = (i) => {
    Object.assign(camera, benchCamera(i));
    const start = performance.now();
    r.spellWalls = art.draw(faces, i * 16);
    r.render(camera, billboards, i * 16);
    times.push(performance.now() - start);
  };
  for (let i = 0; i < 600; i++) frame(i);
  gc();
  const before = process.memoryUsage().heapUsed;
  for (let i = 600; i < 1200; i++) frame(i);
  gc();
  const heapPerFrame = (process.memoryUsage().heapUsed - before) / 600;
  const sorted = times.slice(600).sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], heap: heapPerFrame };
}

async function inPage(page) {
  return page.evaluate(async ({ SIZES, FRAMES, WARM }) => {
    const { benchCamera, benchBillboards } = await import('./bench-frames.js');
    const { LabelPainter } = await import('/web/render/label-painter.js');
    const harness = window.harness;
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    const out = { cpu: [], steep: [], pool: [], gl: [], labels: null };
    for (const [width, height] of SIZES) {
      await harness.make('cpu', { width, height });
      const { renderer } = harness.parts();
      const times = [];
      let steps = 0;
      let walls = 0;
      for (let i = 0; i < WARM + FRAMES; i++) {
        const start = performance.now();
        renderer.render(benchCamera(i), benchBillboards(i), i * 16);
        if (i >= WARM) {
          times.push(performance.now() - start);
          steps += renderer.stats().steps;
          walls += renderer.stats().walls;
        }
      }
      out.cpu.push({ width, height, median: median(times), mean: times.reduce((a, b) => a + b) / times.length, steps: steps / FRAMES, walls: walls / FRAMES });
      // The steep view: the pitch held, and the pitch changing every frame (the lookup remade).
      for (const moving of [false, true]) {
        const steep = [];
        for (let i = 0; i < WARM + FRAMES; i++) {
          const camera = { ...benchCamera(i), pitch: moving ? 0.8 + (i % 40) * 0.01 : 0.9 };
          const start = performance.now();
          renderer.render(camera, benchBillboards(i), i * 16);
          if (i >= WARM) steep.push(performance.now() - start);
        }
        out.steep.push({ width, height, moving, median: median(steep), panorama: `${renderer.panorama.width} x ${renderer.panorama.height}` });
      }
      for (const workers of [1, 2, 3]) {
        await harness.make('pool', { width, height, workers });
        const { pool } = harness.parts();
        const frames = [];
        const trips = [];
        for (let i = 0; i < WARM + FRAMES; i++) {
          const start = performance.now();
          await new Promise((resolve, reject) => {
            if (!pool.draw(benchCamera(i), benchBillboards(i), i * 16, resolve)) reject(new Error('draw refused'));
          });
          if (i >= WARM) {
            frames.push(performance.now() - start);
            trips.push(pool.roundTripMs);
          }
        }
        out.pool.push({ width, height, workers, median: median(frames), trip: median(trips) });
      }
      await harness.make('gpu', { width, height });
      const gl = harness.parts().renderer;
      const cpuTimes = [];
      const finished = [];
      for (let i = 0; i < WARM + FRAMES; i++) {
        const start = performance.now();
        gl.render(benchCamera(i), benchBillboards(i), i * 16);
        const drawn = performance.now();
        gl.gl.readPixels(0, 0, 1, 1, gl.gl.RGBA, gl.gl.UNSIGNED_BYTE, new Uint8Array(4));
        if (i >= WARM) {
          cpuTimes.push(drawn - start);
          finished.push(performance.now() - start);
        }
      }
      const stats = gl.stats();
      const { arena } = harness.parts();
      arena.grid.cells[(24 * 48 + 24) * 19 + 3] += 8;
      gl.render(benchCamera(0), [], 0);
      const rebuild = gl.stats().rebuildMs;
      arena.grid.cells[(24 * 48 + 24) * 19 + 3] -= 8;
      out.gl.push({ width, height, cpu: median(cpuTimes), finished: median(finished), gpu: stats.gpuMs, drawCalls: stats.drawCalls, chunksDrawn: stats.chunksDrawn, chunks: stats.chunks, ...gl.info(), rebuild });
    }
    const overlay = document.createElement('canvas');
    overlay.width = 1280;
    overlay.height = 800;
    document.body.append(overlay);
    const painter = new LabelPainter(overlay);
    const labels = benchBillboards(0).map((b, k) => ({ plate: { ...b.nameplate, sub: k % 3 ? undefined : 'Arch Magus', laurel: k % 5 ? undefined : '#fd0' }, x: 40 + (k % 8) * 110, y: 100 + Math.floor(k / 8) * 120 + (k % 2) * 6, depth: 100 + k }));
    for (let i = 0; i < 50; i++) painter.paint(labels, 32, 960, 600);
    const start = performance.now();
    for (let i = 0; i < 400; i++) painter.paint(labels, 32, 960, 600);
    out.labels = (performance.now() - start) / 400;
    return out;
  }, { SIZES, FRAMES, WARM });
}

const heap = await heapGrowth();
const walls = await spellWallFrames();
const harness = await openRenderHarness({ files: benchFiles(), viewport: { width: 1300, height: 900 } });
try {
  const figures = await inPage(harness.page);
  for (const row of figures.cpu) {
    console.log(`CPU renderer on the page, ${row.width} x ${row.height}: ${fixed(row.median)} ms per frame (median; mean ${fixed(row.mean)}), ${fixed(row.steps, 0)} steps, ${fixed(row.walls, 0)} wall pieces per frame (goal at 960 x 600: 8 ms or less)`);
  }
  for (const row of figures.steep) {
    console.log(`CPU renderer in the steep view, ${row.width} x ${row.height}, pitch ${row.moving ? 'changing every frame' : 'held'}: ${fixed(row.median)} ms per frame (median; panorama ${row.panorama})`);
  }
  for (const row of figures.pool) {
    console.log(`CPU renderer with ${row.workers} worker${row.workers > 1 ? 's' : ''}, ${row.width} x ${row.height}: ${fixed(row.median)} ms per frame from draw to finished, pool round trip ${fixed(row.trip)} ms`);
  }
  for (const row of figures.gl) {
    console.log(`WebGL2 renderer, ${row.width} x ${row.height}: CPU ${fixed(row.cpu)} ms per frame (${fixed(row.finished)} ms until its pixels are read back on the software GL), GPU ${row.gpu === null ? 'n/a' : `${fixed(row.gpu)} ms`}, ${row.drawCalls} draw calls, ${row.chunksDrawn} of ${row.chunks} chunks drawn, textures ${fixed(row.textureBytes / 1024, 0)} KiB, vertices ${fixed(row.vertexBytes / 1024, 0)} KiB, chunk rebuild after a height change ${fixed(row.rebuild)} ms`);
  }
  console.log(`Labels: layout and paint of 32 labels ${fixed(figures.labels, 3)} ms`);
  if (harness.problems.length) console.error(`page errors: ${harness.problems.join('; ')}`);
} finally {
  await harness.close();
}
console.log(`CPU renderer heap growth over 600 frames at 960 x 600: ${fixed(heap, 1)} bytes per frame (goal: about 0)`);
console.log(`CPU renderer with 24 palette spell-wall faces (their art given each frame), 960 x 600 in Node: ${fixed(walls.median)} ms per frame (median), heap growth ${fixed(walls.heap, 1)} bytes per frame (goal: about 0)`);
