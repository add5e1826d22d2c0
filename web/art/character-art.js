// The character art: the packs of "/art/chars.json" loaded per model while the art is active,
// put in front of the models' own images.
import { readCharsManifest } from './art-manifests.js';
import { CHARACTER_PACK_LIMIT, readCharacterPack } from './character-pack.js';
import { modelOfImage } from './character-models.js';
import { fetchPack } from './fetch-pack.js';
import { LoadStates, fetchManifest, messageOf } from './load-states.js';

/**
 * @typedef {import('./character-pack.js').CharacterPack} CharacterPack
 * @typedef {import('./art-manifests.js').ModelEntry} ModelEntry
 * @typedef {(entry: ModelEntry, signal: AbortSignal) => Promise<CharacterPack>} CharacterLoader
 */

/**
 * Loads character packs (and palette look packs, which share the format), each kept by its
 * SHA-256 for the loader's life; a second request for the same hash reuses it.
 * @param {typeof fetch} fetcher
 * @returns {CharacterLoader}
 */
export function characterPackLoader(fetcher) {
  /** @type {Map<string, Promise<CharacterPack>>} */
  const byHash = new Map();
  return (entry, signal) => {
    let pack = byHash.get(entry.sha256);
    if (!pack) {
      pack = fetchPack({ label: `Character artwork (model ${entry.model})`, entry, maxBytes: CHARACTER_PACK_LIMIT, decode: readCharacterPack, fetcher }, signal);
      byHash.set(entry.sha256, pack);
      pack.catch(() => byHash.delete(entry.sha256));
    }
    return pack.then((loaded) => {
      if (signal.aborted) throw new Error('Character artwork request cancelled');
      return loaded;
    });
  };
}

export class CharacterArt {
  /**
   * Reads "/art/chars.json".
   * @param {typeof fetch} fetcher
   * @param {CharacterLoader} [loader]
   */
  static async load(fetcher, loader = characterPackLoader(fetcher)) {
    const json = await fetchManifest(fetcher, '/art/chars.json', 'Character artwork unavailable');
    return new CharacterArt(readCharsManifest(json, CHARACTER_PACK_LIMIT), loader);
  }

  /** @param {ModelEntry[]} entries @param {CharacterLoader} loader */
  constructor(entries, loader) {
    this.entries = new Map(entries.map((entry) => [entry.model, entry]));
    this.loader = loader;
    this.active = false;
    /** @type {Map<number, CharacterPack>} */
    this.packs = new Map();
    /** @type {LoadStates<number>} */
    this.loads = new LoadStates();
    this.failureTold = false;
    /** @type {(model: number) => void} */
    this.onReady = () => {};
    /** @type {(message: string) => void} */
    this.onFailure = () => {};
  }

  activate() {
    this.active = true;
    this.loads.failed.clear();
    this.failureTold = false;
  }

  deactivate() {
    this.active = false;
    this.loads.abortAll();
  }

  get state() {
    return this.loads.snapshot();
  }

  get failures() {
    return this.loads.failures;
  }

  /**
   * The pack's frame for one of a model's images; asks for the pack when it is not loaded.
   * @param {number} image @param {number} angle @param {number} step @param {boolean} dying
   */
  look(image, angle, step, dying) {
    const owner = modelOfImage(image);
    if (!owner) return undefined;
    const pack = this.packs.get(owner.model);
    if (pack) return pack.look(image, angle, step, dying);
    this.want(owner.model);
    return undefined;
  }

  /** Loads a model's pack while active, once. @param {number} model */
  want(model) {
    const entry = this.entries.get(model);
    if (!this.active || !entry || this.loads.busy(model)) return;
    const signal = this.loads.start(model);
    this.loader(entry, signal).then((pack) => {
      if (signal.aborted) return;
      if (pack.model !== model) throw new Error(`Character pack: model ${pack.model} where ${model} was listed`);
      this.packs.set(model, pack);
      this.loads.succeed(model);
      this.onReady(model);
    }).catch((error) => {
      if (signal.aborted) return;
      this.loads.fail(model, messageOf(error));
      if (!this.failureTold) {
        this.failureTold = true;
        this.onFailure(messageOf(error));
      }
    });
  }
}
