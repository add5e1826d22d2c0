// The container of the full-colour packs ("CCR1", "CVFX", "CVK1", "CPR1"), little-endian:
// magic (4), version (2), 0 (2), index length L (4), L bytes of UTF-8 JSON, then the blob
// area with the atlas images that the index's `blobs` place by offset and length.
import { hasMagic, isObject, jsonOf, u16, u32, whole } from './pack-fields.js';

/**
 * @typedef {{ offset: number, length: number, codec: 'webp' | 'png', width: number, height: number }} Blob
 * @typedef {(rule: string) => Error} Fail
 */

/**
 * @param {Uint8Array} bytes
 * @param {{ magic: string, versions: number[], maxSize: number, indexMin: number, indexMax: number, fail: Fail }} form
 * @returns {{ version: number, index: Record<string, any>, area: Uint8Array }}
 */
export function readContainer(bytes, { magic, versions, maxSize, indexMin, indexMax, fail }) {
  if (bytes.length < 12 || bytes.length > maxSize) throw fail('invalid size');
  if (!hasMagic(bytes, magic)) throw fail('bad magic');
  const version = u16(bytes, 4);
  if (!versions.includes(version) || u16(bytes, 6) !== 0) throw fail('unsupported version');
  const length = u32(bytes, 8);
  if (length < indexMin || length > indexMax || 12 + length > bytes.length) throw fail('truncated index');
  const index = jsonOf(bytes.subarray(12, 12 + length));
  if (index === undefined) throw fail('unreadable index');
  if (!isObject(index) || index.format !== magic) throw fail('unsupported index');
  return { version, index, area: bytes.subarray(12 + length) };
}

/**
 * The blob table: each blob inside the area, of a known codec and a size up to `maxSide`.
 * @param {unknown} list
 * @param {number} areaLength
 * @param {number} maxSide
 * @param {Fail} fail
 * @returns {Blob[]}
 */
export function readBlobs(list, areaLength, maxSide, fail) {
  return /** @type {any[]} */ (list).map((blob, n) => {
    if (!isObject(blob) || !whole(blob.offset, 0, areaLength) || !whole(blob.length, 1, areaLength) || blob.offset + blob.length > areaLength) throw fail(`blob ${n} out of range`);
    if (blob.codec !== 'webp' && blob.codec !== 'png') throw fail(`blob ${n} codec`);
    if (!whole(blob.width, 1, maxSide) || !whole(blob.height, 1, maxSide)) throw fail(`blob ${n} size`);
    return { offset: blob.offset, length: blob.length, codec: blob.codec, width: blob.width, height: blob.height };
  });
}

/**
 * A rectangle {x, y, w, h, ox, oy} with whole numbers, w and h up to the cell, placed in it.
 * @param {any} rect
 * @param {number} cellW
 * @param {number} cellH
 * @param {boolean} emptyAllowed
 */
export function goodRect(rect, cellW, cellH, emptyAllowed) {
  if (!isObject(rect)) return false;
  const { x, y, w, h, ox, oy } = rect;
  const low = emptyAllowed ? 0 : 1;
  return whole(x, 0, 1 << 20) && whole(y, 0, 1 << 20) && whole(w, low, cellW) && whole(h, low, cellH)
    && whole(ox, 0, cellW) && whole(oy, 0, cellH) && ox + w <= cellW && oy + h <= cellH;
}

/** @param {{ x: number, y: number, w: number, h: number }} rect @param {Blob} blob */
export const insideBlob = (rect, blob) => rect.x + rect.w <= blob.width && rect.y + rect.h <= blob.height;

/**
 * Claims blobs for owners, failing when one blob would serve two.
 * @returns {(blob: number, owner: string) => boolean} false when another owner has it
 */
export function blobClaims() {
  /** @type {Map<number, string>} */
  const owners = new Map();
  return (blob, owner) => {
    const had = owners.get(blob);
    if (had !== undefined && had !== owner) return false;
    owners.set(blob, owner);
    return true;
  };
}
