import { markStableCanvas } from '../recorder/index.js';
import { BoundedCache } from '../kit/bounded-cache.js';
import { artLevel, readArtPack } from './art-pack.js';
import { sha256Hex } from './digest.js';
import { KNOWN_CONTROLS, OWN_CONTROLS, STATE_FALLBACKS } from './own-controls.js';

/**
 * The Classic HD art: the packs the live server lists in "/art/classic.json", checked,
 * indexed and decoded per level as the screen's scale needs, drawn in place of retail
 * textures, icons, maps and controls. Where it has nothing suitable the caller draws the
 * retail pixels.
 *
 * @typedef {'off' | 'loading' | 'partial' | 'ready' | 'none' | 'failed'} ArtStatus
 * @typedef {import('./art-pack.js').ArtPack} ArtPack
 * @typedef {import('./art-pack.js').ArtAsset} ArtAsset
 * @typedef {{ level: number, image: HTMLCanvasElement }} Picture
 */

const MANIFEST = '/art/classic.json';
const MOST_PACK = 64 * 1024 * 1024;
const PREPARE_MS = 5000;
const CROPS = 600;
export const ART_FAILED_TEXT = 'Classic art could not load; showing the original art.';

/** @param {any} entry */
function goodEntry(entry) {
  return typeof entry?.url === 'string' && entry.url.startsWith('/art/') && Number.isInteger(entry.bytes) && entry.bytes > 0 && entry.bytes <= MOST_PACK;
}

export class ClassicArt {
  /**
   * @param {{ fetch?: typeof fetch, notify?: (text: string) => void, now?: () => number,
   *   sleep?: (ms: number) => Promise<void>, decode?: (bytes: Uint8Array, codec: string) => Promise<CanvasImageSource & { width: number, height: number }> }} [options]
   */
  constructor({ fetch: fetcher = (...args) => globalThis.fetch(...args), notify = () => {}, now = () => performance.now(),
    sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms)), decode = decodePicture } = {}) {
    this.fetch = fetcher;
    this.notify = notify;
    this.now = now;
    this.sleep = sleep;
    this.decodeBytes = decode;
    /** @type {ArtStatus} */
    this.status = 'off';
    this.error = '';
    /** @type {ArtPack | null} */
    this.pack = null;
    /** @type {Map<string, Picture>} */
    this.pictures = new Map();
    /** @type {Map<string, Promise<void>>} */
    this.pending = new Map();
    /** @type {Set<string>} */
    this.failedDecodes = new Set();
    /** @type {BoundedCache<HTMLCanvasElement>} */
    this.crops = new BoundedCache(CROPS);
    this.generation = 0;
    this.timings = { manifestMs: 0, loginMs: 0, packMs: 0, decodeMs: { 1: [], 2: [], 4: [] } };
    /** @type {Promise<void> | null} */
    this.running = null;
    this.toldFailure = false;
    this.off = globalThis.cvClassicArtOff === true;
    /** @type {Set<() => void>} */
    this.waiting = new Set();
    this.scale = 1;
    globalThis.cvClassicArt = this;
  }

  enabled() {
    return !this.off;
  }

  /** Turns the art on (a fresh load) or off (every picture and the pack dropped). @param {boolean} on */
  setEnabled(on) {
    this.off = !on;
    this.generation += 1;
    this.running = null;
    this.pack = null;
    this.pictures.clear();
    this.pending.clear();
    this.crops.clear();
    if (on) {
      this.load();
    } else {
      this.status = 'off';
      this.#changed();
    }
  }

  /** The drawing resolution of the stage, for decodes started outside a draw. @param {number} scale */
  setScale(scale) {
    this.scale = scale;
  }

  #changed() {
    for (const release of [...this.waiting]) release();
    globalThis.dispatchEvent?.(new Event('cv-classic-art'));
  }

  /** Starts, or returns the running, load of the manifest and packs. */
  load() {
    if (this.off) return Promise.resolve();
    this.running ??= this.#load(this.generation);
    return this.running;
  }

  /** @param {number} generation */
  async #load(generation) {
    const current = () => generation === this.generation;
    this.status = 'loading';
    this.#changed();
    const started = this.now();
    let packs;
    try {
      const response = await this.fetch(MANIFEST, { cache: 'no-cache' });
      if (!current()) return;
      if (response.status === 404) return this.#none(current);
      if (!response.ok) throw new Error(`manifest HTTP ${response.status}`);
      packs = (await response.json())?.packs;
    } catch (error) {
      if (current()) this.#failed(error);
      return;
    }
    this.timings.manifestMs = this.now() - started;
    const entries = Array.isArray(packs) ? packs : [];
    const full = entries.find((entry) => entry?.key === 'hd');
    if (!full) return this.#none(current);
    const login = entries.find((entry) => entry?.key === 'hd-login');
    const fullLoad = this.#fetchPack(full);
    fullLoad.catch(() => {});
    if (login) {
      try {
        const loginStarted = this.now();
        const pack = await this.#fetchPack(login);
        if (current() && !this.pack && typeof full.sha256 === 'string' && pack.index.parent === full.sha256.toLowerCase()) {
          this.pack = pack;
          this.status = 'partial';
          this.timings.loginMs = this.now() - loginStarted;
          this.#changed();
        }
      } catch {
        // The full pack alone serves.
      }
    }
    try {
      const pack = await fullLoad;
      if (!current()) return;
      this.pack = pack;
      this.status = 'ready';
      this.timings.packMs = this.now() - started;
      this.#changed();
    } catch (error) {
      if (current()) this.#failed(error);
    }
  }

  /** @param {() => boolean} current */
  #none(current) {
    if (!current()) return;
    this.status = 'none';
    this.error = 'no pack on the server';
    this.#changed();
  }

  /** @param {unknown} error */
  #failed(error) {
    this.pictures.clear();
    this.pack = null;
    this.status = 'failed';
    this.error = error instanceof Error ? error.message : String(error);
    if (!this.toldFailure) {
      this.toldFailure = true;
      this.notify(ART_FAILED_TEXT);
    }
    this.#changed();
  }

  /** @param {any} entry @returns {Promise<ArtPack>} */
  async #fetchPack(entry) {
    if (!goodEntry(entry)) throw new Error('bad manifest entry');
    const response = await this.fetch(entry.url);
    if (!response.ok) throw new Error(`pack HTTP ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > MOST_PACK) throw new Error('bad manifest entry');
    const digest = await sha256Hex(bytes);
    if (digest !== null && digest !== String(entry.sha256 ?? '').toLowerCase()) throw new Error('pack checksum');
    return readArtPack(bytes, KNOWN_CONTROLS);
  }

  /**
   * Waits, 5 seconds at the most in all, for the pack to be known (and for the full pack
   * when the login pack lacks one of the textures), then decodes those textures and every
   * control picture at the current level.
   * @param {string[]} paths
   */
  async prepare(paths) {
    if (this.off) return;
    const deadline = this.now() + PREPARE_MS;
    this.load();
    const missingFromPack = () => paths.some((path) => !this.pack?.byKey.has(`tex:${path.toLowerCase()}`));
    while (this.now() < deadline) {
      const settled = this.status === 'ready' || this.status === 'none' || this.status === 'failed' || this.status === 'off';
      if (settled || (this.status === 'partial' && !missingFromPack())) break;
      await this.#changeOrTimeout(deadline - this.now());
    }
    const pack = this.pack;
    if (!pack) return;
    const level = artLevel(this.scale);
    const assets = [
      ...paths.map((path) => pack.byKey.get(`tex:${path.toLowerCase()}`)),
      ...[...pack.byId.values()].filter((asset) => asset.kind === 'ours'),
    ].filter(Boolean);
    const decodes = Promise.all(assets.map((asset) => this.#decode(/** @type {ArtAsset} */ (asset), level)));
    await Promise.race([decodes, this.sleep(Math.max(0, deadline - this.now()))]);
  }

  /** @param {number} ms */
  #changeOrTimeout(ms) {
    return new Promise((resolve) => {
      const release = () => {
        this.waiting.delete(release);
        resolve(undefined);
      };
      this.waiting.add(release);
      this.sleep(ms).then(release);
    });
  }

  /**
   * The picture of an asset at a level, or null while it is decoded (a decode starts).
   * @param {ArtAsset} asset @param {number} level
   */
  picture(asset, level) {
    const picture = this.pictures.get(asset.id);
    if (picture && picture.level === level) return picture;
    this.#decode(asset, level);
    return null;
  }

  /** @param {ArtAsset} asset @param {number} level */
  #decode(asset, level) {
    const key = `${asset.id}@${level}`;
    if (this.pictures.get(asset.id)?.level === level) return Promise.resolve();
    if (this.failedDecodes.has(key) || !this.pack) return Promise.resolve();
    let pending = this.pending.get(key);
    if (pending) return pending;
    const generation = this.generation;
    const pack = this.pack;
    const started = this.now();
    pending = (async () => {
      try {
        const bytes = pack.data.subarray(asset.offset, asset.offset + asset.length);
        const image = await this.decodeBytes(bytes, asset.codec);
        if (image.width !== asset.width || image.height !== asset.height) {
          throw new Error(`${asset.id}: decoded ${image.width}x${image.height}`);
        }
        if (generation !== this.generation) return;
        this.pictures.set(asset.id, { level, image: halveTo(image, asset.nativeW, asset.nativeH, level) });
        for (const cropKey of [...this.crops.map.keys()]) if (cropKey.startsWith(`${asset.id}|`)) this.crops.map.delete(cropKey);
        this.timings.decodeMs[/** @type {1 | 2 | 4} */ (level)].push(this.now() - started);
        this.#changed();
      } catch {
        this.failedDecodes.add(key);
      } finally {
        this.pending.delete(key);
      }
    })();
    this.pending.set(key, pending);
    return pending;
  }

  /** The level for a context's current scale. @param {CanvasRenderingContext2D} ctx */
  levelFor(ctx) {
    return artLevel(Math.abs(ctx.getTransform().a));
  }

  /**
   * Draws part of an asset: the source in native pixels, inside its native size.
   * @param {CanvasRenderingContext2D} ctx @param {ArtAsset} asset @param {number[]} src @param {number[]} dst @param {boolean} [mirror]
   */
  #drawAsset(ctx, asset, src, dst, mirror = false) {
    const [sx, sy, sw, sh] = src;
    if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > asset.nativeW || sy + sh > asset.nativeH) return false;
    const level = this.levelFor(ctx);
    const picture = this.picture(asset, level);
    if (!picture) return false;
    let image = picture.image;
    let [ix, iy] = [sx * level, sy * level];
    if (asset.crop) {
      image = this.crops.get(`${asset.id}|${level}|${src.join()}`, () => crop(picture.image, ix, iy, sw * level, sh * level));
      [ix, iy] = [0, 0];
    }
    const [dx, dy, dw, dh] = dst;
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    if (mirror) {
      ctx.translate(dx + dw, dy);
      ctx.scale(-1, 1);
      ctx.drawImage(image, ix, iy, sw * level, sh * level, 0, 0, dw, dh);
    } else {
      ctx.drawImage(image, ix, iy, sw * level, sh * level, dx, dy, dw, dh);
    }
    ctx.restore();
    return true;
  }

  /**
   * Draws the HD replacement of a retail texture piece; false when there is none that fits.
   * @param {CanvasRenderingContext2D} ctx @param {string} path @param {number} nativeW @param {number} nativeH
   * @param {number[]} src @param {number[]} dst @param {number} [crc] @param {boolean} [mirror]
   */
  drawTexture(ctx, path, nativeW, nativeH, src, dst, crc, mirror = false) {
    if (this.off || !this.pack) return false;
    const asset = this.pack.byKey.get(`tex:${path.toLowerCase()}`);
    if (!asset || asset.unused || asset.nativeW !== nativeW || asset.nativeH !== nativeH) return false;
    if (asset.nativeCrc !== undefined && crc !== undefined && asset.nativeCrc !== crc) return false;
    return this.#drawAsset(ctx, asset, src, dst, mirror);
  }

  /** The title picture. @param {CanvasRenderingContext2D} ctx @param {number} x @param {number} y */
  drawTitle(ctx, x, y) {
    const asset = this.pack?.byKey.get('tex:textures/arcanum.pcx');
    if (this.off || !asset || asset.id !== 'title') return false;
    return this.#drawAsset(ctx, asset, [0, 0, asset.nativeW, asset.nativeH], [x, y, asset.nativeW, asset.nativeH]);
  }

  /**
   * Icon or preview art by image name and entry number.
   * @param {string} image @param {number} [imageId] @param {'icon' | 'preview'} [kind]
   */
  iconAsset(image, imageId, kind = 'icon') {
    if (this.off || !this.pack) return null;
    const name = String(image).toLowerCase();
    return this.pack.byKey.get(`${kind}:${name}${imageId !== undefined ? `#${imageId}` : ''}`) ?? this.pack.byKey.get(`${kind}:${name}`) ?? null;
  }

  /**
   * Draws frame `frame` of an icon at a size; only a frame of exactly that size is drawn.
   * @param {CanvasRenderingContext2D} ctx @param {string} image @param {number | undefined} imageId
   * @param {number} frame @param {number} x @param {number} y @param {number} w @param {number} h
   */
  drawIcon(ctx, image, imageId, frame, x, y, w, h) {
    const asset = this.iconAsset(image, imageId);
    if (!asset || asset.unused) return false;
    const box = asset.frames?.[frame] ?? (frame === 0 ? [0, 0, asset.nativeW, asset.nativeH] : null);
    if (!box || box[2] !== w || box[3] !== h) return false;
    return this.#drawAsset(ctx, asset, box, [x, y, w, h]);
  }

  /** The feat art for an image entry: the asset, when there is one. @param {string} image @param {number} [imageId] */
  featArt(image, imageId) {
    return this.iconAsset(image, imageId);
  }

  /**
   * A cropped HD piece of a texture, for callers that work on its pixels; null when not there
   * or, with the retail picture given, when the art does not replace it.
   * @param {string} path @param {number[]} src @param {number} level
   * @param {{ width: number, height: number, crc?: number }} [retail]
   */
  textureArt(path, src, level, retail) {
    const asset = this.pack?.byKey.get(`tex:${path.toLowerCase()}`);
    if (this.off || !asset || asset.unused) return null;
    if (retail && (asset.nativeW !== retail.width || asset.nativeH !== retail.height)) return null;
    if (retail?.crc !== undefined && asset.nativeCrc !== undefined && asset.nativeCrc !== retail.crc) return null;
    const [sx, sy, sw, sh] = src;
    if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > asset.nativeW || sy + sh > asset.nativeH) return null;
    const picture = this.picture(asset, level);
    if (!picture) return null;
    return this.crops.get(`${asset.id}|${level}|${src.join()}`, () => crop(picture.image, src[0] * level, src[1] * level, src[2] * level, src[3] * level));
  }

  /**
   * The HD map of a grid, as textures are drawn.
   * @param {CanvasRenderingContext2D} ctx @param {number} grid @param {number} nativeW @param {number} nativeH @param {number[]} src @param {number[]} dst
   */
  drawMap(ctx, grid, nativeW, nativeH, src, dst) {
    const asset = this.pack?.byKey.get(`map:${grid}`);
    if (this.off || !asset || asset.nativeW !== nativeW || asset.nativeH !== nativeH) return false;
    return this.#drawAsset(ctx, asset, src, dst);
  }

  /** A control's HD art and its states, or null. @param {string} id */
  ours(id) {
    if (this.off || !this.pack) return null;
    return this.pack.controls.get(id) ?? null;
  }

  /**
   * Draws a control in a state, or the state it falls back to.
   * @param {CanvasRenderingContext2D} ctx @param {string} id @param {string} state @param {number} x @param {number} y
   */
  drawOurs(ctx, id, state, x, y) {
    const art = this.ours(id);
    if (!art) return false;
    const frame = stateFrame(art.control, state);
    if (!frame) return false;
    return this.#drawAsset(ctx, art.asset, frame, [x, y, frame[2], frame[3]]);
  }

  stats() {
    return {
      status: this.status, error: this.error, assets: this.pack?.byId.size ?? 0, skipped: this.pack?.skipped ?? [],
      pictures: [...this.pictures].map(([id, picture]) => ({ id, level: picture.level })), failedDecodes: [...this.failedDecodes], timings: this.timings,
    };
  }

  /**
   * What the pack covers, for developers: each texture path "hd" or "retail", and each of the
   * interface's own controls "art", "sibling" (made from its sibling's art) or "none".
   * @param {string[]} paths
   */
  coverage(paths) {
    const has = (id) => this.ours(id) !== null;
    return {
      status: this.status,
      textures: Object.fromEntries(paths.map((path) => [path, !this.off && this.pack?.byKey.has(`tex:${path.toLowerCase()}`) ? 'hd' : 'retail'])),
      controls: Object.fromEntries(OWN_CONTROLS.map((control) => [control.id, has(control.id) ? 'art' : control.derivedFrom && has(control.derivedFrom) ? 'sibling' : 'none'])),
    };
  }

  /** Why an asset is or is not drawn, for developers. @param {string} id */
  explain(id) {
    const asset = this.pack?.byId.get(id);
    if (asset) return `${id}: ${asset.kind}, native ${asset.nativeW}x${asset.nativeH}, decoded at ${this.pictures.get(id)?.level ?? 'no level'}`;
    const skipped = this.pack?.skipped.find((entry) => entry.id === id);
    return skipped ? `${id}: skipped, ${skipped.reason}` : `${id}: not in the pack (${this.status})`;
  }
}

/**
 * The frame of a state, or of the state it falls back to.
 * @param {{ states: string[], frames: number[][] }} control @param {string} state
 */
export function stateFrame(control, state) {
  for (const name of [state, .../** @type {string[]} */ (STATE_FALLBACKS[/** @type {keyof typeof STATE_FALLBACKS} */ (state)] ?? ['rest'])]) {
    const at = control.states.indexOf(name);
    if (at >= 0) return control.frames[at];
  }
  return null;
}

/** @param {Uint8Array} bytes @param {string} codec */
async function decodePicture(bytes, codec) {
  const blob = new Blob([bytes], { type: codec === 'webp' ? 'image/webp' : 'image/png' });
  return createImageBitmap(blob, { premultiplyAlpha: 'premultiply' });
}

/**
 * Halves a 4-times picture with low-quality smoothing until it reaches the level.
 * @param {CanvasImageSource & { width: number, height: number }} image @param {number} nativeW @param {number} nativeH @param {number} level
 */
function halveTo(image, nativeW, nativeH, level) {
  /** @type {CanvasImageSource & { width: number, height: number }} */
  let current = image;
  for (let at = 4; at >= level; at /= 2) {
    const canvas = document.createElement('canvas');
    canvas.width = nativeW * at;
    canvas.height = nativeH * at;
    const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(current, 0, 0, canvas.width, canvas.height);
    current = canvas;
    if (at === level) break;
  }
  if (typeof ImageBitmap !== 'undefined' && image instanceof ImageBitmap) image.close();
  return markStableCanvas(/** @type {HTMLCanvasElement} */ (current));
}

/** @param {CanvasImageSource} image @param {number} x @param {number} y @param {number} w @param {number} h */
function crop(image, x, y, w, h) {
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, w);
  canvas.height = Math.max(1, h);
  /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).drawImage(image, x, y, w, h, 0, 0, w, h);
  return markStableCanvas(canvas);
}
