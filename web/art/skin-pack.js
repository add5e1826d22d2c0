// Spell-skin packs ("CVK1", at most 4 MiB): how a player's flying spells look. Its parts
// ("flight" and "impact", in version 2 also "particles" and "sparks") are frame rectangles
// of atlases, cut when first needed, one part at a time across the page.
import { AtlasParts, toBrowser } from './atlas-parts.js';
import { blobClaims, goodRect, insideBlob, readBlobs, readContainer } from './blob-container.js';
import { MIB, failer, isKey, isObject, powerOfTwo, whole } from './pack-fields.js';

export const SKIN_PACK_LIMIT = 4 * MIB;
export const SKIN_PARTS = Object.freeze(['flight', 'impact', 'particles', 'sparks']);
const REQUIRED = ['flight', 'impact'];

const fail = failer('spell skin pack: ');

/** @param {unknown} value */
const goodIntensity = (value) => value === undefined || (typeof value === 'number' && value >= 0.1 && value <= 4);

/**
 * @param {string} name
 * @param {any} part
 * @param {{ version: number, frameW: number, frameH: number, scale: number, intensity: number }} pack
 * @param {import('./blob-container.js').Blob[]} blobs
 * @param {(blob: number, owner: string) => boolean} claim
 */
function readPart(name, part, pack, blobs, claim) {
  if (pack.version === 1 && !REQUIRED.includes(name)) throw fail(`${name}: a version 2 part`);
  if (!isObject(part) || !Array.isArray(part.frames) || part.frames.length < 1 || part.frames.length > 64) throw fail(`${name}: frames`);
  let { frameW, frameH } = pack;
  if (pack.version === 1 && (part.frameW !== undefined || part.frameH !== undefined)) throw fail(`${name}: a version 2 frame size`);
  if (pack.version === 2 && (part.frameW !== undefined || part.frameH !== undefined)) {
    if (!whole(part.frameW, 1, 1024) || !whole(part.frameH, 1, 1024)) throw fail(`${name}: bad frame size`);
    ({ frameW, frameH } = part);
  }
  if (!whole(part.frameMs, 1, 60000)) throw fail(`${name}: frame time`);
  if (!Number.isInteger(part.blob) || !claim(part.blob, name)) throw fail(`${name}: blob`);
  const atlas = blobs[part.blob];
  if (!atlas) throw fail(`${name}: no atlas`);
  if (part.emit !== undefined) {
    if (!Number.isInteger(part.emit) || part.emit === part.blob || !claim(part.emit, name)) throw fail(`${name}: blob`);
    const mask = blobs[part.emit];
    if (!mask) throw fail(`${name}: no atlas`);
    if (mask.width !== atlas.width || mask.height !== atlas.height) throw fail(`${name}: mask size`);
  }
  const cellW = frameW * pack.scale;
  const cellH = frameH * pack.scale;
  part.frames.forEach((rect, n) => {
    if (!goodRect(rect, cellW, cellH, false)) throw fail(`${name}: frame ${n} rectangle`);
    if (!insideBlob(rect, atlas)) throw fail(`${name}: frame ${n} outside its atlas`);
  });
  return {
    frameMs: part.frameMs,
    frameW,
    frameH,
    spec: { blob: part.blob, emit: part.emit, rects: part.frames, cellW, cellH, intensity: pack.intensity, shareEqual: true },
  };
}

/**
 * Reads a spell-skin pack; every failure begins "spell skin pack: ".
 * @param {Uint8Array} bytes
 * @param {import('./atlas-parts.js').ImageDecoder} decoder
 * @param {import('./atlas-parts.js').CutQueue} [queue] the page's one-part-at-a-time cutting
 */
export function readSkinPack(bytes, decoder, queue) {
  const { version, index, area } = readContainer(bytes, { magic: 'CVK1', versions: [1, 2], maxSize: SKIN_PACK_LIMIT, indexMin: 2, indexMax: 256 * 1024, fail });
  if (index.version !== version) throw fail('unsupported index');
  if (!isKey(index.key)) throw fail('bad key');
  if (!whole(index.frameW, 1, 1024) || !whole(index.frameH, 1, 1024) || !whole(index.scale, 1, 8) || !powerOfTwo(index.scale)) throw fail('bad frame size or scale');
  if (!goodIntensity(index.intensity)) throw fail('bad intensity');
  if (!Array.isArray(index.blobs) || index.blobs.length < 1 || index.blobs.length > 8) throw fail('blobs');
  const blobs = readBlobs(index.blobs, area.length, 4096, fail);
  const pack = { version, frameW: index.frameW, frameH: index.frameH, scale: index.scale, intensity: index.intensity ?? 1 };
  const claim = blobClaims();
  /** @type {Map<string, { frameMs: number, frameW: number, frameH: number }>} */
  const parts = new Map();
  /** @type {Map<string, import('./atlas-parts.js').PartSpec>} */
  const specs = new Map();
  for (const name of SKIN_PARTS) {
    if (index[name] === undefined && !REQUIRED.includes(name)) continue;
    const read = readPart(name, index[name], pack, blobs, claim);
    parts.set(name, { frameMs: read.frameMs, frameW: read.frameW, frameH: read.frameH });
    specs.set(name, read.spec);
  }
  return new SkinPack(index.key, parts, new AtlasParts({ area, blobs, decoder, parts: specs, scale: index.scale, queue, pause: toBrowser }));
}

export class SkinPack {
  /**
   * @param {string} key
   * @param {Map<string, { frameMs: number, frameW: number, frameH: number }>} parts
   * @param {AtlasParts<string>} atlas
   */
  constructor(key, parts, atlas) {
    this.key = key;
    this.parts = parts;
    this.atlas = atlas;
  }

  /** @param {string} part */
  has(part) {
    return this.parts.has(part);
  }

  /** The frames a part has (0 until it is cut). @param {string} part */
  count(part) {
    return this.atlas.cut.get(part)?.length ?? 0;
  }

  /** @param {string} part */
  ready(part) {
    return this.atlas.cut.has(part);
  }

  /** The frame of a part, n held to its frames; starts the cut when needed. @param {string} part @param {number} n */
  frame(part, n) {
    const frames = this.atlas.frames(part);
    if (!frames) return undefined;
    return frames[Math.min(frames.length - 1, Math.max(0, Math.floor(n) || 0))];
  }

  /** Cuts parts ahead of use. @param {string[]} [parts] */
  warm(parts = [...this.parts.keys()]) {
    return Promise.all(parts.map((part) => this.atlas.warm(part))).then(() => undefined);
  }

  get failed() {
    return this.atlas.failed;
  }

  get failures() {
    return this.atlas.failures;
  }
}
