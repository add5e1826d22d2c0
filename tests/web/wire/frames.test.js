import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ClientFrameParser,
  ProtocolError,
  ServerFrameParser,
  encodeClientFrame,
  encodeClientMessage,
  encodeServerFrame,
} from '../../../web/wire/index.js';

const hex = (bytes) => Buffer.from(bytes).toString('hex');
const fromHex = (text) => new Uint8Array(Buffer.from(text.replace(/\s+/g, ''), 'hex'));

/** A server frame: length, marker 0, head, code, payload, two trailer bytes. */
function serverFrame(head, code, payload = []) {
  return encodeServerFrame({ head, code, payload: Uint8Array.from(payload) });
}

function concat(...parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

describe('client frames', () => {
  test('the heartbeat and exitWorld frames come out byte for byte', () => {
    const heartbeat = encodeClientMessage({ type: 'heartbeat', time: 1000 });
    assert.equal(
      hex(encodeClientFrame(0, heartbeat.code, heartbeat.payload)),
      '1b1b0004000000000000000b000003e8cdbb',
    );
    const exit = encodeClientMessage({ type: 'exitWorld' });
    assert.equal(hex(encodeClientFrame(1, exit.code, exit.payload)), '1b1b000000010000000000040875');
  });

  test('a payload of 65,521 bytes fits and one more byte fails', () => {
    assert.equal(encodeClientFrame(0, 7, new Uint8Array(65521)).length, 65535);
    assert.throws(() => encodeClientFrame(0, 7, new Uint8Array(65522)), {
      name: 'ProtocolError',
      message: 'payload too long: 65522',
    });
  });

  test('a server reads back sequence, code and payload and checks the checksum', () => {
    const frames = [encodeClientFrame(9999, 11, Uint8Array.of(0, 0, 3, 232)), encodeClientFrame(0, 4, new Uint8Array(0))];
    const parsed = new ClientFrameParser().push(concat(...frames));
    assert.deepEqual(parsed, [
      { sequence: 9999, code: 11, payload: Uint8Array.of(0, 0, 3, 232) },
      { sequence: 0, code: 4, payload: new Uint8Array(0) },
    ]);
    const broken = frames[0].slice();
    broken[13] ^= 1;
    assert.throws(() => new ClientFrameParser().push(broken), { message: 'bad client frame checksum at 0' });
    assert.throws(() => new ClientFrameParser().push(fromHex('1b1c0000')), { message: 'bad client frame start at 0' });
  });
});

describe('server frame parser', () => {
  const cases = [
    {
      name: 'several frames in one message come out in order',
      chunks: [concat(serverFrame(7, 4, [0, 7]), serverFrame(0, 129, [0, 0, 3, 232]), serverFrame(0, 221))],
      frames: [
        { head: 7, code: 4, payload: [0, 7] },
        { head: 0, code: 129, payload: [0, 0, 3, 232] },
        { head: 0, code: 221, payload: [] },
      ],
    },
    {
      name: 'a frame split across two messages comes out with the second',
      chunks: [fromHex('0006 00 05 81 0000'), fromHex('03e8 ffff 0004')],
      frames: [{ head: 5, code: 129, payload: [0, 0, 3, 232] }],
      buffered: 2,
    },
    {
      name: 'a header split byte by byte is kept until complete',
      chunks: [fromHex('00'), fromHex('02'), fromHex('00'), fromHex('09dd'), fromHex('0000')],
      frames: [{ head: 9, code: 221, payload: [] }],
    },
    {
      name: 'L = 2 is an empty payload and the trailer is not checked',
      chunks: [fromHex('0002 00 00 dd abcd')],
      frames: [{ head: 0, code: 221, payload: [] }],
    },
    {
      name: 'a length claiming more than arrives waits without emitting',
      chunks: [fromHex('ffff 00 01 02 0304')],
      frames: [],
      buffered: 7,
    },
    {
      name: 'a marker other than 0 fails with the offset in the buffer',
      chunks: [concat(serverFrame(0, 221, [1]), fromHex('0002 01 00dd 0000'))],
      error: 'bad server frame marker at 8',
    },
    {
      name: 'a marker error counts the bytes kept from before',
      chunks: [fromHex('0002 00 00dd 00'), fromHex('00 0002 05')],
      error: 'bad server frame marker at 7',
    },
    { name: 'L below 2 fails', chunks: [fromHex('0001 00 00 0000')], error: 'server frame too short: 1' },
    { name: 'data that is not bytes fails', chunks: ['0002000000'], error: 'expected bytes, got string' },
  ];

  for (const { name, chunks, frames, buffered = 0, error } of cases) {
    test(name, () => {
      const parser = new ServerFrameParser();
      const run = () => chunks.flatMap((chunk) => parser.push(chunk));
      if (error) {
        assert.throws(run, (thrown) => thrown instanceof ProtocolError && thrown.message === error);
        return;
      }
      const got = run().map((frame) => ({ ...frame, payload: [...frame.payload] }));
      assert.deepEqual(got, frames);
      assert.equal(parser.buffered, buffered);
    });
  }

  test('after a framing error every later push fails the same way', () => {
    const parser = new ServerFrameParser();
    assert.throws(() => parser.push(fromHex('0002 07 00dd 0000')), { message: 'bad server frame marker at 0' });
    assert.equal(parser.buffered, 0);
    assert.throws(() => parser.push(serverFrame(0, 221)), { message: 'bad server frame marker at 0' });
  });

  test('a 65,540-byte frame fed one byte at a time comes out once, whole', () => {
    const payload = Uint8Array.from({ length: 65533 }, (_, i) => i & 255);
    const frame = serverFrame(3, 200, payload);
    assert.equal(frame.length, 65540);
    const parser = new ServerFrameParser();
    const frames = [];
    for (let i = 0; i < frame.length; i++) {
      frames.push(...parser.push(frame.subarray(i, i + 1)));
      assert.ok(parser.buffered < frame.length);
    }
    assert.equal(frames.length, 1);
    assert.deepEqual(frames[0].payload, payload);
    assert.equal(parser.buffered, 0);
    assert.throws(() => encodeServerFrame({ head: 0, code: 1, payload: new Uint8Array(65534) }), {
      message: 'payload too long: 65534',
    });
  });

  test('thousands of frames in one message, then a partial one, buffer only the partial one', () => {
    const count = 5000;
    const parts = Array.from({ length: count }, (_, i) => serverFrame(i & 255, 1, new Uint8Array(12).fill(i & 255)));
    const partial = serverFrame(1, 2, new Uint8Array(40)).subarray(0, 20);
    const parser = new ServerFrameParser();
    const frames = parser.push(concat(...parts, partial).buffer);
    assert.equal(frames.length, count);
    assert.deepEqual(frames[count - 1], { head: (count - 1) & 255, code: 1, payload: new Uint8Array(12).fill((count - 1) & 255) });
    assert.equal(parser.buffered, 20);
  });
});
