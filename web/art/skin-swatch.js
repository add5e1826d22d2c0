// A spell skin's swatch: its flight and its impact side by side, each in a square of the
// swatch's size, each looping through its frames at its own frame time.
import { skinCatalogue } from '../catalogue/skin-catalogue.js';

/**
 * @typedef {import('./rgba-frame.js').RgbaFrame} RgbaFrame
 * @typedef {'ready' | 'loading' | 'missing'} SwatchState `missing`: the skin has no art here,
 *   so its spells keep their own
 * @typedef {(rgba: Uint8ClampedArray, width: number, height: number) => CanvasImageSource} CanvasMaker
 */

export const SWATCH_PARTS = Object.freeze(['flight', 'impact']);

/** The room between the flight's square and the impact's. @param {number} size */
export const swatchGap = (size) => Math.round(size / 10);

/** @param {number} size */
export const swatchWidth = (size) => 2 * size + swatchGap(size);

/**
 * The frame a looping part shows at a time: one frame per `frameMs`, from the first again
 * after the last.
 * @param {number} count the part's frames @param {number} frameMs @param {number} now milliseconds
 */
export function swatchFrame(count, frameMs, now) {
  if (!(count > 0) || !(frameMs > 0) || !Number.isFinite(now)) return 0;
  return Math.floor(Math.max(0, now) / frameMs) % count;
}

/**
 * Where a frame's crop goes when its cell is fitted into a square (centred, as large as the
 * square allows).
 * @param {Pick<RgbaFrame, 'w' | 'h' | 'ox' | 'oy' | 'cw' | 'ch'>} frame @param {number} x @param {number} y @param {number} size
 */
export function framePlace(frame, x, y, size) {
  const factor = Math.min(size / frame.w, size / frame.h);
  return {
    x: x + (size - frame.w * factor) / 2 + frame.ox * factor,
    y: y + (size - frame.h * factor) / 2 + frame.oy * factor,
    w: frame.cw * factor,
    h: frame.ch * factor,
  };
}

/**
 * A frame's crop as RGBA bytes row by row, grey (by its light) when asked.
 * @param {RgbaFrame} frame @param {boolean} grey
 */
export function frameBytes(frame, grey) {
  const { cw, ch, rgba } = frame;
  const bytes = new Uint8ClampedArray(cw * ch * 4);
  for (let x = 0; x < cw; x++) {
    for (let y = 0; y < ch; y++) {
      const value = rgba[x * ch + y];
      const alpha = value >>> 24;
      if (alpha === 0) continue;
      const at = (y * cw + x) * 4;
      const r = value & 255;
      const g = (value >>> 8) & 255;
      const b = (value >>> 16) & 255;
      if (grey) bytes.fill(Math.round(0.299 * r + 0.587 * g + 0.114 * b), at, at + 3);
      else bytes.set([r, g, b], at);
      bytes[at + 3] = alpha;
    }
  }
  return bytes;
}

/** @type {CanvasMaker} */
function pageCanvas(rgba, width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d')?.putImageData(new ImageData(rgba, width, height), 0, 0);
  return canvas;
}

/** @type {import('../catalogue/skin-catalogue.js').SkinCatalogue | null} */
let catalogue = null;

/**
 * The pack key of a skin the server lists, by its id (or its number on the wire); '' for
 * "None" and for skins the catalogue does not know.
 * @param {{ id: string, wire?: number }} row
 */
export function skinArtKey(row) {
  catalogue ??= skinCatalogue();
  return catalogue.byId(row.id)?.art ?? catalogue.skinArtOf(Number(row.wire) || 0) ?? '';
}

export class SkinSwatches {
  /**
   * @param {import('./skin-art.js').SkinArt | null} skins the page's spell skins; without them every swatch is missing
   * @param {{ canvasOf?: CanvasMaker }} [options] how a frame becomes a picture
   */
  constructor(skins, { canvasOf = pageCanvas } = {}) {
    this.skins = skins;
    this.canvasOf = canvasOf;
    /** @type {WeakMap<RgbaFrame, CanvasImageSource>[]} in colour, then grey */
    this.pictures = [new WeakMap(), new WeakMap()];
  }

  /** Whether a skin's swatch can be drawn, asking for the skin when it is not there. @param {string} key */
  state(key) {
    const { skins } = this;
    if (!skins || !key || skins.missing(key)) return 'missing';
    const pack = skins.pack(key);
    if (!pack) {
      skins.want(key);
      return 'loading';
    }
    if (SWATCH_PARTS.every((part) => !pack.has(part) || pack.failed.has(part))) return 'missing';
    return SWATCH_PARTS.some((part) => pack.frame(part, 0)) ? 'ready' : 'loading';
  }

  /**
   * The frames shown at a time, as a text that changes only when the picture does.
   * @param {string} key @param {number} now
   */
  signature(key, now) {
    const state = this.state(key);
    if (state !== 'ready') return state;
    return SWATCH_PARTS.map((part) => this.#frameNumber(key, part, now)).join('|');
  }

  /**
   * Draws a skin's swatch with its top left at x, y; nothing unless it is ready.
   * @param {CanvasRenderingContext2D} ctx @param {string} key
   * @param {{ x: number, y: number, size: number, now: number, grey?: boolean }} where
   * @returns {SwatchState}
   */
  draw(ctx, key, { x, y, size, now, grey = false }) {
    const state = this.state(key);
    if (state !== 'ready') return state;
    const pack = /** @type {import('./skin-pack.js').SkinPack} */ (this.skins?.pack(key));
    ctx.save();
    ctx.imageSmoothingEnabled = false;
    for (let i = 0; i < SWATCH_PARTS.length; i++) {
      const n = this.#frameNumber(key, SWATCH_PARTS[i], now);
      const frame = n < 0 ? undefined : /** @type {RgbaFrame | undefined} */ (pack.frame(SWATCH_PARTS[i], n));
      if (!frame) continue;
      const place = framePlace(frame, x + i * (size + swatchGap(size)), y, size);
      ctx.drawImage(this.#picture(frame, grey), place.x, place.y, place.w, place.h);
    }
    ctx.restore();
    return state;
  }

  /** The frame a part shows, -1 while it has none (its cut is started). @param {string} key @param {string} part @param {number} now */
  #frameNumber(key, part, now) {
    const pack = this.skins?.pack(key);
    if (!pack?.has(part)) return -1;
    const count = pack.count(part);
    if (count === 0) {
      pack.frame(part, 0);
      return -1;
    }
    return swatchFrame(count, pack.parts.get(part)?.frameMs ?? 0, now);
  }

  /** @param {RgbaFrame} frame @param {boolean} grey */
  #picture(frame, grey) {
    const kept = this.pictures[grey ? 1 : 0];
    let picture = kept.get(frame);
    if (!picture) {
      picture = this.canvasOf(frameBytes(frame, grey), frame.cw, frame.ch);
      kept.set(frame, picture);
    }
    return picture;
  }
}
