// The live server's art manifests: where each pack lies, its SHA-256 and its size.
import { isKey, isObject, whole } from './pack-fields.js';

/**
 * @typedef {{ url: string, sha256: string, bytes: number }} PackEntry
 * @typedef {PackEntry & { key: string }} KeyedEntry
 * @typedef {PackEntry & { model: number }} ModelEntry
 */

const ART_URL = /^\/art\/[A-Za-z0-9_.-]+$/;
const SHA256 = /^[0-9a-f]{64}$/;

/** @param {unknown} url */
export const isArtUrl = (url) => typeof url === 'string' && ART_URL.test(url);

/** @param {unknown} hash */
export const isSha256 = (hash) => typeof hash === 'string' && SHA256.test(hash);

/**
 * Whether an entry's place, hash and size follow the rules.
 * @param {any} entry
 * @param {number} limit
 */
export function goodEntry(entry, limit) {
  return isObject(entry) && isArtUrl(entry.url) && isSha256(entry.sha256) && whole(entry.bytes, 1, limit);
}

/**
 * "/art/chars.json": every model once, any fault rejects the whole list.
 * @param {unknown} json
 * @param {number} limit
 * @returns {ModelEntry[]}
 */
export function readCharsManifest(json, limit) {
  const models = isObject(json) ? json.models : undefined;
  const fail = () => new Error('Character artwork manifest invalid');
  if (!Array.isArray(models) || models.length === 0 || models.length > 8) throw fail();
  const seen = new Set();
  for (const entry of models) {
    if (!goodEntry(entry, limit) || !whole(entry.model, 0, 7) || seen.has(entry.model)) throw fail();
    seen.add(entry.model);
  }
  return models.map(({ model, url, sha256, bytes }) => ({ model, url, sha256, bytes }));
}

/**
 * A keyed list ("looks", "skins"): entries that break a rule are skipped; a list that is not
 * an array fails with `invalid`.
 * @param {unknown} json
 * @param {string} list
 * @param {number} limit
 * @param {string} invalid
 * @returns {KeyedEntry[]}
 */
export function readKeyedManifest(json, list, limit, invalid) {
  const entries = isObject(json) ? json[list] : undefined;
  if (!Array.isArray(entries)) throw new Error(invalid);
  return entries.filter((entry) => goodEntry(entry, limit) && isKey(entry.key)).map(({ key, url, sha256, bytes }) => ({ key, url, sha256, bytes }));
}

/**
 * An HD arena manifest: at most 64 packs, each key once; any fault rejects the list.
 * @param {unknown} json
 * @param {number} limit
 * @returns {KeyedEntry[]}
 */
export function readHdList(json, limit) {
  const packs = isObject(json) ? json.packs : undefined;
  const fail = () => new Error('HD textures manifest invalid');
  if (!Array.isArray(packs) || packs.length > 64) throw fail();
  const keys = new Set();
  for (const entry of packs) {
    if (!goodEntry(entry, limit) || !isKey(entry.key) || keys.has(entry.key)) throw fail();
    keys.add(entry.key);
  }
  return packs.map(({ key, url, sha256, bytes }) => ({ key, url, sha256, bytes }));
}
