/**
 * The browser's local storage, reached so that a blocked or failing storage never stops the
 * page: reads give null, writes and removals are dropped, listing gives null.
 * @typedef {Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'key' | 'length'>} KeyStore
 * @typedef {() => KeyStore | null | undefined} StorageSource
 */

/** The page's own storage; reading `localStorage` itself throws where storage is blocked. */
export const pageStorage = () => globalThis.localStorage;

/**
 * @param {StorageSource} source
 * @param {string} key
 * @returns {string | null}
 */
export function readKey(source, key) {
  try {
    const storage = source();
    return storage ? storage.getItem(key) : null;
  } catch {
    return null;
  }
}

/**
 * @param {StorageSource} source
 * @param {string} key
 * @param {string} value
 */
export function writeKey(source, key, value) {
  try {
    source()?.setItem(key, value);
  } catch {
    // Blocked or full storage: the setting lasts for this page only.
  }
}

/**
 * @param {StorageSource} source
 * @param {string} key
 */
export function removeKey(source, key) {
  try {
    source()?.removeItem(key);
  } catch {
    // Blocked storage: nothing was kept anyway.
  }
}

/**
 * @param {StorageSource} source
 * @returns {string[] | null} null when the storage cannot be listed
 */
export function listKeys(source) {
  try {
    const storage = source();
    if (!storage) return null;
    const keys = [];
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key !== null) keys.push(key);
    }
    return keys;
  } catch {
    return null;
  }
}

/** The page's storage as a key store that never fails: what the session keeps its lists in. */
export const pageKeyStore = Object.freeze({
  /** @param {string} key */
  getItem: (key) => readKey(pageStorage, key),
  /** @param {string} key @param {string} value */
  setItem: (key, value) => writeKey(pageStorage, key, value),
  /** @param {string} key */
  removeItem: (key) => removeKey(pageStorage, key),
});
