import { CharacterArtSetting } from '../../art/index.js';
import { goodEntry, readCharsManifest } from '../../art/art-manifests.js';
import { SPELL_FX_LIMIT } from '../../art/spell-fx-pack.js';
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

const SPELL_EFFECTS_KEY = 'art.spells';
const ENHANCED = 'enhanced';

/** What the page wants of the optional art now. */
export const wantedArt = () => ({ spellEffects: prefStore.get(SPELL_EFFECTS_KEY) === ENHANCED, characters: characterArt.get() === ENHANCED });

/** The spell-effect pack named by its manifest, fetched as the prefetch asks. @param {RequestInit} init */
async function spellEffectsPack(init) {
  const manifest = await fetch('/art/spells.json', { cache: 'no-cache' });
  if (!manifest.ok) throw new Error(`status ${manifest.status}`);
  const entry = await manifest.json();
  if (!goodEntry(entry, SPELL_FX_LIMIT)) throw new Error('Spell effect artwork manifest invalid');
  return fetch(entry.url, init);
}

async function characterPackUrls() {
  const response = await fetch('/art/chars.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`status ${response.status}`);
  return readCharsManifest(await response.json(), CHARACTER_PACK_LIMIT).map((entry) => entry.url);
}

export const pageArtPrefetch = new ArtPrefetch({
  wantSpellEffects: () => wantedArt().spellEffects,
  wantCharacters: () => wantedArt().characters,
  arenaLoading: arenaBusy.held,
  fetchSpellEffects: spellEffectsPack,
  characterPackUrls,
  fetchPack: (url, init) => fetch(url, init),
  slow: () => isSlowConnection(),
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
});
characterArt.onChange((choice) => {
  if (choice === ENHANCED) pageArtPrefetch.kick().catch(() => {});
});

/**
 * "Experimental spell FX": stored as "cv.art.spells"; switched on, its pack starts to come in
 * the background. The arena takes it from its next entry.
 * @param {'enhanced' | 'original'} choice
 */
export function setSpellEffectsArt(choice) {
  prefStore.set(SPELL_EFFECTS_KEY, choice);
  if (choice === ENHANCED) pageArtPrefetch.kick().catch(() => {});
}
