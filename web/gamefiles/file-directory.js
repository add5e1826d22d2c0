import { isPassingFailure } from './fetch-failure.js';
import { latin1 } from './game-file-store.js';
import { pathKey } from './game-paths.js';
import { LoadMap } from './load-map.js';

/**
 * The store's files in any letter case: a file exists when its folder's listing names it, and
 * files that do not exist are never fetched.
 */
export class FileDirectory {
  /** @param {import('./game-file-store.js').GameFileStore} store */
  constructor(store) {
    this.store = store;
    /** @type {LoadMap<Set<string>>} */
    this.listings = new LoadMap();
  }

  /** @param {string} path */
  async has(path) {
    const cut = path.lastIndexOf('/');
    const folder = cut < 0 ? '' : path.slice(0, cut);
    const names = await this.listings.get(pathKey(folder), async () => {
      try {
        return new Set((await this.store.list(folder)).map((name) => name.toLowerCase()));
      } catch (error) {
        if (isPassingFailure(error)) throw error;
        return new Set();
      }
    });
    return names.has(path.slice(cut + 1).toLowerCase());
  }

  /** @param {string} path */
  async read(path) {
    return (await this.has(path)) ? this.store.read(path) : undefined;
  }

  /** @param {string} path */
  async readText(path) {
    const bytes = await this.read(path);
    return bytes === undefined ? undefined : latin1(bytes);
  }
}
