// High-definition sky packs ("CVY1", gzip): a larger picture of the arena's sky, made from
// its own Backgrnd.pcx (native size and CRC-32 of its colours as bytes R, G, B, A), as
// palette indices with a palette, or as RGBA, row after row.
import { crc32 } from '../gamefiles/index.js';
import { PLACEHOLDER_REFUSED, readHdContainer } from './hd-container.js';
import { MIB, failer, isKey, isObject, powerOfTwo, whole } from './pack-fields.js';

export const SKY_PACK_LIMIT = 24 * MIB;
export const SKY_INFLATED_LIMIT = 72 * MIB;

const fail = failer('HD sky pack: ');

/**
 * @typedef {{ key: string, scale: number, kind: 'indexed' | 'rgba', placeholder: boolean, source: string, nativeW: number, nativeH: number,
 *   nativeCrc: number, width: number, height: number, palette?: number[], data: Uint8Array }} SkyPack
 * @typedef {{ width: number, height: number, abgr: Uint32Array, horizonRow: number, pixelsPerRadian: number }} Sky
 */

/**
 * Checks a sky index against its pixel data; every failure begins "HD sky pack: ".
 * @param {unknown} index
 * @param {Uint8Array} data
 * @param {boolean} allowPlaceholder
 * @returns {SkyPack}
 */
export function checkSkyIndex(index, data, allowPlaceholder) {
  if (!isObject(index) || index.format !== 'CVY1' || index.version !== 1) throw fail('not an CVY1 index');
  if (!isKey(index.key)) throw fail('bad key');
  if (!whole(index.scale, 2, 8) || !powerOfTwo(index.scale)) throw fail('bad scale');
  if (index.kind !== 'indexed' && index.kind !== 'rgba') throw fail(`kind ${index.kind} not supported`);
  if (typeof index.placeholder !== 'boolean' || typeof index.source !== 'string') throw fail('bad header fields');
  if (index.placeholder && !allowPlaceholder) throw fail(PLACEHOLDER_REFUSED);
  const { key, scale, kind, placeholder, source, nativeW, nativeH, nativeCrc, width, height, palette } = index;
  if (!whole(nativeW, 1, 2048) || !whole(nativeH, 1, 2048) || !whole(nativeCrc, 0, 0xffffffff)) throw fail('bad native fields');
  if (width !== nativeW * scale || height !== nativeH * scale) throw fail(`${width}x${height} is not ${scale}x ${nativeW}x${nativeH}`);
  if (kind === 'indexed' && (!Array.isArray(palette) || palette.length !== 768 || !palette.every((c) => whole(c, 0, 255)))) throw fail('bad palette');
  if (data.length !== width * height * (kind === 'indexed' ? 1 : 4)) throw fail('pixel data size');
  return { key, scale, kind, placeholder, source, nativeW, nativeH, nativeCrc, width, height, ...(kind === 'indexed' ? { palette } : {}), data };
}

/**
 * @param {Uint8Array} gz
 * @param {{ allowPlaceholder?: boolean }} [options]
 */
export async function readSkyPack(gz, { allowPlaceholder = false } = {}) {
  const { index, data } = await readHdContainer(gz, { magic: 'CVY1', compressedLimit: SKY_PACK_LIMIT, inflatedLimit: SKY_INFLATED_LIMIT, indexMax: 64 * 1024, fail });
  return checkSkyIndex(index, data, allowPlaceholder);
}

/** The CRC-32 of a sky's colours, each taken as the bytes R, G, B, A. @param {Uint32Array} abgr */
export function skyCrc(abgr) {
  const bytes = new Uint8Array(abgr.length * 4);
  for (let i = 0; i < abgr.length; i++) {
    const c = abgr[i];
    bytes[i * 4] = c & 255;
    bytes[i * 4 + 1] = (c >>> 8) & 255;
    bytes[i * 4 + 2] = (c >>> 16) & 255;
    bytes[i * 4 + 3] = c >>> 24;
  }
  return crc32(bytes);
}

/**
 * The pack's sky in place of the arena's, when it was made from that sky.
 * @param {SkyPack} pack
 * @param {Sky} sky
 * @returns {{ sky: Sky & { scale: number, indices?: Uint8Array } } | { why: string }}
 */
export function fitSky(pack, sky) {
  if (pack.nativeW !== sky.width || pack.nativeH !== sky.height) return { why: `native size ${sky.width}x${sky.height}, the pack's ${pack.nativeW}x${pack.nativeH}` };
  if (pack.nativeCrc !== skyCrc(sky.abgr)) return { why: 'native sky differs (another Backgrnd.pcx)' };
  const count = pack.width * pack.height;
  const abgr = new Uint32Array(count);
  const fitted = { width: pack.width, height: pack.height, abgr, horizonRow: sky.horizonRow * pack.scale, pixelsPerRadian: sky.pixelsPerRadian * pack.scale, scale: pack.scale };
  if (pack.kind === 'indexed') {
    const palette = /** @type {number[]} */ (pack.palette);
    const colours = new Uint32Array(256);
    for (let i = 0; i < 256; i++) colours[i] = (palette[i * 3] | (palette[i * 3 + 1] << 8) | (palette[i * 3 + 2] << 16) | 0xff000000) >>> 0;
    for (let i = 0; i < count; i++) abgr[i] = colours[pack.data[i]];
    return { sky: { ...fitted, indices: pack.data } };
  }
  for (let i = 0; i < count; i++) {
    const at = i * 4;
    abgr[i] = (pack.data[at] | (pack.data[at + 1] << 8) | (pack.data[at + 2] << 16) | 0xff000000) >>> 0;
  }
  return { sky: fitted };
}
