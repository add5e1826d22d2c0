import { test } from 'node:test';
import { latin1 } from '../../../web/gamefiles/index.js';
import { ColorTables, ImageDefs, Translucency, cimFrame, readCim, readCol, spriteFrame } from '../../../web/art/index.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { encodeCol } from '../../fixtures/gamefiles/colour.js';
import { makePalette } from '../../fixtures/gamefiles/pcx.js';
import { fuzz } from '../gamefiles/fuzz-kit.js';
import { makeRandom } from '../wire/prng.js';

test('readCim and cimFrame answer any bytes with their own failures, in bounded memory', () => {
  const samples = [0, 1, 2, 3].map((K) => encodeCim({
    K,
    sheetCols: 2,
    frames: [{ columns: [{ top: 2, pixels: [1, 2, 3] }, { top: 0, pixels: [4] }], xCenterOffset: 3 }, { columns: [{ top: 1, pixels: [5, 0, 6] }] }],
  }));
  fuzz('CIM', (bytes) => {
    const cim = readCim(bytes);
    for (let f = 0; f < Math.min(cim.numFrames, 8); f++) spriteFrame(cimFrame(cim, f, f * 3));
  }, samples, /^CIM: /, { runs: 1500 });
});

test('readCol and Translucency answer any bytes with their own failures', () => {
  const col = encodeCol(makePalette((i) => [i, i, i]));
  fuzz('COL', readCol, [col], /^COL: /, { runs: 200 });
  fuzz('Tran565', (bytes) => new Translucency(bytes, new Map([[0, readCol(col)]])).blend(7, 0xff336699, 0), [new Uint8Array(65536)], /^TRAN565\.TRA must contain 65536 indices$/, { runs: 100 });
});

test('Image.dat and Color.dat texts of any bytes read without failing', () => {
  const random = makeRandom(11);
  for (let run = 0; run < 300; run++) {
    const text = latin1(random.bytes(random.int(0, 300))).replace(/[;]/g, '\n[image1]\nviewimage = ') + '\n[color_tables]\n0 = x';
    const images = ImageDefs.parse(text);
    for (const def of images.all()) images.byName(def.name);
    new ColorTables(text, text, [text]).resolve(0);
  }
});
