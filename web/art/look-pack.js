// Full-colour look packs ("CCR1", at most 12 MiB): a JSON index of a model's four images
// (walk, crouch, float, death) with their views, steps, slots and frame rectangles, and the
// atlases they are cut from (and optional glow masks), decoded when an image is first drawn.
import { AtlasParts } from './atlas-parts.js';
import { blobClaims, goodRect, insideBlob, readBlobs, readContainer } from './blob-container.js';
import { ACTIONS, CHARACTER_MODELS, actionSlot, transparentEndFault } from './character-models.js';
import { MIB, failer, isObject, whole } from './pack-fields.js';

export const LOOK_PACK_LIMIT = 12 * MIB;
const EMISSIVE = ['mask', 'auto', 'none', 'mixed'];

const fail = failer('look rgba pack: ');

/**
 * @typedef {import('./rgba-frame.js').RgbaFrame} RgbaFrame
 * @typedef {{ name: string, image: number, worldW: number, worldH: number, colorTable: number, views: number, steps: number, slots: number[] }} LookImage
 */

/**
 * @param {any} entry
 * @param {number} n
 * @param {number} model
 * @param {number} scale
 * @param {import('./blob-container.js').Blob[]} blobs
 * @param {(blob: number, owner: string) => boolean} claim
 */
function readImage(entry, n, model, scale, blobs, claim) {
  const name = ACTIONS[n];
  const image = CHARACTER_MODELS[model][name];
  const death = name === 'death';
  if (!isObject(entry) || entry.action !== name || entry.image !== image) throw fail(`image ${n}: ${name} should be image ${image}`);
  const { cellW, cellH, worldW, worldH, colorTable, views, steps, slots, frames } = entry;
  if (![cellW, cellH, worldW, worldH].every((v) => whole(v, 1, 1024)) || !whole(colorTable, 0, 255)) throw fail(`${name}: sizes`);
  if (views !== (death ? 1 : 8)) throw fail(`${name}: views`);
  if (!whole(steps, 1, 64) || !Array.isArray(slots) || slots.length !== views * steps
    || !slots.every((slot) => whole(slot, 0, 65535) && !(death && slot & 0x8000))) throw fail(`${name}: slots`);
  if (!Array.isArray(frames) || frames.length < 1 || frames.length > 256) throw fail(`${name}: frames`);
  const transparentEnd = entry.transparentEnd ?? false;
  if (typeof transparentEnd !== 'boolean' || (transparentEnd && !death)) throw fail(`${name}: transparent end`);
  if (slots.some((slot) => (slot & 0x7fff) >= frames.length)) throw fail(`${name}: a slot names no stored frame`);
  if (!Number.isInteger(entry.blob) || !claim(entry.blob, `image ${n}`)) throw fail(`${name}: blob`);
  const atlas = blobs[entry.blob];
  if (!atlas) throw fail(`${name}: no atlas`);
  if (entry.emit !== undefined) {
    if (!Number.isInteger(entry.emit) || !claim(entry.emit, `image ${n}`) || entry.emit === entry.blob) throw fail(`${name}: blob`);
    const mask = blobs[entry.emit];
    if (!mask) throw fail(`${name}: no atlas`);
    if (mask.width !== atlas.width || mask.height !== atlas.height) throw fail(`${name}: mask size`);
  }
  const end = transparentEnd ? slots[slots.length - 1] & 0x7fff : -1;
  frames.forEach((rect, f) => {
    if (!goodRect(rect, cellW * scale, cellH * scale, f === end)) throw fail(`${name}: frame ${f} rectangle`);
    if (!insideBlob(rect, atlas)) throw fail(`${name}: frame ${f} outside its atlas`);
  });
  if (transparentEnd) {
    const fault = transparentEndFault(slots, (f) => frames[f].w === 0 || frames[f].h === 0);
    if (fault) throw fail(fault);
  }
  return {
    image: { name, image, worldW, worldH, colorTable, views, steps, slots },
    part: { blob: entry.blob, emit: entry.emit, rects: frames, cellW: cellW * scale, cellH: cellH * scale },
  };
}

/**
 * Reads a full-colour look pack; its images decode on first use.
 * @param {Uint8Array} bytes
 * @param {import('./atlas-parts.js').ImageDecoder} decoder
 */
export function readLookPack(bytes, decoder) {
  const { index, area } = readContainer(bytes, { magic: 'CCR1', versions: [1], maxSize: LOOK_PACK_LIMIT, indexMin: 2, indexMax: MIB, fail });
  if (index.version !== 1 || !Array.isArray(index.blobs) || index.blobs.length > 16) throw fail('unsupported index');
  if (!whole(index.model, 0, 7)) throw fail('unknown model');
  if (!whole(index.scale, 1, 4)) throw fail('bad scale');
  if (!EMISSIVE.includes(index.emissive)) throw fail('bad emissive record');
  if (!Array.isArray(index.images) || index.images.length !== 4) throw fail('four images');
  const blobs = readBlobs(index.blobs, area.length, 8192, fail);
  const claim = blobClaims();
  /** @type {Map<number, LookImage>} */
  const images = new Map();
  /** @type {Map<number, import('./atlas-parts.js').PartSpec>} */
  const parts = new Map();
  index.images.forEach((entry, n) => {
    const read = readImage(entry, n, index.model, index.scale, blobs, claim);
    images.set(read.image.image, read.image);
    parts.set(read.image.image, read.part);
  });
  return new LookPack(index.model, index.scale, images, new AtlasParts({ area, blobs, decoder, parts, scale: index.scale }));
}

export class LookPack {
  /**
   * @param {number} model
   * @param {number} scale
   * @param {Map<number, LookImage>} images
   * @param {AtlasParts<number>} parts
   */
  constructor(model, scale, images, parts) {
    this.model = model;
    this.scale = scale;
    this.images = images;
    this.parts = parts;
    /** @type {Map<number, { frame: RgbaFrame, mirrored: boolean, colorTable: number, worldW: number, worldH: number, rgba: true }>} */
    this.looks = new Map();
  }

  /** Images that failed to decode, with their messages. */
  get failed() {
    return this.parts.failed;
  }

  get failures() {
    return this.parts.failures;
  }

  /** @param {(image: number) => void} callback */
  set onDecoded(callback) {
    this.parts.onDecoded = callback;
  }

  /** Decodes images ahead of use. @param {number[]} [images] */
  warm(images = [...this.images.keys()]) {
    return Promise.all(images.map((image) => this.parts.warm(image))).then(() => undefined);
  }

  /** Resolves when every image is decoded or failed. */
  settled() {
    return this.parts.settled();
  }

  /**
   * The full-colour frame of an image once decoded; starts decoding it otherwise.
   * @param {number} image
   * @param {number} angle
   * @param {number} step
   * @param {boolean} dying
   */
  look(image, angle, step, dying) {
    const entry = this.images.get(image);
    if (!entry || (entry.name === 'death') !== dying) return undefined;
    const frames = this.parts.frames(image);
    if (!frames) return undefined;
    const slot = actionSlot(entry, angle, step, dying);
    const key = image * 65536 + slot;
    let found = this.looks.get(key);
    if (!found) {
      found = { frame: frames[slot & 0x7fff], mirrored: (slot & 0x8000) !== 0, colorTable: entry.colorTable, worldW: entry.worldW, worldH: entry.worldH, rgba: true };
      this.looks.set(key, found);
    }
    return found;
  }
}
