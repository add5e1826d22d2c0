import { pageStorage, readKey, removeKey, writeKey } from './page-storage.js';

/**
 * Settings under the prefix "cv.": `get` gives the stored text or "" (missing key or failing
 * storage), `set` stores a text and `remove` deletes the key, both doing nothing when the
 * storage fails.
 * @param {import('./page-storage.js').StorageSource} source
 */
export function createPrefStore(source) {
  return Object.freeze({
    /** @param {string} name */
    get: (name) => readKey(source, `cv.${name}`) ?? '',
    /** @param {string} name @param {string} text */
    set: (name, text) => writeKey(source, `cv.${name}`, String(text)),
    /** @param {string} name */
    remove: (name) => removeKey(source, `cv.${name}`),
  });
}

export const prefStore = createPrefStore(pageStorage);
