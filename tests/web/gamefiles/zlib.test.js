import assert from 'node:assert/strict';
import { deflateRawSync, deflateSync, inflateSync } from 'node:zlib';
import { describe, test } from 'node:test';
import { adler32, inflateRaw, inflateZlib } from '../../../web/gamefiles/index.js';
import { DeflateWriter, deflate, zlib, zlibWrap } from '../../fixtures/gamefiles/zlib.js';
import { makeRandom } from '../wire/prng.js';

const text = new TextEncoder().encode('Thin walls stand between the cells; doors open on use. '.repeat(300));
const wrap = (writer, data = new Uint8Array(0)) => zlibWrap(writer.bytes(), data);

/** Mixed data: runs, repeats, text and noise. */
function mixed(seed, length) {
  const random = makeRandom(seed);
  const data = new Uint8Array(length);
  for (let i = 0; i < length;) {
    const kind = random.int(0, 3);
    const n = Math.min(length - i, random.int(1, 400));
    if (kind === 0) data.fill(random.int(0, 255), i, i + n);
    else if (kind === 1 && i > 300) data.copyWithin(i, i - random.int(1, 300), i - random.int(1, 300) + n);
    else if (kind === 2) data.set(random.bytes(n), i);
    else for (let k = 0; k < n; k++) data[i + k] = 97 + (k % 7);
    i += n;
  }
  return data;
}

describe('inflateZlib round trips', () => {
  test('stored, fixed and dynamic blocks, each as one and as many blocks, also read by node:zlib', () => {
    for (const kind of ['stored', 'fixed', 'dynamic']) {
      for (const [data, blockSize] of [[text, undefined], [text, 1000], [mixed(7, 70000), 9000], [new Uint8Array(0), undefined], [Uint8Array.of(200), undefined]]) {
        const stream = zlib(data, { kind, blockSize });
        const { data: out, consumed } = inflateZlib(stream);
        assert.deepEqual(out, data, `${kind} ${data.length}`);
        assert.equal(consumed, stream.length);
        assert.deepEqual(new Uint8Array(inflateSync(stream)), data, 'node:zlib reads the fixture');
      }
    }
  });

  test('streams of node:zlib at every level, and long matches across the window', () => {
    const data = mixed(11, 300000);
    for (const level of [0, 1, 6, 9]) {
      const stream = new Uint8Array(deflateSync(data, { level }));
      assert.deepEqual(inflateZlib(stream).data, data, `level ${level}`);
    }
    const raw = new Uint8Array(deflateRawSync(new Uint8Array(100000).fill(9)));
    assert.deepEqual(inflateRaw(raw, 0), { data: new Uint8Array(100000).fill(9), end: raw.length });
  });

  test('bytes consumed count from the start offset and stop before trailing data', () => {
    const first = zlib(text, { kind: 'fixed' });
    const second = zlib(Uint8Array.of(1, 2, 3), { kind: 'stored' });
    const joined = Uint8Array.from([0xaa, 0xbb, ...first, ...second, 0xee, 0xff]);
    const one = inflateZlib(joined, 2);
    assert.equal(one.consumed, first.length);
    assert.deepEqual(one.data, text);
    const two = inflateZlib(joined, 2 + one.consumed);
    assert.deepEqual([two.consumed, [...two.data]], [second.length, [1, 2, 3]]);
  });

  test('adler32 of known texts', () => {
    assert.equal(adler32(new TextEncoder().encode('Wikipedia')), 0x11e60398);
    assert.equal(adler32(new Uint8Array(0)), 1);
  });
});

describe('inflateZlib failures', () => {
  const bigWrite = () => {
    const w = new DeflateWriter();
    w.fixed([{ lit: 65 }, ...Array.from({ length: 10 }, () => ({ len: 258, dist: 1 }))]);
    return wrap(w, new Uint8Array(2581).fill(65));
  };
  /** @type {[string, () => Uint8Array, string, number?][]} */
  const cases = [
    ['one byte', () => Uint8Array.of(0x78), 'zlib: header truncated'],
    ['no byte', () => new Uint8Array(0), 'zlib: header truncated'],
    ['method 9', () => Uint8Array.of(0x79, 0x9c, 0, 0), 'zlib: bad header'],
    ['check bits', () => Uint8Array.of(0x78, 0x9d, 0, 0), 'zlib: bad header'],
    ['preset dictionary', () => zlibWrap(deflate(text), text, { dictionary: true }), 'zlib: preset dictionary not supported'],
    ['deflate cut short', () => zlib(text, { kind: 'dynamic' }).subarray(0, 40), 'inflate: input ended early'],
    ['no deflate data', () => Uint8Array.of(0x78, 0x9c), 'inflate: input ended early'],
    ['over-subscribed code lengths', () => {
      const w = new DeflateWriter();
      w.dynamic([{ lit: 1 }], { clLengths: new Array(19).fill(1) });
      return wrap(w);
    }, 'inflate: bad Huffman code'],
    ['over-subscribed literal code', () => {
      const w = new DeflateWriter();
      w.dynamic([{ lit: 1 }], { litLengths: new Array(257).fill(1), distLengths: [1, 1], body: false });
      return wrap(w);
    }, 'inflate: bad Huffman code'],
    ['a code that no symbol has', () => {
      const w = new DeflateWriter();
      const litLengths = new Array(257).fill(0);
      litLengths[65] = 1;
      litLengths[256] = 2;
      w.dynamic([], { litLengths, distLengths: [1, 1], body: false });
      w.bits(3, 2);
      return wrap(w);
    }, 'inflate: bad Huffman code'],
    ['stored header cut', () => {
      const w = new DeflateWriter();
      w.bits(1, 1);
      w.bits(0, 2);
      w.raw([5, 0, 0xfa]);
      return Uint8Array.from([0x78, 0x9c, ...w.bytes()]);
    }, 'inflate: stored block header truncated'],
    ['stored length check', () => {
      const w = new DeflateWriter();
      w.stored(Uint8Array.of(1, 2, 3), { nlen: 3 });
      return wrap(w, Uint8Array.of(1, 2, 3));
    }, 'inflate: stored block length check failed'],
    ['stored data cut', () => {
      const w = new DeflateWriter();
      w.stored(Uint8Array.of(1, 2, 3, 4, 5));
      return Uint8Array.from([0x78, 0x9c, ...w.bytes().subarray(0, 7)]);
    }, 'inflate: stored block truncated'],
    ['repeat first', () => {
      const w = new DeflateWriter();
      w.dynamic([{ lit: 1 }], { lengthOps: [{ symbol: 16 }, { symbol: 8 }], body: false });
      return wrap(w);
    }, 'inflate: repeat with no previous length'],
    ['lengths overrun', () => {
      const w = new DeflateWriter();
      w.dynamic([{ lit: 1 }], { lengthOps: [{ symbol: 18, extra: 127 }, { symbol: 18, extra: 127 }, { symbol: 8 }], body: false });
      return wrap(w);
    }, 'inflate: code lengths overrun'],
    ['length symbol 286', () => {
      const w = new DeflateWriter();
      w.fixed([{ lit: 65 }, { litSym: 286 }]);
      return wrap(w);
    }, 'inflate: bad length symbol'],
    ['distance symbol 30', () => {
      const w = new DeflateWriter();
      w.fixed([{ lit: 65 }, { len: 3, distSym: 30 }]);
      return wrap(w);
    }, 'inflate: bad distance symbol'],
    ['distance too far', () => {
      const w = new DeflateWriter();
      w.fixed([{ lit: 65 }, { lit: 66 }, { len: 3, dist: 3 }]);
      return wrap(w);
    }, 'inflate: distance before start of output'],
    ['block type 3', () => {
      const w = new DeflateWriter();
      w.invalidBlock();
      return wrap(w);
    }, 'inflate: invalid block type 3'],
    ['checksum cut', () => zlib(text).subarray(0, zlib(text).length - 1), 'zlib: checksum truncated'],
    ['wrong checksum, good inflate', () => zlib(text, { adler: adler32(text) ^ 1 }), 'zlib: Adler-32 mismatch'],
    ['output past the limit', bigWrite, 'inflate: output too large', 2000],
    ['literal past a limit of 0', () => zlib(Uint8Array.of(1), { kind: 'fixed' }), 'inflate: output too large', 0],
  ];
  for (const [name, make, message, limit] of cases) {
    test(`${name}: "${message}"`, () => {
      assert.throws(() => inflateZlib(make(), 0, limit), (error) => error.constructor === Error && error.message === message);
    });
  }

  test('the same stream under a big enough limit inflates', () => {
    assert.equal(inflateZlib(bigWrite(), 0, 2581).data.length, 2581);
  });
});
