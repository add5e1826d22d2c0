import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { crc32, decodePcx, isArchive, pcxToPalette, pcxToRgba, readArchive } from '../../../web/gamefiles/index.js';
import { encodeCpak, latin1Bytes } from '../../fixtures/gamefiles/cpak.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';
import { zlib } from '../../fixtures/gamefiles/zlib.js';

const plainError = (message) => (error) => error.constructor === Error && error.message === message;

describe('readArchive', () => {
  const shot = latin1Bytes('screenshot bytes '.repeat(40));
  const entries = [
    { name: 'ScrShot.PCX', data: shot, mtime: 851990400, method: 8, uncompOff: 0, uncompSize: shot.length, compOff: 77, compSize: 99, crc32: 0xdeadbeef },
    { name: 'notes.txt', data: latin1Bytes('hello') },
  ];

  test('name, header, entries with their stored fields, stream checksums and data', () => {
    for (const kind of ['stored', 'fixed', 'dynamic']) {
      const header = Array.from({ length: 17 }, (_, i) => (i === 0 ? 2 : i * 3));
      const archive = readArchive(encodeCpak({ name: 'Grid 07 preview', entries, kind, header }));
      assert.equal(archive.archiveName, 'Grid 07 preview');
      assert.deepEqual([...archive.header], header);
      assert.equal(archive.streams, 4);
      const [first, second] = archive.entries;
      assert.deepEqual({ ...first, data: undefined, streamCrc32: undefined, streamSize: undefined }, { ...entries[0], data: undefined, streamCrc32: undefined, streamSize: undefined });
      assert.deepEqual(first.data, shot);
      const stream = zlib(shot, { kind });
      assert.deepEqual([first.streamSize, first.streamCrc32], [stream.length, crc32(stream)]);
      assert.deepEqual([second.name, second.method, second.crc32, [...second.data]], ['notes.txt', 1, 0, [...latin1Bytes('hello')]]);
    }
  });

  test('an archive without entries is whole', () => {
    assert.deepEqual(readArchive(encodeCpak({ entries: [] })).entries, []);
  });

  test('failures', () => {
    const cases = [
      ['not CPAK', encodeCpak({ entries, magic: 'CPAX' }), 'not an CPK archive'],
      ['version 3', encodeCpak({ entries, version: 3 }), 'not an CPK archive'],
      ['five bytes', latin1Bytes('CPAK\u0002'), 'not an CPK archive'],
      ['header only', encodeCpak({ entries }).subarray(0, 21), 'CPK directory missing or not whole records'],
      ['directory of 283 bytes', encodeCpak({ entries, directory: new Uint8Array(283) }), 'CPK directory missing or not whole records'],
      ['two entries, three streams', encodeCpak({ entries, dropStreams: [1] }), 'CPK: no stream for directory entry 1'],
      ['no entry streams', encodeCpak({ entries, dropStreams: [0] }), 'CPK: no stream for directory entry 0'],
      ['bytes after the last stream', encodeCpak({ entries, after: [1, 2, 3] }), 'zlib: bad header'],
      ['a stream cut short', encodeCpak({ entries }).subarray(0, -3), 'zlib: checksum truncated'],
    ];
    for (const [name, bytes, message] of cases) assert.throws(() => readArchive(bytes), plainError(message), name);
  });

  test('all streams together stop at the limit', () => {
    const big = new Uint8Array(5000);
    const bytes = encodeCpak({ entries: [{ name: 'a', data: big }, { name: 'b', data: big }] });
    assert.equal(readArchive(bytes, 12000).entries.length, 2);
    assert.throws(() => readArchive(bytes, 9000), plainError('inflate: output too large'));
  });

  test('isArchive wants six bytes that begin with CPAK', () => {
    assert.deepEqual(['CPAK\u0002\u0000', 'CPAK\u0002', 'CPAX\u0002\u0000', 'cpak\u0002\u0000'].map((t) => isArchive(latin1Bytes(t))), [true, false, false, false]);
  });
});

describe('decodePcx', () => {
  const palette = makePalette((i) => [i, 255 - i, (i * 7) & 255]);
  const indices = Uint8Array.from({ length: 5 * 3 }, (_, i) => [7, 7, 7, 0xc5, 0xff][i % 5]);

  test('1 plane: padded lines, runs across rows, high literals and each palette placement', () => {
    const trailing = [1, 2, 3];
    for (const paletteKind of ['tail', 'after-data', 'unmarked', 'none']) {
      for (const crossRows of [true, false]) {
        const bytes = encodePcx({ width: 5, height: 3, indices, palette, paletteKind, bytesPerLine: 8, pad: 7, crossRows, trailing: paletteKind === 'unmarked' ? [] : trailing, version: 3 });
        const image = decodePcx(bytes);
        assert.deepEqual([image.width, image.height, image.planes, image.bytesPerLine, image.version], [5, 3, 1, 8, 3]);
        assert.deepEqual(image.indices, indices, `${paletteKind} ${crossRows}`);
        assert.equal(image.paletteKind, paletteKind);
        assert.equal(image.rgb, undefined);
        const expectedPalette = paletteKind === 'none' ? makePalette((i) => [i, i, i]) : palette;
        assert.deepEqual(image.palette, expectedPalette);
        assert.deepEqual([...image.trailing], paletteKind === 'unmarked' ? [] : trailing);
        const dataEnd = bytes.length - (paletteKind === 'tail' ? 769 + 3 : paletteKind === 'after-data' ? 772 : paletteKind === 'unmarked' ? 768 : 3);
        assert.equal(image.rleEnd, dataEnd);
      }
    }
  });

  test('a missing marker with exactly 768 bytes after the data is "unmarked"; a marker with 768 bytes after it is "tail"', () => {
    assert.equal(decodePcx(encodePcx({ width: 5, height: 3, indices, palette, paletteKind: 'unmarked' })).paletteKind, 'unmarked');
    assert.equal(decodePcx(encodePcx({ width: 5, height: 3, indices, palette, paletteKind: 'after-data' })).paletteKind, 'tail');
    assert.equal(decodePcx(encodePcx({ width: 5, height: 3, indices, palette: palette.subarray(0, 767), paletteKind: 'unmarked' })).paletteKind, 'none');
  });

  test('origins other than 0 and 3 planes', () => {
    const rgb = Uint8Array.from({ length: 4 * 2 * 3 }, (_, i) => (i * 37) & 255);
    const image = decodePcx(encodePcx({ width: 4, height: 2, rgb, xmin: 10, ymin: 20, bytesPerLine: 6, palette, paletteKind: 'tail' }));
    assert.deepEqual([image.width, image.height, image.planes, image.paletteKind, image.indices], [4, 2, 3, 'none', null]);
    assert.deepEqual(image.rgb, rgb);
    assert.equal(image.trailing.length, 769);
  });

  test('failures', () => {
    const good = { width: 5, height: 3, indices };
    const header = (at, value) => {
      const bytes = encodePcx(good);
      bytes[at] = value;
      return bytes;
    };
    const huge = new Uint8Array(200);
    huge.set(encodePcx(good).subarray(0, 128));
    huge.set([0xfe, 0xff, 0xfe, 0xff], 8);
    huge.set([0xff, 0xff], 66);
    const tooTall = encodePcx({ width: 1, height: 64, bytesPerLine: 1, indices: new Uint8Array(64), crossRows: true }).subarray(0, 129);
    const plain = encodePcx({ width: 4, height: 2, indices: Uint8Array.of(1, 2, 3, 4, 5, 6, 7, 8), bytesPerLine: 4 });
    const cases = [
      ['short', new Uint8Array(127), 'PCX: file shorter than its header'],
      ['manufacturer', header(0, 11), 'PCX: bad manufacturer byte 0xb'],
      ['4 bits', header(3, 4), 'PCX: unsupported 4bpp/1 planes (expected 8 bits, 1 or 3 planes)'],
      ['2 planes', header(65, 2), 'PCX: unsupported 8bpp/2 planes (expected 8 bits, 1 or 3 planes)'],
      ['encoding', header(2, 0), 'PCX: unsupported encoding 0'],
      ['xmax below xmin', encodePcx({ ...good, xmin: 5, width: -1 }), 'PCX: bad dimensions -1x3'],
      ['height 0', encodePcx({ ...good, ymin: 1, height: 0 }), 'PCX: bad dimensions 5x0'],
      ['bytes per line below the width', encodePcx({ ...good, bytesPerLine: 4 }), 'PCX: bytes per line 4 below the width 5'],
      ['bytes per line 0', encodePcx({ ...good, bytesPerLine: 0 }), 'PCX: bytes per line 0 below the width 5'],
      ['more than the data can hold', huge, 'PCX: 65535x65535 needs more data than the file holds'],
      ['one byte more than 63 per data byte', tooTall, 'PCX: 1x64 needs more data than the file holds'],
      ['data short by one byte', plain.subarray(0, plain.length - 1), 'PCX: data ended early at byte 7 of 8'],
      ['a run byte at the end', Uint8Array.from([...plain.subarray(0, 128), 0xc3]), 'PCX: run count with no value'],
      ['a run past the end', Uint8Array.from([...plain.subarray(0, 128), 0xc9, 1]), 'PCX: run overruns the image'],
    ];
    for (const [name, bytes, message] of cases) assert.throws(() => decodePcx(bytes), plainError(message), name);
  });
});

describe('pcxToPalette and pcxToRgba', () => {
  test('RGB colours take the nearest palette entry by weighted distance, never index 0, lowest on a tie', () => {
    const palette = makePalette((i) => (i === 0 ? [10, 10, 10] : i === 5 ? [100, 0, 0] : i === 6 ? [0, 50, 0] : i === 9 ? [100, 0, 0] : [255, 255, 255]));
    // (60, 25, 0): to entry 5 3*40² + 4*25² = 7300, to entry 6 3*60² + 4*25² = 13300.
    const rgb = Uint8Array.of(10, 10, 10, 100, 0, 0, 60, 25, 0, 0, 40, 0, 10, 10, 10);
    const image = { width: 5, height: 1, rgb, indices: null, palette };
    const out = pcxToPalette(image, palette);
    assert.deepEqual([...out], [6, 5, 5, 6, 6]);
    const indexed = { width: 2, height: 1, indices: Uint8Array.of(3, 4), palette };
    assert.equal(pcxToPalette(indexed, palette), indexed.indices);
  });

  test('RGBA with a transparent index', () => {
    const palette = makePalette((i) => [i, i + 1, i + 2]);
    const image = decodePcx(encodePcx({ width: 3, height: 1, indices: Uint8Array.of(0, 5, 0), palette }));
    assert.deepEqual([...pcxToRgba(image, 0)], [0, 1, 2, 0, 5, 6, 7, 255, 0, 1, 2, 0]);
    assert.deepEqual([...pcxToRgba(image)].filter((_, i) => i % 4 === 3), [255, 255, 255]);
    const rgb = decodePcx(encodePcx({ width: 1, height: 1, rgb: Uint8Array.of(9, 8, 7) }));
    assert.deepEqual([...pcxToRgba(rgb, 9)], [9, 8, 7, 255]);
  });
});
