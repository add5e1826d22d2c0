/**
 * One setting over the settings store: read once, then kept in memory, so that a storage that
 * cannot be written still keeps a change for the rest of the page's life.
 * @template T
 * @typedef {{ read: (prefs: Prefs) => T, write: (prefs: Prefs, value: T) => void }} SettingCodec
 * @typedef {Pick<typeof import('../shell/pref-store.js').prefStore, 'get' | 'set' | 'remove'>} Prefs
 */

/** @template T */
export class StoredSetting {
  /** @type {{ value: T } | null} */
  #held = null;
  /** @type {Set<(value: T) => void>} */
  #listeners = new Set();

  /**
   * @param {Prefs} prefs
   * @param {SettingCodec<T>} codec
   */
  constructor(prefs, codec) {
    this.prefs = prefs;
    this.codec = codec;
  }

  /** @returns {T} */
  get() {
    this.#held ??= { value: this.codec.read(this.prefs) };
    return this.#held.value;
  }

  /**
   * Stores the value, keeps it and tells the listeners.
   * @param {T} value
   */
  set(value) {
    this.codec.write(this.prefs, value);
    this.#held = { value };
    for (const listener of [...this.#listeners]) listener(value);
  }

  /**
   * @param {(value: T) => void} listener
   * @returns {() => void} unsubscribes
   */
  subscribe(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }
}
