import { CharacterArt, CharacterArtSetting, LookArt, characterPackLoader, decodeAtlas } from '../art/index.js';
import { lookCatalogue } from '../catalogue/index.js';
import { richBodyFrames } from '../classic/rich-body-frames.js';
import { gameFiles } from '../gamefiles/index.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The menus' richer art for the characters' bodies, made on first use and kept for the page's
 * life: the looks' art of "/art/looks.json" and "/art/looks-rgba.json", and the experimental
 * character sprites of "/art/chars.json" while "cv.art.chars" is "enhanced". Art that fails or
 * is not there leaves the game's own sprites.
 */

/** @type {import('../classic/rich-body-frames.js').BodyArtSource | null} */
let source = null;
/** @type {import('../classic/body-preview.js').BodyFrames | null} */
let frames = null;

/** @returns {import('../classic/rich-body-frames.js').BodyArtSource} */
export function menuBodyArt() {
  source ??= (() => {
    const fetcher = (/** @type {RequestInfo} */ url, /** @type {RequestInit} */ init) => fetch(url, init);
    const catalogue = lookCatalogue();
    const kinds = {
      isFullColour: (/** @type {string} */ key) => catalogue.lookIsFullColour(key),
      modelOf: (/** @type {string} */ key) => catalogue.entries.find((look) => look.art === key)?.model,
    };
    const looks = new LookArt(fetcher, { palette: '/art/looks.json', rgba: '/art/looks-rgba.json' }, decodeAtlas, kinds, characterPackLoader(fetcher));
    const setting = new CharacterArtSetting(prefStore);
    const spritesOn = () => setting.get() === 'enhanced';
    /** @type {Promise<CharacterArt | undefined> | null} */
    let characters = null;
    return {
      looks,
      spritesOn,
      characters: async () => {
        if (!spritesOn()) return undefined;
        characters ??= CharacterArt.load(fetcher).then((art) => {
          art.activate();
          return art;
        }, () => undefined);
        return characters;
      },
    };
  })();
  return source;
}

/** The menus' body frames over the game's files, with whether the character sprites are on. */
export function menuBodyFrames() {
  const art = menuBodyArt();
  frames ??= richBodyFrames(gameFiles, art);
  return { frames, sprites: art.spritesOn() };
}
