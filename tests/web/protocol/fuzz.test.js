import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ProtocolError,
  ServerFrameParser,
  clientMessageTable,
  decodeClientMessage,
  decodeServerMessage,
  encodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
  serverMessageTable,
} from '../../../web/protocol/index.js';
import { makeRandom } from './prng.js';
import { sampleMessage } from './sample-message.js';

const LONGEST_SERVER_FRAME = 65535 + 5;

/** Runs `step`; a failure other than a ProtocolError fails the test. */
function answers(step, context) {
  try {
    return { value: step() };
  } catch (error) {
    if (!(error instanceof ProtocolError)) {
      assert.fail(`${context}: ${error?.stack ?? error}`);
    }
    return { error };
  }
}

/** @param {ReturnType<typeof makeRandom>} random @param {Uint8Array} bytes */
function mutate(random, bytes) {
  const copy = bytes.slice();
  switch (random.int(0, 3)) {
    case 0:
      return copy.subarray(0, random.int(0, copy.length));
    case 1: {
      const longer = new Uint8Array(copy.length + random.int(1, 64));
      longer.set(copy);
      longer.set(random.bytes(longer.length - copy.length), copy.length);
      return longer;
    }
    case 2:
      for (let flips = random.int(1, 6); flips > 0 && copy.length > 0; flips--) {
        copy[random.int(0, copy.length - 1)] = random.int(0, 255);
      }
      return copy;
    default:
      return random.bytes(random.int(0, 300));
  }
}

/** A stream of valid server frames, some of them damaged. */
function serverStream(random) {
  const parts = [];
  for (let count = random.int(1, 40); count > 0; count--) {
    const spec = random.pick(serverMessageTable);
    const frame = encodeServerFrame(encodeServerMessage(sampleMessage(spec, random)));
    parts.push(random.next() < 0.1 ? mutate(random, frame) : frame);
  }
  if (random.next() < 0.2) parts.push(random.bytes(random.int(1, 2000)));
  return Buffer.concat(parts);
}

describe('fuzz', () => {
  test('the server frame parser answers frames or a ProtocolError and buffers at most one frame', () => {
    const random = makeRandom(20240611);
    for (let round = 0; round < 400; round++) {
      const stream = serverStream(random);
      const parser = new ServerFrameParser();
      let failed = false;
      let pushed = 0;
      for (let at = 0; at < stream.length; ) {
        const size = random.int(1, random.next() < 0.5 ? 16 : 4096);
        const chunk = stream.subarray(at, at + size);
        at += chunk.length;
        pushed += chunk.length;
        const { value, error } = answers(() => parser.push(chunk), `round ${round}`);
        if (failed) assert.ok(error, 'a failed parser keeps failing');
        if (error) {
          failed = true;
          continue;
        }
        for (const frame of value) {
          assert.ok(frame.payload instanceof Uint8Array);
          answers(() => decodeServerMessage(frame), `round ${round}, code ${frame.code}`);
        }
        assert.ok(parser.buffered < LONGEST_SERVER_FRAME && parser.buffered <= pushed);
      }
    }
  });

  test('decoding mutated and random frames gives a message or a ProtocolError', () => {
    const random = makeRandom(7);
    const directions = [
      { table: serverMessageTable, encode: (m) => encodeServerMessage(m).payload, decode: decodeServerMessage },
      { table: clientMessageTable, encode: (m) => encodeClientMessage(m).payload, decode: decodeClientMessage },
    ];
    for (const { table, encode, decode } of directions) {
      for (let round = 0; round < 20; round++) {
        for (const spec of table) {
          const payload = mutate(random, encode(sampleMessage(spec, random)));
          const code = random.next() < 0.9 ? spec.code : random.int(0, 255);
          const { value } = answers(() => decode({ head: random.int(0, 255), code, payload }), spec.type);
          if (value) assert.equal(typeof value.type, 'string');
        }
      }
    }
  });

  test('encoding messages with values of any kind gives a payload or a ProtocolError', () => {
    const random = makeRandom(99);
    const oddValues = [undefined, null, 0, -1, 1.5, NaN, Infinity, 2 ** 40, '', 'text', 'é'.repeat(300), true, [], [{}], {}, Uint8Array.of(1, 2), () => 0];
    for (let round = 0; round < 10; round++) {
      for (const spec of clientMessageTable) {
        const message = { type: spec.type };
        for (const field of spec.fields) {
          if (field.name) message[field.name] = random.pick(oddValues);
        }
        answers(() => encodeClientMessage(message), spec.type);
      }
    }
  });
});
