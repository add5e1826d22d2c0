// High-definition prop packs ("CPR1", at most 48 MiB, not compressed as a whole): full-colour
// sheets for the sprites of placed objects, each image with the CRC-32 of the native frames it
// was made from and one rectangle per native frame, cut when first used.
import { AtlasParts } from './atlas-parts.js';
import { blobClaims, goodRect, insideBlob, readBlobs, readContainer } from './blob-container.js';
import { PLACEHOLDER_REFUSED } from './hd-container.js';
import { MIB, failer, isKey, isObject, whole } from './pack-fields.js';

export const PROP_PACK_LIMIT = 48 * MIB;
const NAME = /^[a-z0-9_-]{1,32}$/;
const EMISSIVE = ['mask', 'glow', 'none', 'mixed'];

const fail = failer('HD prop pack: ');

/** @typedef {{ name: string, cellW: number, cellH: number, frames: number, sheetCols: number, sheetRows: number, nativeCrc: number }} PropImage */

/**
 * @param {any} entry @param {number} scale
 * @param {import('./blob-container.js').Blob[]} blobs
 * @param {(blob: number, owner: string) => boolean} claim
 * @param {Set<string>} seen
 */
function readImage(entry, scale, blobs, claim, seen) {
  const name = isObject(entry) ? entry.name : undefined;
  if (typeof name !== 'string' || !NAME.test(name) || seen.has(name)) throw fail(`bad or repeated image ${name}`);
  seen.add(name);
  const { cellW, cellH, frames, sheetCols, sheetRows, nativeCrc, rects } = entry;
  if (![cellW, cellH, frames, sheetCols, sheetRows].every((n) => whole(n, 1, 1024)) || !whole(nativeCrc, 0, 0xffffffff)) throw fail(`${name}: native fields`);
  if (!Array.isArray(rects) || rects.length !== frames) throw fail(`${name}: one rectangle per native frame`);
  if (!Number.isInteger(entry.blob) || !claim(entry.blob, name)) throw fail(`${name}: blob`);
  const atlas = blobs[entry.blob];
  if (!atlas) throw fail(`${name}: no atlas`);
  if (entry.emit !== undefined) {
    if (!Number.isInteger(entry.emit) || entry.emit === entry.blob || !claim(entry.emit, name)) throw fail(`${name}: blob`);
    const mask = blobs[entry.emit];
    if (!mask) throw fail(`${name}: no atlas`);
    if (mask.width !== atlas.width || mask.height !== atlas.height) throw fail(`${name}: mask size`);
  }
  rects.forEach((rect, n) => {
    if (!goodRect(rect, cellW * scale, cellH * scale, true)) throw fail(`${name}: frame ${n} rectangle`);
    if (!insideBlob(rect, atlas)) throw fail(`${name}: frame ${n} outside its atlas`);
  });
  return {
    image: { name, cellW, cellH, frames, sheetCols, sheetRows, nativeCrc },
    part: { blob: entry.blob, emit: entry.emit, rects, cellW: cellW * scale, cellH: cellH * scale },
  };
}

/**
 * Reads an HD prop pack; every failure begins "HD prop pack: ".
 * @param {Uint8Array} bytes
 * @param {import('./atlas-parts.js').ImageDecoder} decoder
 * @param {{ allowPlaceholder?: boolean }} [options]
 */
export function readPropPack(bytes, decoder, { allowPlaceholder = false } = {}) {
  const { index, area } = readContainer(bytes, { magic: 'CPR1', versions: [1], maxSize: PROP_PACK_LIMIT, indexMin: 2, indexMax: 2 * MIB, fail });
  if (index.version !== 1 || !Array.isArray(index.blobs) || index.blobs.length > 1024) throw fail('unsupported index');
  if (!isKey(index.key)) throw fail('bad key');
  if (!whole(index.scale, 1, 8)) throw fail('bad scale');
  if (typeof index.placeholder !== 'boolean' || typeof index.source !== 'string') throw fail('bad header fields');
  if (index.placeholder && !allowPlaceholder) throw fail(PLACEHOLDER_REFUSED);
  if (!EMISSIVE.includes(index.emissive)) throw fail('bad emissive record');
  if (!Array.isArray(index.images) || index.images.length < 1 || index.images.length > 512) throw fail('bad image list');
  const blobs = readBlobs(index.blobs, area.length, 8192, fail);
  const claim = blobClaims();
  const seen = new Set();
  /** @type {Map<string, PropImage>} */
  const images = new Map();
  /** @type {Map<string, import('./atlas-parts.js').PartSpec>} */
  const parts = new Map();
  for (const entry of index.images) {
    const read = readImage(entry, index.scale, blobs, claim, seen);
    images.set(read.image.name, read.image);
    parts.set(read.image.name, read.part);
  }
  return new PropPack(index.key, index.scale, index.placeholder, images, new AtlasParts({ area, blobs, decoder, parts, scale: index.scale }));
}

export class PropPack {
  /**
   * @param {string} key @param {number} scale @param {boolean} placeholder
   * @param {Map<string, PropImage>} images @param {AtlasParts<string>} parts
   */
  constructor(key, scale, placeholder, images, parts) {
    this.key = key;
    this.scale = scale;
    this.placeholder = placeholder;
    this.images = images;
    this.parts = parts;
  }

  /** @param {string} name */
  image(name) {
    return this.images.get(name);
  }

  /** An image's frames once cut; starts the cut otherwise. @param {string} name */
  frames(name) {
    return this.parts.frames(name);
  }

  /** @param {string[]} names */
  warm(names) {
    return Promise.all(names.map((name) => this.parts.warm(name))).then(() => undefined);
  }

  settled() {
    return this.parts.settled();
  }

  get failures() {
    return this.parts.failures;
  }
}
