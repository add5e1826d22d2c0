// Speed of the game-file decoders on generated files: inflate MB/s of output by block kind,
// PCX decode MB/s of pixels, CIM frames cut per second.
//   node benchmarks/web/decoders.bench.js
import { cimFrame, readCim, spriteFrame } from '../../web/art/index.js';
import { decodePcx, inflateZlib } from '../../web/gamefiles/index.js';
import { encodeCim } from '../../tests/fixtures/gamefiles/cim.js';
import { encodePcx, makePalette } from '../../tests/fixtures/gamefiles/pcx.js';
import { zlib } from '../../tests/fixtures/gamefiles/zlib.js';
import { rate } from './rate.js';

function sampleData(length) {
  const data = new Uint8Array(length);
  let seed = 7;
  for (let i = 0; i < length; i++) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    data[i] = i % 97 < 60 ? (i >> 6) & 255 : seed >>> 24;
  }
  return data;
}

const MB = 1024 * 1024;
const data = sampleData(4 * MB);
for (const kind of ['stored', 'fixed', 'dynamic']) {
  const stream = zlib(data, { kind });
  const perSecond = rate(() => inflateZlib(stream));
  console.log(`inflate ${kind.padEnd(7)} ${(perSecond * data.length / MB).toFixed(1)} MB/s (${(stream.length / MB).toFixed(2)} MB in, ${(data.length / MB).toFixed(0)} MB out)`);
}

const width = 640;
const height = 480;
const indices = Uint8Array.from({ length: width * height }, (_, i) => ((i % width) >> 3) ^ ((i / width) >> 4));
const pcx = encodePcx({ width, height, indices, palette: makePalette((i) => [i, i, i]) });
const pcxPerSecond = rate(() => decodePcx(pcx));
console.log(`PCX decode ${(pcxPerSecond * width * height / MB).toFixed(1)} MB/s of pixels (${width}x${height}, ${(pcx.length / 1024).toFixed(0)} KiB file)`);

// A sprite sheet of 40 frames, 48 columns of 64 pixels each, cut at a 64-pixel width.
const frames = Array.from({ length: 40 }, (_, f) => ({ columns: Array.from({ length: 48 }, (_, c) => ({ top: c % 8, pixels: Array.from({ length: 56 }, (_, p) => (f + c + p) % 255 + 1) })) }));
const cim = readCim(encodeCim({ sheetCols: 8, sheetRows: 5, frames }));
let next = 0;
const cutsPerSecond = rate(() => spriteFrame(cimFrame(cim, next++ % cim.numFrames, 64)));
console.log(`CIM frames cut ${cutsPerSecond.toFixed(0)} per second (64x${cim.hpixels}, columns with top and bottom rows)`);
