// WAVE decoding: every sample kind with exact floats, extra chunks, and every failure.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { parseWave } from '../../../web/audio/index.js';
import { chunk, fmtBody, riffWave, sampleBytes, waveFile } from '../../fixtures/audio/wave-writer.js';
import { makeRandom } from '../wire/prng.js';

const floats = (array) => Array.from(array);

describe('sample kinds', () => {
  const cases = [
    ['8-bit', { bits: 8 }, [0, 128, 255, 64], [-1, 0, 0.9921875, -0.5]],
    ['16-bit', { bits: 16 }, [-32768, 0, 32767, 16384], [-1, 0, 32767 / 32768, 0.5]],
    ['24-bit', { bits: 24 }, [-8388608, -1, 8388607, 4194304], [-1, -1 / 8388608, 8388607 / 8388608, 0.5]],
    ['32-bit integer', { bits: 32 }, [-2147483648, 1, 2147483647, -1073741824], [-1, 1 / 2147483648, 2147483647 / 2147483648, -0.5]],
    ['32-bit float', { tag: 3, bits: 32 }, [0.25, -1.5, 0, 1], [0.25, -1.5, 0, 1]],
    ['extensible integer', { tag: 65534, subFormat: 1, bits: 16 }, [-32768, 16384], [-1, 0.5]],
    ['extensible float', { tag: 65534, subFormat: 3, bits: 32 }, [0.125, -0.75], [0.125, -0.75]],
  ];
  for (const [what, format, samples, expected] of cases) {
    test(what, () => {
      const wave = parseWave(waveFile({ ...format, rate: 11025, channels: [samples] }));
      assert.equal(wave.channels, 1);
      assert.equal(wave.sampleRate, 11025);
      assert.equal(wave.frames, samples.length);
      assert.equal(wave.formatTag, format.tag ?? 1);
      assert.deepEqual(floats(wave.data[0]), expected.map((value) => Math.fround(value)));
    });
  }

  test('a 24-bit stereo file with an odd-sized LIST chunk before the data', () => {
    const list = chunk('LIST', [...'INFOabc'].map((c) => c.charCodeAt(0)));
    const bytes = waveFile({ bits: 24, rate: 48000, channels: [[8388607, -8388608, 0], [1, 2, -2]], before: [list] });
    const wave = parseWave(bytes);
    assert.deepEqual(wave.chunks.map((c) => [c.id, c.size]), [['fmt ', 16], ['LIST', 7], ['data', 18]]);
    assert.equal(wave.frames, 3);
    assert.deepEqual(floats(wave.data[0]), [8388607 / 8388608, -1, 0].map(Math.fround));
    assert.deepEqual(floats(wave.data[1]), [1, 2, -2].map((v) => Math.fround(v / 8388608)));
  });

  test('a data chunk that claims more than the file holds is cut, a part frame dropped', () => {
    const body = sampleBytes([[100, 200, 300]], 16);
    const wave = parseWave(riffWave(chunk('fmt ', fmtBody({ bits: 16 })), chunk('data', body.concat([7]), 1000)).slice(0, -1));
    assert.equal(wave.frames, 3);
    assert.equal(wave.data[0][2], Math.fround(300 / 32768));
  });

  test('a block align of 0 means the frame size; a larger one skips the padding', () => {
    assert.equal(parseWave(waveFile({ bits: 16, align: 0, channels: [[1, 2]] })).frames, 2);
    const padded = riffWave(chunk('fmt ', fmtBody({ bits: 8, align: 2 })), chunk('data', [255, 9, 0, 9, 128]));
    assert.deepEqual(floats(parseWave(padded).data[0]), [0.9921875, -1]);
  });
});

describe('failures', () => {
  const fmt = (format) => chunk('fmt ', fmtBody(format));
  const data = chunk('data', [0, 0, 0, 0]);
  const cases = [
    ['too short', new Uint8Array(11), 'not a RIFF WAVE file'],
    ['another RIFF form', Uint8Array.from([...'RIFF\x04\0\0\0AVI '].map((c) => c.charCodeAt(0))), 'not a RIFF WAVE file'],
    ['no fmt chunk', riffWave(data), 'no fmt chunk'],
    ['a fmt chunk of 14 bytes', riffWave(chunk('fmt ', fmtBody({}).slice(0, 14)), data), 'no fmt chunk'],
    ['no data chunk', riffWave(fmt({})), 'no data chunk'],
    ['the data chunk cut off in its header', riffWave(fmt({})).slice(0, 36 + 6), 'no data chunk'],
    ['tag 2', riffWave(fmt({ tag: 2, bits: 4 }), data), 'unsupported format tag 2'],
    ['extensible with another sub-format', riffWave(fmt({ tag: 65534, subFormat: 2 }), data), 'unsupported format tag 65534'],
    ['extensible without its sub-format', riffWave(fmt({ tag: 65534, extensibleSize: 24 }), data), 'unsupported format tag 65534'],
    ['12-bit', riffWave(fmt({ bits: 12, align: 2 }), data), 'unsupported 12-bit x 1'],
    ['40-bit', riffWave(fmt({ bits: 40, align: 5 }), data), 'unsupported 40-bit x 1'],
    ['16-bit float', riffWave(fmt({ tag: 3, bits: 16 }), data), 'unsupported 16-bit x 1'],
    ['no channel', riffWave(fmt({ channels: 0, align: 2 }), data), 'unsupported 16-bit x 0'],
    ['33 channels', riffWave(fmt({ channels: 33 }), data), 'unsupported 16-bit x 33'],
    ['a block align below the frame size', riffWave(fmt({ channels: 2, bits: 16, align: 3 }), data), 'bad block align 3'],
    ['a rate of 0', riffWave(fmt({ rate: 0 }), data), 'unsupported sample rate 0'],
    ['a rate of 2999', riffWave(fmt({ rate: 2999 }), data), 'unsupported sample rate 2999'],
    ['a rate of 768001', riffWave(fmt({ rate: 768001 }), data), 'unsupported sample rate 768001'],
  ];
  for (const [what, bytes, message] of cases) {
    test(what, () => assert.throws(() => parseWave(bytes), { message }));
  }

  test('the edges of the rate range decode', () => {
    assert.equal(parseWave(riffWave(fmt({ rate: 3000 }), data)).sampleRate, 3000);
    assert.equal(parseWave(riffWave(fmt({ rate: 768000 }), data)).sampleRate, 768000);
    assert.equal(parseWave(riffWave(fmt({ channels: 32 }), chunk('data', new Array(64).fill(0)))).channels, 32);
  });
});

test('any bytes give a wave or an error of the decoder, in bounded memory', () => {
  const random = makeRandom(0x57a7e);
  const messages = /^(not a RIFF WAVE file|no fmt chunk|no data chunk|unsupported format tag \d+|unsupported \d+-bit x \d+|bad block align \d+|unsupported sample rate \d+)$/;
  const seeds = [
    waveFile({ bits: 8, channels: [[1, 2, 3, 4]] }),
    waveFile({ bits: 24, channels: [[1, 2], [3, 4]], before: [chunk('LIST', [1, 2, 3])] }),
    waveFile({ tag: 65534, subFormat: 3, bits: 32, channels: [[0.5, 0.25]] }),
  ];
  let decoded = 0;
  for (let round = 0; round < 3000; round++) {
    const bytes = Uint8Array.from(random.pick(seeds));
    for (let flips = random.int(1, 6); flips > 0; flips--) bytes[random.int(0, bytes.length - 1)] = random.int(0, 255);
    const cut = random.next() < 0.3 ? bytes.slice(0, random.int(0, bytes.length)) : bytes;
    try {
      const wave = parseWave(cut);
      const samples = wave.data.reduce((sum, channel) => sum + channel.length, 0);
      assert.ok(samples <= cut.length, 'no more samples than the file has bytes');
      decoded++;
    } catch (error) {
      assert.ok(!(error instanceof RangeError), `round ${round}: ${error.stack}`);
      assert.match(error.message, messages, `round ${round}`);
    }
  }
  assert.ok(decoded > 100, `some mutated files still decode (${decoded})`);
});
