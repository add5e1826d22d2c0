import { decodePcx, pcxToRgba } from '../gamefiles/index.js';
import { BoundedCache } from './kit/bounded-cache.js';
import { rgbaCanvas, stableCanvas } from './kit/canvas-tools.js';
import { BARD, DRUID, classGlyph } from './class-glyphs.js';
import { drawBadge } from './feat-badges.js';
import { gameImageFrames } from './game-image-frames.js';

/**
 * Feat, quest and honour icons: a dark disc with a ring in the tier's colour and, inside, a
 * class glyph, a picture from the game's image list or a vector badge. One per game-file
 * store; icons are canvases cached by their parameters.
 *
 * Art keys: "class:" and a class number, "image:" and an image name, "badge:" and a badge.
 * The game's image list reaches the icons through `imageFrames` (by default the store's own,
 * `gameImageFrames`): given a name, the first frame of that entry in its own colour table,
 * null when the list has no such entry, or undefined while its picture cannot be had yet.
 *
 * @typedef {{ frame: (name: string) => Promise<CanvasImageSource & { width: number, height: number } | null | undefined> }} ImageFrames
 */

const TIER_DEFAULTS = ['#b07a44', '#c9d1da', '#e8c048', '#7fdbff', '#c77dff'];
const DISC_DEFAULT = '#0b1522';
const CLASS_SHEET = 'Textures/Profbtns.pcx';
const CLASS_ROWS = { 0: 0, 1: 3, 2: 2, 3: 1 };
const ICONS = 512;
const RETRY_MS = 20000;
const NOT_YET_MS = 250;

/** @type {WeakMap<object, FeatIcons>} */
const byStore = new WeakMap();

/** @param {import('../gamefiles/index.js').GameFileStore} store @param {{ imageFrames?: ImageFrames | null }} [options] */
export function featIconsFor(store, options = {}) {
  let icons = byStore.get(store);
  if (!icons) {
    icons = new FeatIcons(store, options);
    byStore.set(store, icons);
  }
  return icons;
}

/** @param {string} name @param {string} fallback */
function property(name, fallback) {
  try {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim() || fallback;
  } catch {
    return fallback;
  }
}

export class FeatIcons {
  /**
   * @param {import('../gamefiles/index.js').GameFileStore} store
   * @param {{ imageFrames?: ImageFrames | null, now?: () => number }} [options]
   */
  constructor(store, { now = () => performance.now(), imageFrames = gameImageFrames(store, { now }) } = {}) {
    this.store = store;
    this.imageFrames = imageFrames;
    this.now = now;
    this.tiers = TIER_DEFAULTS.map((fallback, i) => property(`--cv-feat-tier-${i + 1}`, fallback));
    this.disc = property('--cv-feat-disc', DISC_DEFAULT);
    /** @type {BoundedCache<{ canvas: HTMLCanvasElement, early: boolean }>} */
    this.icons = new BoundedCache(ICONS);
    /** @type {Map<string, CanvasImageSource & { width: number, height: number } | null>} */
    this.art = new Map();
    /** @type {Map<string, number>} when a failed load may be tried again */
    this.retryAt = new Map();
    /** @type {Set<string>} */
    this.loading = new Set();
    /** @type {Set<() => void>} */
    this.listeners = new Set();
    /** @type {Promise<HTMLCanvasElement | null> | null} */
    this.sheet = null;
  }

  /** @param {() => void} listener @returns {() => void} */
  onReady(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** @param {number} tier */
  tierColour(tier) {
    const at = Math.min(5, Math.max(1, Math.floor(Number(tier) || 1))) - 1;
    return this.tiers[at];
  }

  /**
   * A size by size icon.
   * @param {string} key @param {number} tier @param {number} size @param {boolean} [grey]
   * @param {{ art: CanvasImageSource & { width: number, height: number }, tag: string } | null} [override]
   */
  icon(key, tier, size, grey = false, override = null) {
    const cacheKey = `${key}|${Math.min(5, Math.max(1, Math.floor(Number(tier) || 1)))}|${size}|${grey ? 1 : 0}|${override?.tag ?? ''}`;
    const cached = this.icons.map.get(cacheKey);
    if (cached) {
      // Drawn before its art came: asking again lets a retry start when it is due.
      if (cached.early) this.#art(key);
      return cached.canvas;
    }
    const art = override ? override.art : this.#art(key);
    const made = { canvas: this.#draw(key, tier, size, grey, art ?? null), early: art === undefined };
    this.icons.get(cacheKey, () => made);
    return made.canvas;
  }

  /**
   * The art of a key: a picture, null for none (a badge), undefined while it loads.
   * @param {string} key
   */
  #art(key) {
    if (key.startsWith('badge:')) return null;
    if (this.art.has(key)) return this.art.get(key);
    if (key.startsWith('class:')) {
      const classId = Number(key.slice(6));
      if (!(classId in CLASS_ROWS)) {
        const glyph = classIconGlyph(classId);
        this.art.set(key, glyph);
        return glyph;
      }
    } else if (!key.startsWith('image:') || !this.imageFrames) {
      return null;
    }
    if (!this.loading.has(key) && (this.retryAt.get(key) ?? 0) <= this.now()) this.#load(key);
    return undefined;
  }

  /** @param {string} key */
  async #load(key) {
    this.loading.add(key);
    try {
      const art = key.startsWith('class:') ? await this.#classArt(Number(key.slice(6))) : await /** @type {ImageFrames} */ (this.imageFrames).frame(key.slice(6));
      if (art === undefined) {
        this.retryAt.set(key, this.now() + NOT_YET_MS);
        return;
      }
      this.art.set(key, art);
      this.#dropEarly();
    } catch {
      this.retryAt.set(key, this.now() + RETRY_MS);
    } finally {
      this.loading.delete(key);
    }
  }

  #dropEarly() {
    for (const [cacheKey, entry] of [...this.icons.map]) if (entry.early) this.icons.map.delete(cacheKey);
    for (const listener of [...this.listeners]) listener();
  }

  /** A retail class's glyph: its cell of the class sheet, index 0 clear. @param {number} classId */
  async #classArt(classId) {
    this.sheet ??= (async () => {
      const bytes = await this.store.read(CLASS_SHEET);
      if (!bytes) return null;
      const picture = decodePcx(bytes);
      return rgbaCanvas(pcxToRgba(picture, 0), picture.width, picture.height);
    })();
    const sheet = await this.sheet.catch((error) => {
      this.sheet = null;
      throw error;
    });
    if (!sheet) return null;
    const cell = stableCanvas(90, 90);
    /** @type {CanvasRenderingContext2D} */ (cell.getContext('2d')).drawImage(sheet, 0, CLASS_ROWS[/** @type {0} */ (classId)] * 90, 90, 90, 0, 0, 90, 90);
    return cell;
  }

  /**
   * @param {string} key @param {number} tier @param {number} size @param {boolean} grey
   * @param {(CanvasImageSource & { width: number, height: number }) | null} art
   */
  #draw(key, tier, size, grey, art) {
    const canvas = stableCanvas(size, size);
    const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: grey }));
    const colour = this.tierColour(tier);
    const ring = Math.max(2, size / 14);
    const c = size / 2;
    ctx.fillStyle = this.disc;
    ctx.beginPath();
    ctx.arc(c, c, c - 1, 0, Math.PI * 2);
    ctx.fill();
    ctx.strokeStyle = colour;
    ctx.lineWidth = ring;
    ctx.stroke();
    ctx.beginPath();
    ctx.arc(c, c, Math.max(0, c - ring - 1), 0, Math.PI * 2);
    ctx.clip();
    if (art) {
      const fit = Math.min((size * 0.74) / art.width, (size * 0.74) / art.height);
      ctx.imageSmoothingEnabled = fit < 1;
      const w = art.width * fit;
      const h = art.height * fit;
      ctx.drawImage(art, c - w / 2, c - h / 2, w, h);
    } else {
      const badge = key.startsWith('badge:') ? key.slice(6) : key.startsWith('class:') ? 'book' : 'star';
      drawBadge(ctx, badge, c, c, size * 0.34, colour, this.disc);
    }
    if (grey) {
      const image = ctx.getImageData(0, 0, size, size);
      const d = image.data;
      for (let i = 0; i < d.length; i += 4) {
        const lum = (0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2]) * 0.55;
        d[i] = d[i + 1] = d[i + 2] = lum;
      }
      ctx.putImageData(image, 0, 0);
    }
    return canvas;
  }
}

/**
 * The icon glyph of a class outside the four retail ones, on a clear 90 by 90 canvas: the
 * lyre for the Bard, the leaf for any other.
 * @param {number} classId
 */
function classIconGlyph(classId) {
  const canvas = stableCanvas(90, 90);
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  const glyph = classGlyph(classId === BARD ? BARD : DRUID);
  ctx.lineJoin = 'round';
  ctx.lineCap = 'round';
  for (const path of glyph.paths) {
    ctx.strokeStyle = 'rgb(114,2,2)';
    ctx.lineWidth = 7;
    ctx.stroke(path);
    ctx.fillStyle = 'rgb(214,170,72)';
    ctx.fill(path);
    ctx.strokeStyle = 'rgb(196,158,74)';
    ctx.lineWidth = 3;
    ctx.stroke(path);
  }
  if (classId === BARD) {
    for (const { path } of glyph.strokes) {
      ctx.strokeStyle = 'rgb(114,2,2)';
      ctx.lineWidth = 2;
      ctx.stroke(path);
    }
  }
  return canvas;
}
