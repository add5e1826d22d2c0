import { pageStorage, readKey, writeKey } from './page-storage.js';

/**
 * Settings under the prefix "cv.": `get` gives the stored text or "" (missing key or failing
 * storage), `set` stores a text or does nothing when the storage fails.
 * @param {import('./page-storage.js').StorageSource} source
 */
export function createPrefStore(source) {
  return Object.freeze({
    /** @param {string} name */
    get: (name) => readKey(source, `cv.${name}`) ?? '',
    /** @param {string} name @param {string} text */
    set: (name, text) => writeKey(source, `cv.${name}`, String(text)),
  });
}

export const prefStore = createPrefStore(pageStorage);
