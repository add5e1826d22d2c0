import { MISSING_TEXTURE } from '../art/texture-frame.js';

/**
 * The textures of a frame as the renderers draw them: each texture number's frame at the
 * frame's time (random animations in the state the bank last advanced to) and its shade table,
 * looked up once per number and frame.
 *
 * @typedef {import('../art/texture-frame.js').TextureFrame} TextureFrame
 */

const MOST_NUMBERS = 1024;

export class WorldLooks {
  /** @param {import('./shade-tables.js').ShadeTables} shadeTables */
  constructor(shadeTables) {
    this.shadeTables = shadeTables;
    /** @type {import('../art/texture-set.js').TextureSet | null} */
    this.textures = null;
    this.now = 0;
    this.mood = 0;
    this.stamp = 1;
    this.stamps = new Uint32Array(MOST_NUMBERS);
    /** @type {(TextureFrame | null)[]} */
    this.frames = new Array(MOST_NUMBERS).fill(null);
    /** @type {(Uint32Array | null)[]} */
    this.shades = new Array(MOST_NUMBERS).fill(null);
  }

  /** @param {number} now @param {number} mood */
  begin(now, mood) {
    this.now = now;
    this.mood = mood;
    this.stamp = (this.stamp + 1) >>> 0 || 1;
  }

  /** @param {number} number */
  #look(number) {
    const n = number & (MOST_NUMBERS - 1);
    if (this.stamps[n] === this.stamp) return n;
    this.stamps[n] = this.stamp;
    const textures = this.textures;
    let frame = MISSING_TEXTURE;
    let table;
    if (textures) {
      const slot = textures.slots[n <= 0 ? 0 : n - 1];
      if (slot && slot.frames.length) {
        if (slot.random) frame = slot.frames[slot.frame] ?? slot.frames[0];
        else if (slot.animMs > 0 && slot.frames.length > 1 && this.now > 0) frame = slot.frames[Math.floor(this.now / slot.animMs) % slot.frames.length];
        else frame = slot.frames[0];
      }
      table = textures.colFor(n);
    }
    this.frames[n] = frame;
    this.shades[n] = table ? this.shadeTables.shades(table, this.mood) : null;
    return n;
  }

  /** @param {number} number */
  frame(number) {
    return /** @type {TextureFrame} */ (this.frames[this.#look(number)]);
  }

  /** @param {number} number */
  shade(number) {
    return this.shades[this.#look(number)];
  }
}

/**
 * The texture bank's animation state, to hand to another copy: per slot its random frame.
 * @param {import('../art/texture-set.js').TextureSet} textures
 * @param {Int32Array} [out]
 */
export function animationState(textures, out) {
  const state = out && out.length === textures.slots.length ? out : new Int32Array(textures.slots.length);
  for (let i = 0; i < textures.slots.length; i++) state[i] = textures.slots[i]?.frame ?? 0;
  return state;
}

/** @param {import('../art/texture-set.js').TextureSet} textures @param {ArrayLike<number>} state */
export function applyAnimationState(textures, state) {
  const n = Math.min(state.length, textures.slots.length);
  for (let i = 0; i < n; i++) {
    const slot = textures.slots[i];
    if (slot) slot.frame = Math.max(0, Math.min(slot.frames.length - 1, state[i] | 0));
  }
}
