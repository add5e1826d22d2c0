import { BoundedCache } from './bounded-cache.js';
import { tintedCopy } from './canvas-tools.js';
import { readSmoothPack } from './smooth-pack.js';
import { sha256Hex } from '../art/digest.js';

/**
 * The smooth style's HD glyphs: the packs the manifest "/art/fonts-hd.json" lists, each
 * serving the retail font whose key it carries and whose row height it has.
 */

const MANIFEST = '/art/fonts-hd.json';
const MOST_BYTES = 2 * 1024 * 1024;
const TINTS = 32;
const GAMMA = 1.8;

/**
 * @typedef {{ key: string, lineHeight: number, glyphs: number[][], atlas2: ImageBitmap, atlas4: ImageBitmap,
 *   tints: BoundedCache<HTMLCanvasElement> }} SmoothFace
 */

export class SmoothFonts {
  /** @param {{ fetch?: typeof fetch, keys?: readonly string[] }} [options] `keys`: load only the packs of these fonts */
  constructor({ fetch: fetcher = (...args) => globalThis.fetch(...args), keys } = {}) {
    this.fetch = fetcher;
    this.keys = keys ?? null;
    /** @type {Map<string, SmoothFace>} */
    this.faces = new Map();
    /** @type {{ key: string, reason: string }[]} */
    this.skipped = [];
    /** @type {Promise<void> | null} */
    this.loading = null;
    this.ready = false;
  }

  /** Loads the manifest and every usable pack once. */
  load() {
    this.loading ??= this.#load().finally(() => {
      this.ready = true;
    });
    return this.loading;
  }

  async #load() {
    let manifest;
    try {
      const response = await this.fetch(MANIFEST, { cache: 'no-cache' });
      if (!response.ok) return;
      manifest = await response.json();
    } catch {
      return;
    }
    const listed = Array.isArray(manifest?.fonts) ? manifest.fonts : [];
    const entries = this.keys ? listed.filter((/** @type {any} */ entry) => this.keys?.includes(entry?.key)) : listed;
    await Promise.all(entries.map(async (entry) => {
      try {
        this.faces.set(entry.key, await this.#pack(entry));
      } catch (error) {
        this.skipped.push({ key: String(entry?.key ?? ''), reason: error instanceof Error ? error.message : String(error) });
      }
    }));
  }

  /** @param {any} entry @returns {Promise<SmoothFace>} */
  async #pack(entry) {
    if (typeof entry?.key !== 'string' || typeof entry.url !== 'string' || !entry.url.startsWith('/art/')
      || !(Number.isInteger(entry.bytes) && entry.bytes > 0 && entry.bytes <= MOST_BYTES)) {
      throw new Error('bad manifest entry');
    }
    const response = await this.fetch(entry.url);
    if (!response.ok) throw new Error(`pack HTTP ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > MOST_BYTES) throw new Error('font pack too large');
    if (typeof entry.sha256 === 'string') {
      const digest = await sha256Hex(bytes);
      if (digest !== null && digest !== entry.sha256.toLowerCase()) throw new Error('pack checksum');
    }
    const pack = readSmoothPack(bytes);
    if (pack.key !== entry.key) throw new Error(`font pack key ${pack.key} is not ${entry.key}`);
    const [atlas2, atlas4] = await Promise.all([pack.atlas2, pack.atlas4].map((png) => createImageBitmap(new Blob([png], { type: 'image/png' }))));
    return { key: pack.key, lineHeight: pack.lineHeight, glyphs: pack.glyphs, atlas2, atlas4, tints: new BoundedCache(TINTS) };
  }

  /** The face for a retail font, or null. @param {{ key: string, rowHeight: number }} font */
  faceFor(font) {
    const face = this.faces.get(font.key);
    return face && face.lineHeight === font.rowHeight ? face : null;
  }

  /**
   * Draws a text in a face: each glyph scaled from the atlas of the context's level, at the
   * retail font's advances.
   * @param {CanvasRenderingContext2D} ctx
   * @param {SmoothFace} face
   * @param {{ advance: (code: number) => number }} font
   * @param {string} text @param {string} colour @param {number} x @param {number} y
   */
  draw(ctx, face, font, text, colour, x, y) {
    const level = Math.abs(ctx.getTransform().a) > 2.2 ? 4 : 2;
    const atlas = level === 4 ? face.atlas4 : face.atlas2;
    const tinted = face.tints.get(`${level}|${colour}`, () => tintedCopy(atlas, 0, 0, atlas.width, atlas.height, colour, GAMMA));
    const h = face.lineHeight;
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    let pen = x;
    for (let i = 0; i < text.length; i++) {
      const raw = text.charCodeAt(i);
      const code = raw > 255 ? 200 : raw;
      const glyph = face.glyphs[code];
      if (code !== 32 && glyph[1] > 0) {
        const sx = level === 4 ? glyph[4] : glyph[2];
        const sy = level === 4 ? glyph[5] : glyph[3];
        ctx.drawImage(tinted, sx, sy, glyph[1] * level, h * level, pen, y, glyph[1], h);
      }
      pen += font.advance(code);
    }
    ctx.restore();
  }
}
