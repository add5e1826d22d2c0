// Bounded fuzzing of game-file decoders: seeded changes to good files (cut, lengthened,
// bytes flipped, numbers made huge, all random); each decoder must answer with a result or a
// plain Error of its own, never a RangeError or TypeError, and never hang.
import assert from 'node:assert/strict';
import { makeRandom } from '../wire/prng.js';

/** @param {ReturnType<typeof makeRandom>} random @param {Uint8Array} bytes */
export function mutate(random, bytes) {
  const copy = bytes.slice();
  switch (random.int(0, 4)) {
    case 0:
      return copy.subarray(0, random.int(0, copy.length));
    case 1: {
      const longer = new Uint8Array(copy.length + random.int(1, 300));
      longer.set(copy);
      longer.set(random.bytes(longer.length - copy.length), copy.length);
      return longer;
    }
    case 2:
      for (let n = random.int(1, 8); n > 0 && copy.length; n--) copy[random.int(0, copy.length - 1)] ^= 1 << random.int(0, 7);
      return copy;
    case 3:
      for (let n = random.int(1, 3); n > 0 && copy.length >= 4; n--) copy.set(random.pick([[255, 255, 255, 255], [255, 255, 255, 127], [0, 0, 0, 128], [0, 0, 1, 0]]), random.int(0, copy.length - 4));
      return copy;
    default:
      return random.bytes(random.int(0, 2 * copy.length + 16));
  }
}

/**
 * @param {string} name
 * @param {(bytes: Uint8Array) => unknown} decode
 * @param {Uint8Array[]} samples good files
 * @param {RegExp} messages what the decoder's own failures look like
 * @param {{ runs?: number, seed?: number }} [options]
 */
export function fuzz(name, decode, samples, messages, { runs = 400, seed = 1996 } = {}) {
  const random = makeRandom(seed);
  let failures = 0;
  for (let run = 0; run < runs; run++) {
    const bytes = mutate(random, random.pick(samples));
    try {
      decode(bytes);
    } catch (error) {
      failures += 1;
      if (error?.constructor !== Error || !messages.test(error.message)) {
        assert.fail(`${name}, run ${run} (${bytes.length} bytes): ${error?.stack ?? error}`);
      }
    }
  }
  return failures;
}
