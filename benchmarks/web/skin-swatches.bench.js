// Spell-skin swatches: from the first ask to a drawable swatch (manifest, pack and the cut of
// both parts) for a generated pack of 64 frames of 64 × 64 per part, and the time of one warm
// swatch drawn (both parts) on a context that only counts its pictures, with the pictures made.
//   node benchmarks/web/skin-swatches.bench.js
import { performance } from 'node:perf_hooks';
import { SkinArt } from '../../web/art/skin-art.js';
import { SkinSwatches } from '../../web/art/skin-swatch.js';
import { FakeArtFiles } from '../../tests/fakes/art-files.js';
import { entryFor } from '../../tests/fixtures/art/manifests.js';
import { picture, png, testDecoder } from '../../tests/fixtures/art/png.js';
import { skinPack } from '../../tests/fixtures/art/skin-pack.js';

const FRAMES = 64;
const SIDE = 64;
const DRAWS = 20000;

/** An atlas of FRAMES frames side by side, each its own colour. */
function atlas() {
  const width = SIDE * 8;
  const height = SIDE * (FRAMES / 8);
  const rgba = picture(width, height, (x, y) => [200, (x * 3) & 255, (y * 5) & 255, (x + y) % 7 === 0 ? 0 : 255]);
  return { bytes: png(width, height, rgba), width, height };
}

const frames = Array.from({ length: FRAMES }, (_, i) => ({ x: (i % 8) * SIDE, y: Math.floor(i / 8) * SIDE, w: SIDE, h: SIDE, ox: 0, oy: 0 }));
const bytes = skinPack({
  key: 'aurora',
  blobs: [atlas(), atlas()],
  edit: (index) => {
    Object.assign(index, { frameW: SIDE / 2, frameH: SIDE / 2 });
    index.flight = { frames, frameMs: 60, blob: 0 };
    index.impact = { frames, frameMs: 80, blob: 1 };
  },
});
const files = new FakeArtFiles()
  .put('/art/skins.json', { skins: [{ key: 'aurora', ...entryFor('/art/skin-aurora-v1.cvk', bytes) }] })
  .put('/art/skin-aurora-v1.cvk', bytes);
const skins = new SkinArt(files.fetch, '/art/skins.json', testDecoder);
let made = 0;
const swatches = new SkinSwatches(skins, { canvasOf: (rgba, width, height) => { made += 1; return { rgba, width, height }; } });

let start = performance.now();
while (swatches.state('aurora') !== 'ready' || !skins.ready('aurora', 'impact')) await new Promise((resolve) => setTimeout(resolve, 1));
const readyMs = performance.now() - start;

let drawn = 0;
const ctx = { save() {}, restore() {}, imageSmoothingEnabled: true, drawImage() { drawn += 1; } };
for (let n = 0; n < FRAMES * 80; n += 60) swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: n });
const madeWarm = made;
start = performance.now();
for (let i = 0; i < DRAWS; i++) swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: i * 7 });
const drawUs = ((performance.now() - start) * 1000) / DRAWS;

console.log(`skin swatch: ${(bytes.length / 1024).toFixed(0)} KiB pack of ${FRAMES} frames of ${SIDE} x ${SIDE} per part ready in ${readyMs.toFixed(1)} ms`);
console.log(`skin swatch: one warm draw of both parts ${drawUs.toFixed(2)} us (${DRAWS} draws, ${drawn} pictures drawn, ${madeWarm} pictures made, ${made - madeWarm} more while warm)`);
