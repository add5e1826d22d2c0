/**
 * Loads by key, shared by everyone who asks while the key is kept. A load that fails is
 * forgotten, so that the next `get` tries again.
 * @template T
 */
export class LoadMap {
  /** @type {Map<string, Promise<T>>} */
  #loads = new Map();

  /**
   * @param {string} key
   * @param {() => Promise<T>} load started only when the key holds no load
   * @returns {Promise<T>}
   */
  get(key, load) {
    const kept = this.#loads.get(key);
    if (kept) return kept;
    const started = Promise.resolve().then(load);
    this.#loads.set(key, started);
    started.catch(() => {
      if (this.#loads.get(key) === started) this.#loads.delete(key);
    });
    return started;
  }

  /** @param {string} key */
  has(key) {
    return this.#loads.has(key);
  }

  /** @param {string} key */
  forget(key) {
    this.#loads.delete(key);
  }

  clear() {
    this.#loads.clear();
  }

  get size() {
    return this.#loads.size;
  }
}
