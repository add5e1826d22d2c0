import { lookCatalogue } from '../catalogue/look-catalogue.js';
import { skinCatalogue } from '../catalogue/skin-catalogue.js';
import { prefStore } from '../shell/pref-store.js';
import { applyArenaArt } from './apply-arena-art.js';
import { loadArenaArt } from './arena-art.js';
import { CharacterArtSetting } from './character-art-setting.js';
import { CharacterArt, characterPackLoader } from './character-art.js';
import { decodeAtlas } from './decode-atlas.js';
import { pageDecodeWorkerClient } from './decode-worker-client.js';
import { LookArt } from './look-art.js';
import { richArtProviders } from './rich-art-providers.js';
import { SkinArt } from './skin-art.js';
import { loadSpellFxArt } from './spell-fx-art.js';

/**
 * The page's richer art, made on first use and kept for the page's life, shared by the menus
 * and the arena: the spell skins (the Druid's and the Bard's effect art among them), the looks,
 * the character packs while that art is on, the spell-effect pack while "cv.art.spells" is
 * "enhanced", and each arena's HD packs while "cv.art.arena" is. Each pack is asked for once
 * (the last HD texture pack is kept for the next arena); what fails or never comes leaves the
 * game's own art.
 *
 * @typedef {{ get: (name: string) => string, set: (name: string, text: string) => void }} Prefs
 * @typedef {{ fetcher?: typeof fetch, decoder?: import('./atlas-parts.js').ImageDecoder, prefs?: Prefs,
 *   worker?: () => import('./spell-fx-pack.js').WorkerClient | undefined }} RichArtSources
 * @typedef {import('../classic/rich-body-frames.js').BodyArtSource} BodyArtSource
 */

const ENHANCED = 'enhanced';

export class RichArt {
  /** @type {import('./spell-fx-pack.js').SpellFxPack | undefined} */
  spellFx = undefined;
  /** @type {CharacterArt | undefined} */
  characters = undefined;
  /** @type {string[]} what failed to load, once each */
  failures = [];
  /** @type {Promise<unknown> | null} */
  #spellFxLoad = null;
  /** @type {Promise<CharacterArt | undefined> | null} */
  #charactersLoad = null;
  /** @type {Set<import('./art-store.js').ArtStore>} the sprite banks that take what loads later */
  #banks = new Set();
  /** @type {import('./arena-art.js').KeptTextures} */
  #keptTextures = {};
  /** whether the menus' bodies have asked for the character packs: they stay active from then on */
  #bodiesShown = false;
  /** @type {BodyArtSource | null} */
  #bodyArt = null;

  /** @param {RichArtSources} [sources] */
  constructor({ fetcher = (url, init) => fetch(url, init), decoder = decodeAtlas, prefs = prefStore, worker = pageDecodeWorkerClient } = {}) {
    this.fetcher = fetcher;
    this.decoder = decoder;
    this.prefs = prefs;
    this.worker = worker;
    this.looksCatalogue = lookCatalogue();
    this.skinsCatalogue = skinCatalogue();
    this.skins = new SkinArt(fetcher, '/art/skins.json', decoder);
    const catalogue = this.looksCatalogue;
    const kinds = {
      isFullColour: (/** @type {string} */ key) => catalogue.lookIsFullColour(key),
      modelOf: (/** @type {string} */ key) => catalogue.entries.find((look) => look.art === key)?.model,
    };
    this.looks = new LookArt(fetcher, { palette: '/art/looks.json', rgba: '/art/looks-rgba.json' }, decoder, kinds, characterPackLoader(fetcher));
    this.characterSetting = new CharacterArtSetting(prefs);
  }

  /**
   * Puts the richer art in front of a sprite bank for an arena's life and starts the loads
   * that are switched on; `release` takes it off again.
   * @param {import('./art-store.js').ArtStore} sprites
   */
  attach(sprites) {
    this.#banks.add(sprites);
    sprites.skins = this.skins;
    this.#install(sprites);
    if (this.prefs.get('art.spells') === ENHANCED) this.#loadSpellFx();
    if (this.characterSetting.get() === ENHANCED) this.#loadCharacters();
    this.characters?.activate();
  }

  /** @param {import('./art-store.js').ArtStore} sprites */
  release(sprites) {
    this.#banks.delete(sprites);
    if (this.#banks.size === 0 && !this.#bodiesShown) this.characters?.deactivate();
  }

  /** @param {import('./art-store.js').ArtStore} sprites */
  #install(sprites) {
    const active = this.characterSetting.get() === ENHANCED ? this.characters : undefined;
    sprites.providers = richArtProviders({ lookArt: this.looks, characterArt: active });
    sprites.spellFx = this.spellFx;
  }

  #loadSpellFx() {
    this.#spellFxLoad ??= loadSpellFxArt(undefined, { fetcher: this.fetcher, decoder: this.decoder, worker: this.worker() }).then((pack) => {
      this.spellFx = pack;
      for (const bank of this.#banks) this.#install(bank);
    }, (error) => this.#failed(error));
  }

  /** @returns {Promise<CharacterArt | undefined>} */
  #loadCharacters() {
    this.#charactersLoad ??= CharacterArt.load(this.fetcher).then((art) => {
      this.characters = art;
      if (this.#banks.size > 0 || this.#bodiesShown) art.activate();
      for (const bank of this.#banks) this.#install(bank);
      return art;
    }, (error) => {
      this.#failed(error);
      return undefined;
    });
    return this.#charactersLoad;
  }

  /**
   * The bodies' art for the menus' figures and previews: the same looks and, while
   * "cv.art.chars" is "enhanced", the same character packs as the arena, kept active.
   * @returns {BodyArtSource}
   */
  bodyArt() {
    const spritesOn = () => this.characterSetting.get() === ENHANCED;
    this.#bodyArt ??= {
      looks: this.looks,
      spritesOn,
      characters: async () => {
        if (!spritesOn()) return undefined;
        if (!this.#bodiesShown) {
          this.#bodiesShown = true;
          this.characters?.activate();
        }
        return this.#loadCharacters();
      },
    };
    return this.#bodyArt;
  }

  /**
   * An arena's HD packs put in use when they arrive, while "cv.art.arena" is "enhanced"
   * ("cv.art.texPlaceholder" "1" lets placeholder packs in); nothing after `signal` aborts.
   * @param {number} n the arena's number
   * @param {{ arena: any, renderer: { sky: unknown }, workerPool?: any }} context
   * @param {AbortSignal} signal
   * @returns {Promise<ReturnType<typeof applyArenaArt> | null>} what was applied
   */
  async arenaArt(n, context, signal) {
    if (this.prefs.get('art.arena') !== ENHANCED) return null;
    try {
      const art = await loadArenaArt(n, signal, {
        fetcher: this.fetcher, decoder: this.decoder, allowPlaceholder: this.prefs.get('art.texPlaceholder') === '1', kept: this.#keptTextures,
      });
      if (signal.aborted) return null;
      for (const note of art.failed) this.#failed(note);
      return applyArenaArt(context, art);
    } catch (error) {
      if (!signal.aborted) this.#failed(error);
      return null;
    }
  }

  /** @param {unknown} error */
  #failed(error) {
    this.failures.push(error instanceof Error ? error.message : String(error));
  }

  /**
   * The skin a player's spells wear: the own chosen one, another's while others' skins are
   * shown ("cv.skins.others").
   * @param {number} wire the player's skin number on the wire
   * @param {boolean} own
   * @returns {string | null}
   */
  skinOfWire(wire, own) {
    if (!own && this.prefs.get('skins.others') === 'hide') return null;
    return this.skinsCatalogue.skinArtOf(wire) ?? null;
  }
}

/** @type {RichArt | null} */
let pageArt = null;

/** The page's one `RichArt`. */
export function pageRichArt() {
  pageArt ??= new RichArt();
  return pageArt;
}
