// The checked download of an art pack: its manifest entry, the body read in pieces up to its
// limit, the SHA-256 compared, then the decoder.
import { goodEntry, isArtUrl, isSha256 } from './art-manifests.js';
import { isObject, whole } from './pack-fields.js';
import { joinBytes } from '../wire/join-bytes.js';

/**
 * @template T
 * @typedef {object} PackSpec
 * @property {string} label
 * @property {string} [manifestUrl] where the entry is, when `entry` is not given
 * @property {import('./art-manifests.js').PackEntry} [entry]
 * @property {number} maxBytes
 * @property {(bytes: Uint8Array) => T | Promise<T>} decode
 * @property {typeof fetch} [fetcher]
 */

/** @param {AbortSignal | undefined} signal @param {string} label */
function checkAbort(signal, label) {
  if (signal?.aborted) throw new Error(`${label} request cancelled`);
}

/**
 * @param {typeof fetch} fetcher
 * @param {string} url
 * @param {string} label
 * @param {AbortSignal} [signal]
 */
async function readManifestEntry(fetcher, url, label, signal) {
  let response;
  try {
    response = await fetcher(url, { cache: 'no-store', signal });
  } catch (error) {
    checkAbort(signal, label);
    throw new Error(`${label} unavailable (${error instanceof Error ? error.message : String(error)})`);
  }
  if (!response.ok) throw new Error(`${label} unavailable (${response.status})`);
  try {
    return await response.json();
  } catch {
    checkAbort(signal, label);
    throw new Error(`${label} manifest invalid`);
  }
}

/**
 * The body of a response in pieces, failing as soon as it passes `limit`.
 * @param {Response} response
 * @param {number} limit
 * @param {string} label
 */
export async function readCapped(response, limit, label) {
  if (!response.body) throw new Error(`${label} unavailable`);
  const reader = response.body.getReader();
  /** @type {Uint8Array[]} */
  const pieces = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel().catch(() => {});
      throw new Error(`${label} exceeds size limit`);
    }
    pieces.push(value);
  }
  return joinBytes(pieces);
}

/** @param {Uint8Array} bytes */
async function sha256Hex(bytes) {
  const digest = new Uint8Array(await globalThis.crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
}

/**
 * @template T
 * @param {PackSpec<T>} spec
 * @param {AbortSignal} [signal]
 * @returns {Promise<T>}
 */
export async function fetchPack(spec, signal) {
  const { label, maxBytes, decode, fetcher = globalThis.fetch.bind(globalThis) } = spec;
  checkAbort(signal, label);
  const entry = spec.entry ?? await readManifestEntry(fetcher, /** @type {string} */ (spec.manifestUrl), label, signal);
  if (!isObject(entry) || !isArtUrl(entry.url) || !isSha256(entry.sha256)) throw new Error(`${label} manifest invalid`);
  if (!whole(entry.bytes, 1, maxBytes) || !goodEntry(entry, maxBytes)) throw new Error(`${label} exceeds size limit`);
  let bytes;
  try {
    const response = await fetcher(entry.url, { signal });
    if (!response.ok) throw new Error(`${label} unavailable (${response.status})`);
    bytes = await readCapped(response, maxBytes, label);
  } catch (error) {
    checkAbort(signal, label);
    if (error instanceof Error && error.message.startsWith(label)) throw error;
    throw new Error(`${label} unavailable`);
  }
  checkAbort(signal, label);
  if (globalThis.crypto?.subtle && (await sha256Hex(bytes)) !== entry.sha256) throw new Error(`${label} checksum mismatch`);
  checkAbort(signal, label);
  return decode(bytes);
}
