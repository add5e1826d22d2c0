// The arena's HD art reaches every renderer: those that draw when it arrives, and a GPU
// renderer or render workers started afterwards, which take the HD sky and packs rather than
// the native art.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { applyArenaArt } from '../../../web/art/apply-arena-art.js';
import { readSkyPack } from '../../../web/art/sky-pack.js';
import { readTexturePack } from '../../../web/art/texture-pack.js';
import { HdHandOver } from '../../../web/arena-screen/hd-hand-over.js';
import { hdArena } from '../../fixtures/art/hd-arena.js';
import { nativeColumns, skyPack, texturePack } from '../../fixtures/art/hd-packs.js';

function workers() {
  const sent = [];
  return { sent, setHdTextures: (pack, drop) => sent.push(['textures', pack?.key, drop]), setHdSky: (pack) => sent.push(['sky', pack?.key]) };
}

async function artFor(place) {
  return {
    textures: await readTexturePack(texturePack({ textures: [{ name: 'wall01', columns: nativeColumns(4, 4, 1), width: 4, height: 4 }] })),
    sky: await readSkyPack(skyPack(place.sky)),
    failed: [],
  };
}

test('a GPU renderer and render workers started after the HD art arrived take the HD art', async () => {
  const place = hdArena();
  const running = { cpu: { sky: place.sky }, gpu: null, workers: null };
  const hand = new HdHandOver({ cpu: running.cpu, gpu: () => running.gpu, workers: () => running.workers });
  const started = { gpu: { sky: place.sky }, workers: workers() };
  hand.startedGpu(started.gpu);
  hand.startedWorkers(started.workers);
  assert.equal(started.gpu.sky, place.sky, 'before any HD art the native sky stays');
  assert.deepEqual(started.workers.sent, []);

  const applied = applyArenaArt({ arena: place, renderer: hand.renderer, workerPool: hand.workerPool }, await artFor(place));
  assert.deepEqual([applied.textures.slots, applied.sky], [1, 'hd']);
  assert.equal(running.cpu.sky.width, 8, 'the CPU renderer draws the HD sky');

  const gpu = { sky: place.sky };
  hand.startedGpu(gpu);
  assert.equal(gpu.sky, running.cpu.sky, 'a GPU renderer started later draws the HD sky');
  const late = workers();
  hand.startedWorkers(late);
  assert.deepEqual(late.sent, [['textures', 'grid01', 0], ['sky', 'grid01']], 'render workers started later get both packs');
});

test('HD art arriving while a GPU renderer and workers draw reaches them at once', async () => {
  const place = hdArena();
  const running = { cpu: { sky: place.sky }, gpu: { sky: place.sky }, workers: workers() };
  const hand = new HdHandOver({ cpu: running.cpu, gpu: () => running.gpu, workers: () => running.workers });
  applyArenaArt({ arena: place, renderer: hand.renderer, workerPool: hand.workerPool }, await artFor(place));
  assert.equal(running.gpu.sky.width, 8);
  assert.deepEqual(running.workers.sent, [['textures', 'grid01', 0], ['sky', 'grid01']]);

  // A sky that does not fit: the native sky, and no sky pack for later workers.
  const other = hdArena();
  const hand2 = new HdHandOver({ cpu: { sky: other.sky }, gpu: () => null, workers: () => null });
  const misfit = { ...(await artFor(place)), textures: undefined };
  other.sky = { ...other.sky, abgr: new Uint32Array(12).fill(0xff000000) };
  applyArenaArt({ arena: other, renderer: hand2.renderer, workerPool: hand2.workerPool }, misfit);
  const gpu = { sky: null };
  hand2.startedGpu(gpu);
  assert.equal(gpu.sky, other.sky);
  const late = workers();
  hand2.startedWorkers(late);
  assert.deepEqual(late.sent, []);
});
