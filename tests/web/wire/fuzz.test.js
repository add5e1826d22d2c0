import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ClientFrameParser,
  ProtocolError,
  ServerFrameParser,
  clientMessageTable,
  decodeClientMessage,
  decodeServerMessage,
  encodeClientFrame,
  encodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
  serverMessageTable,
} from '../../../web/wire/index.js';
import { makeRandom } from './prng.js';
import { sampleMessage } from './sample-message.js';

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

const wires = [
  {
    name: 'server',
    Parser: ServerFrameParser,
    longest: 65535 + 5,
    table: serverMessageTable,
    payload: (message) => encodeServerMessage(message).payload,
    frame: (message) => encodeServerFrame(encodeServerMessage(message)),
    decode: decodeServerMessage,
  },
  {
    name: 'client',
    Parser: ClientFrameParser,
    longest: 65535 + 14,
    table: clientMessageTable,
    payload: (message) => encodeClientMessage(message).payload,
    frame: (message, random) => {
      const { code, payload } = encodeClientMessage(message);
      return encodeClientFrame(random.int(0, 9999), code, payload);
    },
    decode: decodeClientMessage,
  },
];

/** A stream of valid frames, some of them damaged, perhaps with noise at the end. */
function stream(wire, random) {
  const parts = [];
  for (let count = random.int(1, 40); count > 0; count--) {
    const frame = wire.frame(sampleMessage(random.pick(wire.table), random), random);
    parts.push(random.next() < 0.1 ? mutate(random, frame) : frame);
  }
  if (random.next() < 0.2) parts.push(random.bytes(random.int(1, 2000)));
  return Buffer.concat(parts);
}

describe('fuzz', () => {
  for (const wire of wires) {
    test(`the ${wire.name} frame parser answers frames or a ProtocolError and buffers at most one frame`, () => {
      const random = makeRandom(20240611);
      for (let round = 0; round < 300; round++) {
        const bytes = stream(wire, random);
        const parser = new wire.Parser();
        let failed = false;
        for (let at = 0; at < bytes.length; ) {
          const chunk = bytes.subarray(at, at + random.int(1, random.next() < 0.5 ? 16 : 4096));
          at += chunk.length;
          const { value, error } = answers(() => parser.push(chunk), `round ${round}`);
          if (failed) assert.ok(error, 'a failed parser keeps failing');
          if (error) {
            failed = true;
            continue;
          }
          for (const frame of value) {
            assert.ok(frame.payload instanceof Uint8Array);
            answers(() => wire.decode(frame), `round ${round}, code ${frame.code}`);
          }
          assert.ok(parser.buffered < wire.longest);
        }
      }
    });
  }

  test('decoding mutated and random frames gives a message or a ProtocolError', () => {
    const random = makeRandom(7);
    for (const { table, payload: encode, decode } of wires) {
      for (let round = 0; round < 20; round++) {
        for (const entry of table) {
          const payload = mutate(random, encode(sampleMessage(entry, random)));
          const code = random.next() < 0.9 ? entry.code : random.int(0, 255);
          const { value } = answers(() => decode({ head: random.int(0, 255), code, payload }), entry.type);
          if (value) assert.equal(typeof value.type, 'string');
        }
      }
    }
  });

  test('encoding messages with values of any kind gives a payload or a ProtocolError', () => {
    const random = makeRandom(99);
    const oddValues = [undefined, null, 0, -1, 1.5, NaN, Infinity, 2 ** 40, '', 'text', 'é'.repeat(300), true, [], [{}], {}, Uint8Array.of(1, 2), () => 0];
    for (let round = 0; round < 10; round++) {
      for (const entry of clientMessageTable) {
        const message = { type: entry.type };
        for (const field of entry.fields) {
          if (field.name) message[field.name] = random.pick(oddValues);
        }
        answers(() => encodeClientMessage(message), entry.type);
      }
    }
  });
});
