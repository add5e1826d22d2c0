// Settings stores over the shared fake storages.
import { createPrefStore } from '../../../web/shell/pref-store.js';
import { FullStorage, MemoryStorage, ThrowingStorage, sourceOf } from '../shell/storages.js';

/** @param {Record<string, string>} [entries] */
export function memoryPrefs(entries = {}) {
  const storage = new MemoryStorage(entries);
  return { storage, prefs: createPrefStore(sourceOf(storage)) };
}

export const throwingPrefs = () => createPrefStore(sourceOf(new ThrowingStorage()));
/** @param {Record<string, string>} [entries] */
export const fullPrefs = (entries = {}) => createPrefStore(sourceOf(new FullStorage(entries)));
