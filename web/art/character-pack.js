// Character packs ("CCH1", gzip on the wire): palette sprites that replace a model's four
// images. Inflated, little-endian: "CCH1", model (2), action count 4 (2), the inflated size
// (4), 0 (4); four action headers (walk, crouch, float, death): image, width, height, worldW,
// worldH, colorTable (2 each), views (1), flags (1; bit 0 "transparent end", death only),
// steps, frame count (2 each), views × steps slots (2 each: frame, bit 15 mirrored); then
// the frames of the actions in order, width × height palette indices column after column.
import { inflatePack } from './capped-gunzip.js';
import { ACTIONS, CHARACTER_MODELS, actionSlot, transparentEndFault } from './character-models.js';
import { MIB, failer, hasMagic, u16, u32, whole } from './pack-fields.js';

export const CHARACTER_PACK_LIMIT = 8 * MIB;
export const CHARACTER_INFLATED_LIMIT = 24 * MIB;
const TRANSPARENT_END = 1;
const HEADER = 16;
const ACTION_HEADER = 18;

const fail = failer('Character pack: ');

/**
 * @typedef {{ width: number, height: number, columns: Uint8Array, top: Int16Array, bottom: Int16Array }} PaletteFrame
 * @typedef {{ name: import('./character-models.js').Action, image: number, width: number, height: number, worldW: number, worldH: number,
 *   colorTable: number, views: number, flags: number, steps: number, slots: Uint16Array, frames: PaletteFrame[] }} PackAction
 */

/** @param {number} width @param {number} height @param {Uint8Array} columns @returns {PaletteFrame} */
function paletteFrame(width, height, columns) {
  const top = new Int16Array(width).fill(-1);
  const bottom = new Int16Array(width).fill(-1);
  for (let x = 0; x < width; x++) {
    for (let y = 0; y < height; y++) {
      if (columns[x * height + y] === 0) continue;
      if (top[x] < 0) top[x] = y;
      bottom[x] = y;
    }
  }
  return { width, height, columns, top, bottom };
}

/** @param {PaletteFrame} frame */
const holdsPixel = (frame) => frame.top.some((row) => row >= 0);

/**
 * @param {Uint8Array} bytes inflated
 * @param {number} at
 * @param {import('./character-models.js').Action} name
 * @param {number} model
 */
function readAction(bytes, at, name, model) {
  if (at + ACTION_HEADER > bytes.length) throw fail('truncated header');
  const [image, width, height, worldW, worldH, colorTable] = [0, 2, 4, 6, 8, 10].map((d) => u16(bytes, at + d));
  const views = bytes[at + 12];
  const flags = bytes[at + 13];
  const steps = u16(bytes, at + 14);
  const count = u16(bytes, at + 16);
  const own = CHARACTER_MODELS[model][name];
  if (image !== own) throw fail(`${name} is image ${image}, model ${model}'s is ${own}`);
  if (![width, height, worldW, worldH].every((n) => whole(n, 1, 1024))) throw fail(`${name}: bad size`);
  if (views !== (name === 'death' ? 1 : 8)) throw fail(`${name}: bad view count`);
  if ((flags & ~TRANSPARENT_END) !== 0 || (flags !== 0 && name !== 'death')) throw fail(`${name}: bad flags`);
  if (!whole(steps, 1, 64) || !whole(count, 1, 256)) throw fail(`${name}: bad step/frame count`);
  const slotsAt = at + ACTION_HEADER;
  if (slotsAt + views * steps * 2 > bytes.length) throw fail('truncated header');
  const slots = new Uint16Array(views * steps);
  for (let s = 0; s < slots.length; s++) slots[s] = u16(bytes, slotsAt + s * 2);
  return { header: { name, image, width, height, worldW, worldH, colorTable, views, flags, steps, count, slots }, end: slotsAt + slots.length * 2 };
}

/**
 * @param {ReturnType<typeof readAction>['header']} header
 * @param {PaletteFrame[]} frames
 */
function checkFrames(header, frames) {
  const { name, slots, flags, count } = header;
  const shown = new Set();
  for (let s = 0; s < slots.length; s++) {
    if ((slots[s] & 0x7fff) >= count) throw fail(`${name}: slot ${s} names a missing frame`);
    if (name === 'death' && slots[s] & 0x8000) throw fail('death: a flipped slot');
    shown.add(slots[s] & 0x7fff);
  }
  if (shown.size !== count) throw fail(`${name}: a stored frame no slot shows`);
  const transparentEnd = (flags & TRANSPARENT_END) !== 0;
  const end = transparentEnd ? slots[slots.length - 1] & 0x7fff : -1;
  frames.forEach((frame, f) => {
    if (f !== end && !holdsPixel(frame)) throw fail(`${name}: frame ${f} is empty`);
  });
  if (transparentEnd) {
    const fault = transparentEndFault(slots, (f) => !holdsPixel(frames[f]));
    if (fault) throw fail(fault);
  }
}

/**
 * Reads a gzip-compressed character pack; every failure begins "Character pack: ".
 * @param {Uint8Array} gz
 */
export async function readCharacterPack(gz) {
  return parseCharacterPack(await inflatePack(gz, CHARACTER_PACK_LIMIT, CHARACTER_INFLATED_LIMIT, fail));
}

/** @param {Uint8Array} bytes inflated */
export function parseCharacterPack(bytes) {
  if (bytes.length < HEADER) throw fail('truncated header');
  if (!hasMagic(bytes, 'CCH1')) throw fail('unsupported magic/version');
  if (u32(bytes, 8) !== bytes.length) throw fail('wrong byte length');
  if (u16(bytes, 6) !== ACTIONS.length || u32(bytes, 12) !== 0) throw fail('unsupported layout');
  const model = u16(bytes, 4);
  if (model > 7) throw fail(`unknown model ${model}`);
  const headers = [];
  let at = HEADER;
  for (const name of ACTIONS) {
    const { header, end } = readAction(bytes, at, name, model);
    headers.push(header);
    at = end;
  }
  const pixels = headers.reduce((sum, h) => sum + h.count * h.width * h.height, 0);
  if (at + pixels !== bytes.length) throw fail('wrong byte length');
  /** @type {Map<number, PackAction>} */
  const byImage = new Map();
  for (const header of headers) {
    const size = header.width * header.height;
    const frames = [];
    for (let f = 0; f < header.count; f++, at += size) frames.push(paletteFrame(header.width, header.height, bytes.slice(at, at + size)));
    checkFrames(header, frames);
    const { count: _count, ...kept } = header;
    byImage.set(header.image, { ...kept, frames });
  }
  return new CharacterPack(model, byImage);
}

export class CharacterPack {
  /** @param {number} model @param {Map<number, PackAction>} actions by image number */
  constructor(model, actions) {
    this.model = model;
    this.actions = actions;
    /** @type {Map<number, { frame: PaletteFrame, mirrored: boolean, colorTable: number, worldW: number, worldH: number }>} */
    this.looks = new Map();
  }

  /**
   * The frame of one of the model's images, or nothing when the image is not in the pack or
   * its action does not match `dying`.
   * @param {number} image
   * @param {number} angle
   * @param {number} step
   * @param {boolean} dying
   */
  look(image, angle, step, dying) {
    const action = this.actions.get(image);
    if (!action || (action.name === 'death') !== dying) return undefined;
    const slot = actionSlot(action, angle, step, dying);
    const key = image * 65536 + slot;
    let found = this.looks.get(key);
    if (!found) {
      found = { frame: action.frames[slot & 0x7fff], mirrored: (slot & 0x8000) !== 0, colorTable: action.colorTable, worldW: action.worldW, worldH: action.worldH };
      this.looks.set(key, found);
    }
    return found;
  }
}
