// Loading generated arenas through the fake game files (milliseconds per stage, and the heap
// the arena record holds), and the hot geometric queries: DoorSet.castCell and
// GridMap.surfaceAt calls per second.
//   node --expose-gc benchmarks/web/arena.bench.js
import { DoorSet, GridMap, MiscDat, loadArena } from '../../web/arena/index.js';
import { GameFileStore } from '../../web/gamefiles/index.js';
import { FakeGameFiles } from '../../tests/fakes/game-files.js';
import { makeArena } from '../../tests/fixtures/gamefiles/arena.js';
import { OPEN_CELL, encodeGrid } from '../../tests/fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../tests/fixtures/gamefiles/misc.js';
import { rate } from './rate.js';

// The JavaScript heap and the typed arrays' buffers outside it, after the collector has run
// (array buffers are released a little after the collection that finds them).
const heap = async () => {
  for (let i = 0; i < 3; i++) {
    globalThis.gc?.();
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.arrayBuffers;
};

const warm = makeArena({ width: 32, height: 32 });
for (let run = 0; run < 3; run++) await loadArena(new GameFileStore({ opts: { fetch: new FakeGameFiles(warm.files).fetch } }), warm.grid);

/**
 * One load, timed by stage; with `measure`, also the memory its record and store hold
 * afterwards (measured inside this call, so that nothing of an earlier load is still held).
 * @param {ReturnType<typeof makeArena>} arena
 * @param {boolean} measure
 */
async function loadOnce(arena, measure) {
  const store = new GameFileStore({ opts: { fetch: new FakeGameFiles(arena.files).fetch } });
  const before = measure ? await heap() : 0;
  const start = performance.now();
  let texturesAt = start;
  const record = await loadArena(store, arena.grid, {
    progress: (report) => {
      if (report.stage === 'textures' && texturesAt === start) texturesAt = performance.now();
    },
  });
  const end = performance.now();
  const held = measure ? (await heap()) - before : 0;
  if (!record.grid || !store.files.size) throw new Error('nothing loaded');
  return { map: texturesAt - start, rest: end - texturesAt, total: end - start, held };
}

for (const size of [64, 128]) {
  const arena = makeArena({ width: size, height: size });
  const runs = [];
  for (let run = 0; run < 5; run++) runs.push(await loadOnce(arena, false));
  const { held } = await loadOnce(arena, true);
  const median = (key) => runs.map((r) => r[key]).sort((a, b) => a - b)[2];
  console.log(`loadArena ${size}x${size}: map ${median('map').toFixed(1)} ms, textures to the end ${median('rest').toFixed(1)} ms, total ${median('total').toFixed(1)} ms (median of 5); record and store hold ${(held / 1048576).toFixed(1)} MiB${globalThis.gc ? '' : ' (run with --expose-gc for a steady figure)'}`);
}

// 64 x 64 cells with a thin wall in every cell, rays in all directions.
const thins = [];
for (let slot = 0; slot < 250; slot++) {
  const cx = (slot * 7) % 64;
  const cy = (slot * 13) % 64;
  thins.push({ slot, enabled: 1, kind: slot % 5 === 0 ? 1 : 2, x1: cx * 64 + 8, y1: cy * 64 + 8, x2: cx * 64 + 56, y2: cy * 64 + 40, height: 128 });
}
const doors = new DoorSet();
doors.load(new MiscDat(encodeMisc({ thins })).thins, 64, 64);
let ray = 0;
const castsPerSecond = rate(() => {
  ray += 1;
  const angle = ray * 0.01;
  const slot = thins[ray % thins.length];
  doors.castCell(Math.floor(slot.x1 / 64), Math.floor(slot.y1 / 64), slot.x1 + 20, slot.y1 - 30, Math.cos(angle), Math.sin(angle), Infinity);
});
console.log(`DoorSet.castCell ${(castsPerSecond / 1e6).toFixed(2)} million calls per second`);

const grid = new GridMap(encodeGrid({ width: 64, height: 64, cell: (x, y) => ({ ...OPEN_CELL, tileId: (x + y) % 3, floorShape: (x * y) % 51, floorSlope: (x + 2 * y) % 9 }) }));
grid.setMisc(new MiscDat(encodeMisc({ tiles: [{ slot: 0, floorUp: (x, y) => x + y }, { slot: 1, ceilDown: (x) => x }] })));
const out = { wallTex: 0, floorTex: 0, ceilTex: 0, floorH: 0, ceilH: 0, roofH: 0, tileId: 0, raw: new Int16Array(19) };
let point = 0;
const surfacesPerSecond = rate(() => {
  point = (point + 977) % (4096 * 4096);
  grid.surfaceAt(point % 4096, Math.floor(point / 4096), out);
});
console.log(`GridMap.surfaceAt ${(surfacesPerSecond / 1e6).toFixed(2)} million calls per second`);
