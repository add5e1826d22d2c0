// Spell skins by key: the packs of "/art/skins.json", loaded once each, their parts cut one at
// a time across the page. A key longer than a pack's 24 characters (the Bard's effect art)
// stands for the pack named by its first 24.
import { readKeyedManifest } from './art-manifests.js';
import { CutQueue } from './atlas-parts.js';
import { fetchPack, readCapped } from './fetch-pack.js';
import { LoadStates, fetchManifest, messageOf } from './load-states.js';
import { packKeyOf } from './pack-fields.js';
import { SKIN_PACK_LIMIT, readSkinPack } from './skin-pack.js';

const MOST_REMEMBERED_KEYS = 1024;

export class SkinArt {
  /** @type {Map<unknown, string | undefined>} the pack key of each art key asked for */
  #packKeys = new Map();

  /**
   * @param {typeof fetch} fetcher
   * @param {string} manifestUrl
   * @param {import('./atlas-parts.js').ImageDecoder} decoder
   */
  constructor(fetcher, manifestUrl, decoder) {
    this.fetcher = fetcher;
    this.manifestUrl = manifestUrl;
    this.decoder = decoder;
    this.queue = new CutQueue();
    /** @type {Promise<Map<string, import('./art-manifests.js').KeyedEntry>> | undefined} */
    this.list = undefined;
    /** @type {Map<string, import('./skin-pack.js').SkinPack>} */
    this.packs = new Map();
    /** @type {LoadStates<string>} */
    this.loads = new LoadStates();
    /** @type {Set<string>} */
    this.prefetched = new Set();
    /** @type {(key: string) => void} told the pack's key */
    this.onReady = () => {};
  }

  /** @param {unknown} art */
  #packKey(art) {
    const known = this.#packKeys.get(art);
    if (known !== undefined || this.#packKeys.has(art)) return known;
    const key = packKeyOf(art);
    if (this.#packKeys.size < MOST_REMEMBERED_KEYS) this.#packKeys.set(art, key);
    return key;
  }

  #manifest() {
    return (this.list ??= fetchManifest(this.fetcher, this.manifestUrl, 'Spell skins unavailable')
      .then((json) => new Map(readKeyedManifest(json, 'skins', SKIN_PACK_LIMIT, 'Spell skin manifest invalid').map((entry) => [entry.key, entry]))));
  }

  /** Loads a skin once and starts cutting its parts. @param {string} art its art key */
  want(art) {
    const key = this.#packKey(art);
    if (key === undefined || this.loads.busy(key)) return;
    const signal = this.loads.start(key);
    this.#manifest().then((list) => {
      const entry = list.get(key);
      if (!entry) throw new Error(`Spell skin ${key}: not on this server`);
      return fetchPack({ label: `Spell skin (${key})`, entry, maxBytes: SKIN_PACK_LIMIT, decode: (bytes) => readSkinPack(bytes, this.decoder, this.queue), fetcher: this.fetcher }, signal);
    }).then((pack) => {
      if (pack.key !== key) throw new Error(`Spell skin ${key}: the pack is ${pack.key}'s`);
      this.packs.set(key, pack);
      this.loads.succeed(key);
      pack.atlas.onDecoded = () => this.onReady(key);
      pack.warm();
    }).catch((error) => this.loads.fail(key, messageOf(error)));
  }

  /** @param {string} key */
  pack(key) {
    return this.packs.get(this.#packKey(key) ?? '');
  }

  /** A part's frame n of a skin, asking for the skin when it is not there. @param {string} key @param {string} part @param {number} n */
  frame(key, part, n) {
    const pack = this.pack(key);
    if (!pack) {
      this.want(key);
      return undefined;
    }
    return pack.frame(part, n);
  }

  /** @param {string} key @param {string} part */
  count(key, part) {
    return this.pack(key)?.count(part) ?? 0;
  }

  /** @param {string} key @param {string} part */
  ready(key, part) {
    return this.pack(key)?.ready(part) ?? false;
  }

  /** @param {string} key */
  missing(key) {
    return this.loads.failed.has(this.#packKey(key) ?? '');
  }

  /** The key unless it failed, else the fall-back (which starts loading). @param {string} key @param {string} fallback */
  drawn(key, fallback) {
    if (!this.missing(key)) return key;
    this.want(fallback);
    return fallback;
  }

  /**
   * Downloads a skin's pack once at low priority (stopping past the pack limit), so a later
   * `want` finds it in the browser's cache.
   * @param {string} art its art key
   */
  prefetch(art) {
    const key = this.#packKey(art);
    if (key === undefined || this.prefetched.has(key) || this.loads.busy(key)) return;
    this.prefetched.add(key);
    this.#manifest().then(async (list) => {
      const entry = list.get(key);
      if (!entry) return;
      const response = await this.fetcher(entry.url, /** @type {RequestInit} */ ({ priority: 'low' }));
      if (response.ok) await readCapped(response, SKIN_PACK_LIMIT, `Spell skin (${key})`);
    }).catch(() => {});
  }

  get state() {
    return this.loads.snapshot();
  }

  get failures() {
    return this.loads.failures;
  }
}
