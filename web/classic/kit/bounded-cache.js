/**
 * A map of at most `limit` entries, emptied wholesale when full, for caches of copies made
 * per colour or per function that painters may ask for without bound.
 * @template T
 */
export class BoundedCache {
  /** @param {number} limit */
  constructor(limit) {
    this.limit = limit;
    /** @type {Map<string, T>} */
    this.map = new Map();
  }

  /** @param {string} key @param {() => T} make */
  get(key, make) {
    let value = this.map.get(key);
    if (value === undefined) {
      if (this.map.size >= this.limit) this.map.clear();
      value = make();
      this.map.set(key, value);
    }
    return value;
  }

  clear() {
    this.map.clear();
  }

  get size() {
    return this.map.size;
  }
}
