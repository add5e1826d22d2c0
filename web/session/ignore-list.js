/**
 * The names whose chat this browser hides, in lower case, kept in local storage.
 * @typedef {{ getItem(key: string): string | null, setItem(key: string, value: string): void }} KeyValueStore
 */

const STORAGE_KEY = 'cv.ignore';
const MOST = 200;
const NAME_FIELD = 12;

export class IgnoreList {
  /** @param {KeyValueStore | null} storage */
  constructor(storage) {
    this.storage = storage;
    /** @type {Set<string>} */
    this.names = new Set(readNames(storage));
  }

  get size() {
    return this.names.size;
  }

  /** @param {string} name */
  has(name) {
    return this.names.has(name.toLowerCase());
  }

  /** @param {string} name @returns {boolean} false when already there or the list is full */
  add(name) {
    const key = name.toLowerCase();
    if (this.names.has(key) || this.names.size >= MOST) return false;
    this.names.add(key);
    this.save();
    return true;
  }

  /** @param {string} name @returns {boolean} false when it was not there */
  remove(name) {
    if (!this.names.delete(name.toLowerCase())) return false;
    this.save();
    return true;
  }

  /** The list as the server takes it: names that fit its field. */
  message() {
    const names = [...this.names].filter((name) => name.length <= NAME_FIELD).slice(0, MOST);
    return { type: 'ignoreList', names: names.map((name) => ({ name })) };
  }

  save() {
    try {
      this.storage?.setItem(STORAGE_KEY, JSON.stringify([...this.names]));
    } catch {
      // A full or refused store only costs keeping the list for the next visit.
    }
  }
}

/** @param {KeyValueStore | null} storage @returns {string[]} */
function readNames(storage) {
  let stored = null;
  try {
    stored = JSON.parse(storage?.getItem(STORAGE_KEY) ?? 'null');
  } catch {
    return [];
  }
  if (!Array.isArray(stored)) return [];
  return stored
    .filter((name) => typeof name === 'string' && name !== '')
    .map((name) => name.toLowerCase())
    .slice(0, MOST);
}
