// The page's switch between the enhanced character art and the game's own sprites, kept as
// "cv.art.chars" ("enhanced" or "original"); the older "cv.art.op" is copied once.

/** @typedef {'enhanced' | 'original'} CharacterArtChoice */

const KEY = 'art.chars';
const OLDER_KEY = 'art.op';
const CHOICES = ['enhanced', 'original'];

export class CharacterArtSetting {
  /** @param {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs */
  constructor(prefs) {
    this.prefs = prefs;
    /** @type {Set<(choice: CharacterArtChoice) => void>} */
    this.listeners = new Set();
    const older = prefs.get(OLDER_KEY);
    if (prefs.get(KEY) === '' && CHOICES.includes(older)) prefs.set(KEY, older);
  }

  /** @returns {CharacterArtChoice} */
  get() {
    return this.prefs.get(KEY) === 'original' ? 'original' : 'enhanced';
  }

  /** @param {CharacterArtChoice} choice */
  set(choice) {
    if (!CHOICES.includes(choice)) return;
    this.prefs.set(KEY, choice);
    for (const listener of this.listeners) listener(choice);
  }

  /** @param {(choice: CharacterArtChoice) => void} listener @returns {() => void} stops listening */
  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
}
