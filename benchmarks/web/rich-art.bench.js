// The richer art: readCharacterPack and readTexturePack milliseconds and MB/s (inflated) on
// generated packs near their limits, the cut of a 2048 × 2048 atlas on the "fx-decode" worker
// and on the page in headless Chromium, and TextureSet.setHd milliseconds with the bytes of
// the levels it used.
//   node benchmarks/web/rich-art.bench.js
import { gzipSync } from 'node:zlib';
import { readCharacterPack } from '../../web/art/character-pack.js';
import { readTexturePack } from '../../web/art/texture-pack.js';
import { CHARACTER_MODELS } from '../../web/art/character-models.js';
import { characterPackBytes, paletteColumns } from '../../tests/fixtures/art/character-pack.js';
import { hdPackBytes } from '../../tests/fixtures/art/hd-packs.js';
import { launchChromium, modulePage } from '../../tests/web/browser/module-page.js';
import { hdTextureSet } from '../../tests/fixtures/art/hd-texture-set.js';

const fixed = (value, digits = 1) => Number(value).toFixed(digits);
const MB = 1e6;

/** @param {() => Promise<unknown> | unknown} run @param {number} times */
async function best(run, times) {
  let fastest = Infinity;
  for (let i = 0; i < times; i++) {
    const start = performance.now();
    await run();
    fastest = Math.min(fastest, performance.now() - start);
  }
  return fastest;
}

/** A model 3 pack of 256 × 256 frames: 90 for each moving action, 64 for death (about 22 MB). */
function bigCharacterPack() {
  const actions = ['walk', 'crouch', 'float', 'death'].map((name, i) => {
    const death = name === 'death';
    const count = death ? 64 : 90;
    const steps = death ? 64 : 12;
    const views = death ? 1 : 8;
    return {
      image: CHARACTER_MODELS[3][name], width: 256, height: 256, worldW: 64, worldH: 96, colorTable: i, views, flags: 0, steps,
      slots: Array.from({ length: views * steps }, (_, s) => s % count), frames: Array.from({ length: count }, (_, f) => paletteColumns(256, 256, 1 + ((f + i) % 250))),
    };
  });
  return characterPackBytes({ model: 3, actions });
}

/** Seven textures of 1024 × 1024 native at scale 4 (level 0 4096 × 4096), about 157 MB of levels. */
function bigTexturePack() {
  const textures = [];
  let size = 0;
  for (let i = 0; i < 7; i++) {
    const levels = [];
    for (let r = 0, side = 4096; side >= 1; r++, side >>= 1) {
      levels.push({ w: side, h: side, offset: size });
      size += side * side;
    }
    textures.push({ name: `wall${i}`, nativeW: 1024, nativeH: 1024, nativeCrc: 0, colorTable: 0, keyed: false, levels });
  }
  const data = new Uint8Array(size);
  for (let at = 0; at < size; at += 4096) data.fill((at >> 12) & 255, at, Math.min(size, at + 4096));
  return hdPackBytes({ magic: 'CTX1', index: { format: 'CTX1', version: 1, key: 'grid01', scale: 4, kind: 'indexed', placeholder: false, source: 'bench', textures }, data });
}

async function packFigures() {
  const chars = bigCharacterPack();
  const charsGz = gzipSync(chars);
  const charMs = await best(() => readCharacterPack(charsGz), 3);
  console.log(`readCharacterPack: ${fixed(chars.length / MB)} MB inflated from ${fixed(charsGz.length / MB, 2)} MB, ${fixed(charMs)} ms, ${fixed(chars.length / MB / (charMs / 1000))} MB/s`);
  const textures = bigTexturePack();
  const texturesGz = gzipSync(textures, { level: 1 });
  const texMs = await best(() => readTexturePack(texturesGz), 3);
  console.log(`readTexturePack: ${fixed(textures.length / MB)} MB inflated from ${fixed(texturesGz.length / MB, 2)} MB, ${fixed(texMs)} ms, ${fixed(textures.length / MB / (texMs / 1000))} MB/s`);
}

async function setHdFigures() {
  const { set, pack } = await hdTextureSet({ slots: 48, frames: 2, size: 64, scale: 4 });
  let stats;
  const ms = await best(() => {
    stats = set.setHd(pack, { dropLevels: 0 });
  }, 10);
  console.log(`setHd: ${stats.slots} slots, ${stats.textures} textures, ${fixed(ms, 2)} ms, ${fixed(stats.bytes / MB, 2)} MB of levels used`);
  const dropped = set.setHd(pack, { dropLevels: 1 });
  console.log(`setHd with dropLevels 1: ${fixed(dropped.bytes / MB, 2)} MB of levels used`);
}

async function atlasFigures() {
  const browser = await launchChromium();
  try {
    const { page } = await modulePage(browser);
    const figures = await page.evaluate(async () => {
      const { DecodeWorkerClient, makeFxDecodeWorker } = await import('/web/art/decode-worker-client.js');
      const { cutFrame, frameLevels, decodeAtlas } = await import('/web/art/index.js');
      const canvas = new OffscreenCanvas(2048, 2048);
      const context = canvas.getContext('2d');
      const pixels = context.createImageData(2048, 2048);
      for (let i = 0; i < pixels.data.length; i += 4) pixels.data.set([i & 255, (i >> 11) & 255, (i >> 5) & 255, (i >> 2) % 3 === 0 ? 0 : 255], i);
      context.putImageData(pixels, 0, 0);
      const atlasBytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      const jobs = [];
      for (let y = 0; y < 2048; y += 128) for (let x = 0; x < 2048; x += 128) jobs.push({ x, y, cw: 128, ch: 128, w: 128, h: 128, ox: 0, oy: 0, light: 1, intensity: 1, scale: 4 });
      const client = new DecodeWorkerClient(makeFxDecodeWorker);
      const req = { atlas: { bytes: atlasBytes, codec: 'png', width: 2048, height: 2048 }, jobs, low: false };
      await client.cut(req);
      const runs = { worker: Infinity, page: Infinity };
      for (let i = 0; i < 3; i++) {
        let start = performance.now();
        await client.cut(req);
        runs.worker = Math.min(runs.worker, performance.now() - start);
        start = performance.now();
        const decoded = await decodeAtlas(atlasBytes, 'png');
        for (const job of jobs) frameLevels(cutFrame(decoded, job.x, job.y, job.cw, job.ch, job.w, job.h, job.ox, job.oy, job.light, job.intensity), job.scale);
        runs.page = Math.min(runs.page, performance.now() - start);
      }
      client.dispose();
      return { ...runs, jobs: jobs.length };
    });
    console.log(`atlas cut 2048 x 2048 (${figures.jobs} frames of 128 x 128 with levels): worker ${figures.worker.toFixed(1)} ms, main thread ${figures.page.toFixed(1)} ms`);
  } finally {
    await browser.close();
  }
}

await packFigures();
await setHdFigures();
await atlasFigures();
