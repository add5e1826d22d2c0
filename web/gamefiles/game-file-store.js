import { FetchFailure, failureKind } from './fetch-failure.js';
import { fetchWithRetry, readBytes, readJson } from './fetch-retry.js';
import { customGridNumber, encodedPath, pathKey } from './game-paths.js';
import { LoadMap } from './load-map.js';

/**
 * The game's files as the live server offers them under the base ("/game" in the page). Every
 * file is fetched once and kept for the page's life, except the custom grids' files, which
 * may change under the page. Listings come from the server's file index
 * ("/game-derived/files.json": lower-case folder path to its file names), or, in mode "dir",
 * from the folder itself.
 *
 * @typedef {import('./fetch-retry.js').RetryOptions} RetryOptions
 * @typedef {Record<string, string[]>} FileIndex
 */

const FILE_INDEX = '/game-derived/files.json';

/** @param {unknown} value @returns {value is Record<string, unknown>} */
function isRecord(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** @param {unknown} names */
function fileNames(names) {
  return Array.isArray(names) ? names.filter((name) => typeof name === 'string') : [];
}

/**
 * @template T
 * @param {Promise<T>} load
 * @param {AbortSignal} [signal] abandons the wait, not the load
 * @returns {Promise<T>}
 */
function abandonable(load, signal) {
  if (!signal) return load;
  return new Promise((resolve, reject) => {
    const onAbort = () => reject(signal.reason ?? new Error('request cancelled'));
    if (signal.aborted) {
      onAbort();
      return;
    }
    signal.addEventListener('abort', onAbort, { once: true });
    load.then(resolve, reject).finally(() => signal.removeEventListener('abort', onAbort));
  });
}

export class GameFileStore {
  /**
   * @param {{ base?: string, listing?: 'manifest' | 'dir', opts?: RetryOptions }} [options]
   */
  constructor({ base = '/game', listing = 'manifest', opts = {} } = {}) {
    this.base = base.replace(/\/+$/, '');
    this.listing = listing;
    this.opts = opts;
    /** @type {LoadMap<Uint8Array | undefined>} */
    this.files = new LoadMap();
    /** @type {Promise<FileIndex> | null} */
    this.manifest = null;
    /** @type {((label: string, attempt: number, reason: string) => void) | null} */
    this.onRetry = null;
  }

  /**
   * Fetches with the store's retries; a "missing" answer gives `missing`.
   * @template T, M
   * @param {string} label what `onRetry` names
   * @param {string} url
   * @param {(response: Response) => Promise<T>} reader
   * @param {M} missing
   * @param {RequestInit} [init]
   * @returns {Promise<T | M>}
   */
  async get(label, url, reader, missing, init) {
    try {
      return await fetchWithRetry(url, reader, this.retryOptions(label, init));
    } catch (error) {
      if (failureKind(error) === 'missing') return missing;
      throw error;
    }
  }

  /**
   * The store's retry options for one load, its retries told to `onRetry` under `label`.
   * @param {string} label
   * @param {RequestInit} [init]
   * @returns {RetryOptions}
   */
  retryOptions(label, init) {
    return {
      ...this.opts,
      init: { ...this.opts.init, ...init },
      onRetry: (attempt, reason) => {
        try {
          this.onRetry?.(label, attempt, reason);
        } catch {
          // A listener's fault does not stop the load.
        }
      },
    };
  }

  /** @param {string} path */
  fileUrl(path) {
    return `${this.base}/${encodedPath(path)}`;
  }

  /**
   * The file's bytes, or nothing when the server has no such file.
   * @param {string} path
   * @param {AbortSignal} [signal]
   * @returns {Promise<Uint8Array | undefined>}
   */
  read(path, signal) {
    const load = () => this.get(path, this.fileUrl(path), readBytes, undefined);
    if (customGridNumber(path) !== undefined) return abandonable(load(), signal);
    return abandonable(this.files.get(pathKey(path), load), signal);
  }

  /**
   * The names of the files in a folder; an empty array for an unknown folder.
   * @param {string} directory
   * @returns {Promise<string[]>}
   */
  async list(directory) {
    const key = pathKey(directory);
    if (this.listing === 'dir') {
      const folder = encodedPath(directory);
      const names = await this.get(directory, `${this.base}/${folder}${folder ? '/' : ''}?list`, readJson, []);
      return fileNames(names);
    }
    const grid = customGridNumber(key);
    const index = grid === undefined
      ? await this.fileIndex()
      : await this.get(`grid ${grid}'s files`, `/game-derived/files/${grid}.json`, readJson, {}, { cache: 'no-cache' });
    return isRecord(index) ? fileNames(index[key]) : [];
  }

  /**
   * The file index, fetched once and shared; an absent or empty index is asked for again at
   * the next listing, and so is a failed one.
   * @returns {Promise<FileIndex>}
   */
  fileIndex() {
    if (this.manifest) return this.manifest;
    const load = this.get("the files' index", FILE_INDEX, readJson, undefined, { cache: 'no-cache' });
    const kept = load.then((index) => {
      if (!isRecord(index) || Object.keys(index).length === 0) {
        if (this.manifest === kept) this.manifest = null;
        return {};
      }
      return /** @type {FileIndex} */ (index);
    }, (error) => {
      if (this.manifest === kept) this.manifest = null;
      throw error;
    });
    this.manifest = kept;
    return kept;
  }
}

/**
 * A game file read as text, one character per byte, or nothing.
 * @param {GameFileStore} store
 * @param {string} path
 */
export async function readGameText(store, path) {
  const bytes = await store.read(path);
  return bytes === undefined ? undefined : latin1(bytes);
}

/**
 * A game file that must exist.
 * @param {GameFileStore} store
 * @param {string} path
 */
export async function readGameFile(store, path) {
  const bytes = await store.read(path);
  if (bytes === undefined) throw new FetchFailure(`missing game file: ${path}`, 'missing');
  return bytes;
}

/** @param {Uint8Array} bytes one character per byte */
export function latin1(bytes) {
  let text = '';
  for (let start = 0; start < bytes.length; start += 8192) {
    text += String.fromCharCode.apply(null, /** @type {number[]} */ (/** @type {unknown} */ (bytes.subarray(start, start + 8192))));
  }
  return text;
}
