// Gzip inflation through the platform's decompression stream, fed a few kilobytes at a time
// and stopped as soon as the output passes its limit, so a small bomb never inflates whole.

import { joinBytes } from '../wire/join-bytes.js';

const FEED = 16384;

export class InflatedTooLarge extends Error {}

/**
 * @param {Uint8Array} bytes gzip data
 * @param {number} limit most bytes the output may have
 * @returns {Promise<Uint8Array>}
 * @throws {InflatedTooLarge} past the limit; another Error for damaged data
 */
export async function gunzipCapped(bytes, limit) {
  let at = 0;
  const source = new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) {
        controller.close();
        return;
      }
      const end = Math.min(bytes.length, at + FEED);
      controller.enqueue(bytes.slice(at, end));
      at = end;
    },
  }, { highWaterMark: 0 });
  const reader = source.pipeThrough(new DecompressionStream('gzip')).getReader();
  /** @type {Uint8Array[]} */
  const pieces = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        reader.cancel().catch(() => {});
        throw new InflatedTooLarge('decompressed size limit');
      }
      pieces.push(value);
    }
  } catch (error) {
    if (error instanceof InflatedTooLarge) throw error;
    throw new Error('damaged gzip data');
  }
  return joinBytes(pieces);
}

/**
 * A gzip pack inflated within its limits, failing with the reader's rule texts.
 * @param {Uint8Array} gz
 * @param {number} compressedLimit
 * @param {number} inflatedLimit
 * @param {(rule: string) => Error} fail
 */
export async function inflatePack(gz, compressedLimit, inflatedLimit, fail) {
  if (gz.length === 0 || gz.length > compressedLimit) throw fail('invalid compressed size');
  try {
    return await gunzipCapped(gz, inflatedLimit);
  } catch (error) {
    throw fail(error instanceof InflatedTooLarge ? 'decompressed size limit' : /** @type {Error} */ (error).message);
  }
}
