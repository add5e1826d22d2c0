import { CharacterArtSetting } from '../../art/index.js';
import { readCharsManifest } from '../../art/art-manifests.js';
import { CHARACTER_PACK_LIMIT } from '../../art/index.js';
import { prefStore } from '../pref-store.js';
import { ArtPrefetch } from './art-prefetch.js';
import { isSlowConnection } from './connection-speed.js';

/**
 * The page's one background art download, and the count of arena entries under way that it
 * waits for.
 */

let entries = 0;

/** An arena entry is loading: background art downloads wait. */
export const arenaBusy = Object.freeze({
  add: () => {
    entries += 1;
  },
  release: () => {
    entries = Math.max(0, entries - 1);
  },
  held: () => entries > 0,
});

const characterArt = new CharacterArtSetting(prefStore);

/** What the page wants of the optional art now. */
export const wantedArt = () => ({ spellEffects: false, characters: characterArt.get() === 'enhanced' });

async function characterPackUrls() {
  const response = await fetch('/art/chars.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`status ${response.status}`);
  return readCharsManifest(await response.json(), CHARACTER_PACK_LIMIT).map((entry) => entry.url);
}

// The spell-effect pack has no setting in this build: only the character packs are fetched.
export const pageArtPrefetch = new ArtPrefetch({
  wantSpellEffects: () => wantedArt().spellEffects,
  wantCharacters: () => wantedArt().characters,
  arenaLoading: arenaBusy.held,
  fetchSpellEffects: () => Promise.reject(new Error('no spell-effect pack in this build')),
  characterPackUrls,
  fetchPack: (url, init) => fetch(url, init),
  slow: () => isSlowConnection(),
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
});
characterArt.onChange((choice) => {
  if (choice === 'enhanced') pageArtPrefetch.kick().catch(() => {});
});
