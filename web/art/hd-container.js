// The gzip packs of high-definition arena art ("CTX1" textures, "CVY1" skies). Inflated,
// little-endian: magic (4), version 1 (2), 2 bytes not checked, index length (4), data offset
// (4; at least 16 + the index length, a multiple of 4), the UTF-8 JSON index, the data from
// the data offset to the end.
import { inflatePack } from './capped-gunzip.js';
import { hasMagic, jsonOf, u16, u32 } from './pack-fields.js';

/**
 * @param {Uint8Array} gz
 * @param {{ magic: string, compressedLimit: number, inflatedLimit: number, indexMax: number, fail: (rule: string) => Error }} form
 * @returns {Promise<{ index: unknown, data: Uint8Array }>}
 */
export async function readHdContainer(gz, { magic, compressedLimit, inflatedLimit, indexMax, fail }) {
  const bytes = await inflatePack(gz, compressedLimit, inflatedLimit, fail);
  if (bytes.length < 16) throw fail('too short');
  if (!hasMagic(bytes, magic)) throw fail('bad magic');
  if (u16(bytes, 4) !== 1) throw fail('unknown version');
  const length = u32(bytes, 8);
  if (length < 1 || length > indexMax || 16 + length > bytes.length) throw fail('bad index length');
  const dataOffset = u32(bytes, 12);
  if (dataOffset < 16 + length || dataOffset % 4 !== 0 || dataOffset > bytes.length) throw fail('bad data offset');
  const index = jsonOf(bytes.subarray(16, 16 + length));
  if (index === undefined) throw fail('index is not JSON');
  return { index, data: bytes.subarray(dataOffset) };
}

/** The placeholder refusal all three HD packs share. */
export const PLACEHOLDER_REFUSED = 'a placeholder pack (never shipped) - refused';
