// Cosmetic looks drawn by their art key: the palette packs of "/art/looks.json" and, for looks
// the catalogue marks full colour, the packs of "/art/looks-rgba.json", which fall back to the
// palette form when they fail.
import { readKeyedManifest } from './art-manifests.js';
import { CHARACTER_PACK_LIMIT } from './character-pack.js';
import { fetchPack } from './fetch-pack.js';
import { LoadStates, fetchManifest, messageOf } from './load-states.js';
import { LOOK_PACK_LIMIT, readLookPack } from './look-pack.js';

/**
 * @typedef {import('./art-manifests.js').KeyedEntry} KeyedEntry
 * @typedef {{ isFullColour: (key: string) => boolean, modelOf: (key: string) => number | undefined }} LookKinds
 *   what the look catalogue tells of an art key
 */

const UNAVAILABLE = 'Look art unavailable';
const INVALID = 'Look art manifest invalid';

export class LookArt {
  /**
   * @param {typeof fetch} fetcher
   * @param {{ palette: string, rgba: string }} urls the two manifests
   * @param {import('./atlas-parts.js').ImageDecoder} decoder
   * @param {LookKinds} kinds
   * @param {import('./character-art.js').CharacterLoader} paletteLoader
   */
  constructor(fetcher, urls, decoder, kinds, paletteLoader) {
    this.fetcher = fetcher;
    this.urls = urls;
    this.decoder = decoder;
    this.kinds = kinds;
    this.paletteLoader = paletteLoader;
    /** @type {Promise<Map<string, KeyedEntry>> | undefined} */
    this.paletteList = undefined;
    /** @type {Promise<Map<string, KeyedEntry>> | undefined} */
    this.rgbaList = undefined;
    /** @type {Map<string, import('./character-pack.js').CharacterPack>} */
    this.palette = new Map();
    /** @type {Map<string, import('./look-pack.js').LookPack>} */
    this.rgba = new Map();
    /** @type {LoadStates<string>} */
    this.paletteLoads = new LoadStates();
    /** @type {LoadStates<string>} */
    this.rgbaLoads = new LoadStates();
    /** @type {(key: string) => void} */
    this.onReady = () => {};
  }

  /** @param {'palette' | 'rgba'} form */
  #list(form) {
    const read = async () => {
      const limit = form === 'palette' ? CHARACTER_PACK_LIMIT : LOOK_PACK_LIMIT;
      const json = await fetchManifest(this.fetcher, this.urls[form], UNAVAILABLE);
      return new Map(readKeyedManifest(json, 'looks', limit, INVALID).map((entry) => [entry.key, entry]));
    };
    if (form === 'palette') return (this.paletteList ??= read());
    return (this.rgbaList ??= read());
  }

  /** @param {string} key */
  #wantsRgba(key) {
    return this.kinds.isFullColour(key) && !this.rgbaLoads.failed.has(key);
  }

  /**
   * The full-colour frame of a look, when its pack is loaded and the image decoded.
   * @param {string} key @param {number} image @param {number} angle @param {number} step @param {boolean} dying
   */
  lookRgba(key, image, angle, step, dying) {
    const pack = this.rgba.get(key);
    if (!pack) return undefined;
    if (pack.failed.has(image)) {
      this.rgba.delete(key);
      this.rgbaLoads.ready.delete(key);
      this.rgbaLoads.fail(key, `Look art ${key}: image ${image}: ${pack.failed.get(image)}`);
      this.#loadPalette(key);
      return undefined;
    }
    return pack.look(image, angle, step, dying);
  }

  /**
   * The palette frame of a look; starts the load it needs otherwise.
   * @param {string} key @param {number} image @param {number} angle @param {number} step @param {boolean} dying
   */
  look(key, image, angle, step, dying) {
    const pack = this.palette.get(key);
    if (pack) return pack.look(image, angle, step, dying);
    if (this.#wantsRgba(key) && !this.rgba.has(key)) this.#loadRgba(key);
    else if (!this.#wantsRgba(key)) this.#loadPalette(key);
    return undefined;
  }

  /**
   * As `ArtStore` asks its providers: the full-colour frame first, then the palette one.
   * @param {number} image @param {number} angle @param {number} step @param {boolean} dying @param {unknown} [key]
   */
  provide(image, angle, step, dying, key) {
    if (typeof key !== 'string' || key === '') return undefined;
    return (this.#wantsRgba(key) ? this.lookRgba(key, image, angle, step, dying) : undefined) ?? this.look(key, image, angle, step, dying);
  }

  /** @param {string} key */
  #loadRgba(key) {
    if (this.rgbaLoads.busy(key)) return;
    const signal = this.rgbaLoads.start(key);
    this.#list('rgba').then((list) => {
      const entry = list.get(key);
      if (!entry) throw new Error(`Look art ${key}: no full-colour pack on this server`);
      return fetchPack({ label: `Look artwork (${key})`, entry, maxBytes: LOOK_PACK_LIMIT, decode: (bytes) => readLookPack(bytes, this.decoder), fetcher: this.fetcher }, signal);
    }).then((pack) => {
      const model = this.kinds.modelOf(key);
      if (model !== undefined && pack.model !== model) throw new Error(`Look art ${key}: model ${pack.model} where ${model} was expected`);
      this.rgba.set(key, pack);
      this.rgbaLoads.succeed(key);
      pack.onDecoded = () => this.onReady(key);
    }).catch((error) => {
      this.rgbaLoads.fail(key, messageOf(error));
      this.#loadPalette(key);
    });
  }

  /** @param {string} key */
  #loadPalette(key) {
    if (this.paletteLoads.busy(key)) return;
    const signal = this.paletteLoads.start(key);
    const model = this.kinds.modelOf(key);
    this.#list('palette').then((list) => {
      const entry = list.get(key);
      if (!entry) throw new Error(`Look art ${key}: not on this server`);
      return this.paletteLoader({ ...entry, model: model ?? 0 }, signal);
    }).then((pack) => {
      if (model !== undefined && pack.model !== model) throw new Error(`Look art ${key}: model ${pack.model} where ${model} was expected`);
      this.palette.set(key, pack);
      this.paletteLoads.succeed(key);
      this.onReady(key);
    }).catch((error) => this.paletteLoads.fail(key, messageOf(error)));
  }

  /** @param {string} key */
  loaded(key) {
    return this.palette.has(key) || this.rgba.has(key);
  }

  /** Missing in both forms: failed or not listed. @param {string} key */
  missing(key) {
    const rgbaGone = !this.kinds.isFullColour(key) || this.rgbaLoads.failed.has(key);
    return rgbaGone && this.paletteLoads.failed.has(key);
  }

  /** The key while it is loaded or loadable, else the fall-back. @param {string} key @param {string} fallback */
  drawn(key, fallback) {
    return this.missing(key) ? fallback : key;
  }

  get state() {
    const palette = this.paletteLoads.snapshot();
    const rgba = this.rgbaLoads.snapshot();
    return { ...palette, rgbaReady: rgba.ready, rgbaLoading: rgba.loading, rgbaFailed: rgba.failed };
  }

  get failures() {
    return [...this.rgbaLoads.failures, ...this.paletteLoads.failures];
  }
}
