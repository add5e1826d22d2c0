// High-definition texture packs ("CTX1", gzip): larger palette textures made from the
// arena's own, each with the size, colour table and CRC-32 (over its indices column after
// column) of the native texture it was made from, and its levels: level 0 the smallest power
// of two at or above native size × scale (at most 4096), each next one half, palette indices
// column after column.
import { PLACEHOLDER_REFUSED, readHdContainer } from './hd-container.js';
import { MIB, failer, isKey, isObject, powerOfTwo, whole } from './pack-fields.js';

export const TEXTURE_PACK_LIMIT = 64 * MIB;
export const TEXTURE_INFLATED_LIMIT = 160 * MIB;
const NAME = /^[a-z0-9_-]{1,32}$/;

const fail = failer('HD texture pack: ');

/**
 * @typedef {{ w: number, h: number, offset: number }} Level
 * @typedef {{ name: string, nativeW: number, nativeH: number, nativeCrc: number, colorTable: number, keyed: boolean, levels: Level[] }} HdTexture
 */

/** The smallest power of two at or above n, at most 4096. @param {number} n */
const levelZero = (n) => Math.min(4096, 2 ** Math.ceil(Math.log2(n)));

/** @param {any} entry @param {number} scale @param {number} dataLength @param {Set<string>} seen @returns {HdTexture} */
function readTexture(entry, scale, dataLength, seen) {
  const name = isObject(entry) ? entry.name : undefined;
  if (typeof name !== 'string' || !NAME.test(name) || seen.has(`${name}/${entry.colorTable}`)) throw fail(`bad or repeated name ${name}`);
  seen.add(`${name}/${entry.colorTable}`);
  const { nativeW, nativeH, nativeCrc, colorTable, keyed, levels } = entry;
  if (!whole(nativeW, 1, 1024) || !whole(nativeH, 1, 1024) || !whole(nativeCrc, 0, 0xffffffff) || !whole(colorTable, 0, 65535) || typeof keyed !== 'boolean') {
    throw fail(`${name}: bad native fields`);
  }
  if (!Array.isArray(levels) || levels.length < 1 || levels.length > 13 || !levels.every((level) => isObject(level) && whole(level.w, 1, 4096) && whole(level.h, 1, 4096) && whole(level.offset, 0, 0xffffffff))) {
    throw fail(`${name}: bad levels`);
  }
  const [{ w: w0, h: h0 }] = levels;
  if (!powerOfTwo(w0) || !powerOfTwo(h0)) throw fail(`${name}: size must be a power of two`);
  if (w0 !== levelZero(nativeW * scale) || h0 !== levelZero(nativeH * scale)) throw fail(`${name}: ${w0}x${h0} is not ${scale}x ${nativeW}x${nativeH}`);
  levels.forEach((level, r) => {
    if (level.w !== Math.max(1, w0 >> r) || level.h !== Math.max(1, h0 >> r)) throw fail(`${name}: level ${r} size`);
    if (level.offset + level.w * level.h > dataLength) throw fail(`${name}: level ${r} outside the data`);
  });
  return { name, nativeW, nativeH, nativeCrc, colorTable, keyed, levels: levels.map(({ w, h, offset }) => ({ w, h, offset })) };
}

/**
 * Reads an HD texture pack; every failure begins "HD texture pack: ".
 * @param {Uint8Array} gz
 * @param {{ allowPlaceholder?: boolean }} [options]
 */
export async function readTexturePack(gz, { allowPlaceholder = false } = {}) {
  const { index, data } = await readHdContainer(gz, { magic: 'CTX1', compressedLimit: TEXTURE_PACK_LIMIT, inflatedLimit: TEXTURE_INFLATED_LIMIT, indexMax: 4 * MIB, fail });
  if (!isObject(index) || index.format !== 'CTX1' || index.version !== 1) throw fail('not an CTX1 index');
  if (!isKey(index.key)) throw fail('bad key');
  if (!whole(index.scale, 2, 8) || !powerOfTwo(index.scale)) throw fail('bad scale');
  if (index.kind !== 'indexed') throw fail(`kind ${index.kind} not supported`);
  if (typeof index.placeholder !== 'boolean' || typeof index.source !== 'string') throw fail('bad header fields');
  if (index.placeholder && !allowPlaceholder) throw fail(PLACEHOLDER_REFUSED);
  if (!Array.isArray(index.textures) || index.textures.length < 1 || index.textures.length > 1024) throw fail('bad texture list');
  const seen = new Set();
  const textures = index.textures.map((entry) => readTexture(entry, index.scale, data.length, seen));
  return new TexturePack(index.key, index.scale, index.placeholder, index.source, textures, data);
}

export class TexturePack {
  /**
   * @param {string} key @param {number} scale @param {boolean} placeholder @param {string} source
   * @param {HdTexture[]} textures @param {Uint8Array} data
   */
  constructor(key, scale, placeholder, source, textures, data) {
    this.key = key;
    this.scale = scale;
    this.placeholder = placeholder;
    this.source = source;
    this.textures = textures;
    this.data = data;
  }

  /** The texture of a name with the colour table, else the first of that name. @param {string} name @param {number} colorTable */
  entry(name, colorTable) {
    return this.textures.find((texture) => texture.name === name && texture.colorTable === colorTable) ?? this.textures.find((texture) => texture.name === name);
  }

  /** A level's indices, column after column. @param {HdTexture} entry @param {number} n */
  level(entry, n) {
    const level = entry.levels[n];
    return level ? { w: level.w, h: level.h, indices: this.data.subarray(level.offset, level.offset + level.w * level.h) } : undefined;
  }

  get bytes() {
    return this.data.length;
  }
}
