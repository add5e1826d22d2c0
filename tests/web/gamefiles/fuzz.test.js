import assert from 'node:assert/strict';
import { test } from 'node:test';
import { decodePcx, inflateZlib, readArchive } from '../../../web/gamefiles/index.js';
import { encodeCpak, latin1Bytes } from '../../fixtures/gamefiles/cpak.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';
import { zlib } from '../../fixtures/gamefiles/zlib.js';
import { fuzz } from './fuzz-kit.js';

const text = latin1Bytes('a grid folder keeps its preview; '.repeat(50));

test('inflateZlib answers any bytes with its own failures', () => {
  const samples = ['stored', 'fixed', 'dynamic'].map((kind) => zlib(text, { kind, blockSize: 700 }));
  const failed = fuzz('inflateZlib', (bytes) => inflateZlib(bytes, 0, 1 << 20), samples, /^(zlib|inflate): /, { runs: 1500 });
  assert.ok(failed > 0);
});

test('readArchive answers any bytes with its own failures', () => {
  const samples = [encodeCpak({ entries: [{ name: 'scrshot.pcx', data: text }, { name: 'b', data: text.subarray(0, 9) }] })];
  fuzz('readArchive', (bytes) => readArchive(bytes, 1 << 20), samples, /^(zlib|inflate|CPK|not an CPK archive)/, { runs: 800 });
});

test('decodePcx answers any bytes with its own failures', () => {
  const palette = makePalette((i) => [i, i, i]);
  const samples = [
    encodePcx({ width: 9, height: 5, indices: Uint8Array.from({ length: 45 }, (_, i) => (i * 29) & 255), palette }),
    encodePcx({ width: 4, height: 3, rgb: Uint8Array.from({ length: 36 }, (_, i) => i * 7), bytesPerLine: 6 }),
  ];
  fuzz('decodePcx', decodePcx, samples, /^PCX: /, { runs: 1500 });
});
