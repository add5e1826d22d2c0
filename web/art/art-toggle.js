// A switch for a kind of richer art: on, it loads once (each call a new revision that drops
// the answers of the ones before) and installs the result; off, it installs nothing.

/** @typedef {'off' | 'loading' | 'ready' | 'failed'} ToggleStatus */

/** @template T */
export class ArtToggle {
  /**
   * @param {(result: T | undefined) => void} install
   * @param {(signal: AbortSignal) => Promise<T>} loader
   */
  constructor(install, loader) {
    this.install = install;
    this.loader = loader;
    this.revision = 0;
    /** @type {T | undefined} */
    this.cached = undefined;
    /** @type {AbortController | undefined} */
    this.controller = undefined;
    /** @type {ToggleStatus} */
    this.status = 'off';
    this.disposed = false;
  }

  /** @param {boolean} on */
  setEnabled(on) {
    if (this.disposed) return;
    const revision = ++this.revision;
    this.controller?.abort();
    this.controller = undefined;
    if (!on) {
      this.install(undefined);
      this.status = 'off';
      return;
    }
    if (this.cached !== undefined) {
      this.install(this.cached);
      this.status = 'ready';
      return;
    }
    this.install(undefined);
    this.status = 'loading';
    const controller = new AbortController();
    this.controller = controller;
    this.loader(controller.signal).then((result) => {
      if (revision !== this.revision) return;
      this.cached = result;
      this.install(result);
      this.status = 'ready';
    }, () => {
      if (revision !== this.revision) return;
      this.install(undefined);
      this.status = 'failed';
    });
  }

  /** Drops the cached result, so the next switch-on loads again. */
  forget() {
    this.cached = undefined;
  }

  dispose() {
    this.revision += 1;
    this.controller?.abort();
    this.controller = undefined;
    this.disposed = true;
    this.status = 'off';
  }
}
