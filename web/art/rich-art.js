import { lookCatalogue } from '../catalogue/look-catalogue.js';
import { shownSkin, skinCatalogue } from '../catalogue/skin-catalogue.js';
import { prefStore } from '../shell/pref-store.js';
import { applyArenaArt } from './apply-arena-art.js';
import { loadArenaArt } from './arena-art.js';
import { ArtToggle } from './art-toggle.js';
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
  /** @type {ArtToggle<import('./spell-fx-pack.js').SpellFxPack>} */
  #spellFxSwitch;
  /** @type {ArtToggle<CharacterArt>} */
  #charactersSwitch;
  /** @type {Promise<unknown>} the character packs' latest load */
  #charactersLoad = Promise.resolve();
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
    this.#spellFxSwitch = new ArtToggle((pack) => {
      this.spellFx = pack;
      for (const bank of this.#banks) this.#install(bank);
    }, (signal) => this.#noted(loadSpellFxArt(signal, { fetcher, decoder, worker: worker() }), signal));
    this.#charactersSwitch = new ArtToggle((art) => this.#useCharacters(art), (signal) => {
      const load = this.#noted(CharacterArt.load(fetcher), signal);
      this.#charactersLoad = load;
      return load;
    });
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
    switchTo(this.#spellFxSwitch, this.prefs.get('art.spells') === ENHANCED);
    switchTo(this.#charactersSwitch, this.characterSetting.get() === ENHANCED);
    this.characters?.activate();
  }

  /** @param {import('./art-store.js').ArtStore} sprites */
  release(sprites) {
    this.#banks.delete(sprites);
    if (this.#banks.size === 0 && !this.#bodiesShown) this.characters?.deactivate();
  }

  /** @param {import('./art-store.js').ArtStore} sprites */
  #install(sprites) {
    sprites.providers = richArtProviders({ lookArt: this.looks, characterArt: this.characters });
    sprites.spellFx = this.spellFx;
  }

  /** @param {CharacterArt | undefined} art the character packs switched on, or none */
  #useCharacters(art) {
    if (this.characters !== art) this.characters?.deactivate();
    this.characters = art;
    if (art && (this.#banks.size > 0 || this.#bodiesShown)) art.activate();
    for (const bank of this.#banks) this.#install(bank);
  }

  /**
   * A load whose failure is noted, unless it was switched off meanwhile.
   * @template T @param {Promise<T>} load @param {AbortSignal} signal @returns {Promise<T>}
   */
  #noted(load, signal) {
    return load.catch((error) => {
      if (!signal.aborted) this.#failed(error);
      throw error;
    });
  }

  /** @returns {Promise<CharacterArt | undefined>} */
  #loadCharacters() {
    switchTo(this.#charactersSwitch, true);
    return this.#charactersLoad.then(() => this.characters, () => undefined);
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
   * @template P
   * @param {P} player
   * @param {P} me the own player
   * @param {(player: P) => number | undefined} wireOf a player's skin number on the wire
   * @returns {string | null}
   */
  playerSkin(player, me, wireOf) {
    const art = (/** @type {P} */ who) => this.skinsCatalogue.skinArtOf(Number(wireOf(who)) || 0);
    return shownSkin(player, { me, mine: player === me ? art(me) : undefined, showOthers: this.prefs.get('skins.others') !== 'hide', skinOf: art }) ?? null;
  }
}

/**
 * Switches a kind of art on or off; a load under way or done is kept, a failed one is tried
 * again.
 * @param {ArtToggle<any>} toggle @param {boolean} on
 */
function switchTo(toggle, on) {
  const running = toggle.status === 'loading' || toggle.status === 'ready';
  if (on !== running) toggle.setEnabled(on);
}

/** @type {RichArt | null} */
let pageArt = null;

/** The page's one `RichArt`. */
export function pageRichArt() {
  pageArt ??= new RichArt();
  return pageArt;
}
