// Storages for the settings tests: an ordinary one over a Map, and ones that fail.

export class MemoryStorage {
  constructor(entries = {}) {
    this.map = new Map(Object.entries(entries));
  }

  get length() {
    return this.map.size;
  }

  key(index) {
    return [...this.map.keys()][index] ?? null;
  }

  getItem(key) {
    return this.map.has(key) ? this.map.get(key) : null;
  }

  setItem(key, value) {
    this.map.set(key, String(value));
  }

  removeItem(key) {
    this.map.delete(key);
  }

  entries() {
    return Object.fromEntries(this.map);
  }
}

/** Every operation throws, as a storage blocked by the browser's privacy settings does. */
export class ThrowingStorage {
  get length() {
    throw new DOMException('blocked', 'SecurityError');
  }

  key() {
    throw new DOMException('blocked', 'SecurityError');
  }

  getItem() {
    throw new DOMException('blocked', 'SecurityError');
  }

  setItem() {
    throw new DOMException('blocked', 'SecurityError');
  }

  removeItem() {
    throw new DOMException('blocked', 'SecurityError');
  }
}

/** Reads work, writes fail: a full storage. */
export class FullStorage extends MemoryStorage {
  setItem() {
    throw new DOMException('full', 'QuotaExceededError');
  }
}

/** The sources the modules take: a storage, or the getter of a blocked one that throws. */
export const sourceOf = (storage) => () => storage;
export const blockedSource = () => {
  throw new DOMException('localStorage is blocked', 'SecurityError');
};
