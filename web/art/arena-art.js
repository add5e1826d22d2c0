// The high-definition art of one arena: its texture, sky and prop packs from the three
// manifests, loaded side by side; a pack that fails is noted and left out.
import { readHdList } from './art-manifests.js';
import { fetchPack } from './fetch-pack.js';
import { messageOf } from './load-states.js';
import { PROP_PACK_LIMIT, readPropPack } from './prop-pack.js';
import { SKY_PACK_LIMIT, readSkyPack } from './sky-pack.js';
import { TEXTURE_PACK_LIMIT, readTexturePack } from './texture-pack.js';

/**
 * @typedef {import('./art-manifests.js').KeyedEntry} KeyedEntry
 * @typedef {{ textures?: import('./texture-pack.js').TexturePack, sky?: import('./sky-pack.js').SkyPack,
 *   props?: import('./prop-pack.js').PropPack, failed: string[] }} ArenaArt
 * @typedef {{ sha256?: string, pack?: import('./texture-pack.js').TexturePack }} KeptTextures the last texture pack, by its hash
 */

/**
 * An HD manifest's entries: none for a 404.
 * @param {AbortSignal | undefined} signal
 * @param {typeof fetch} fetcher
 * @param {string} url
 * @param {number} limit
 * @returns {Promise<KeyedEntry[]>}
 */
export async function readHdManifest(signal, fetcher, url, limit) {
  let response;
  try {
    response = await fetcher(url, { cache: 'no-store', signal });
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(`HD textures unavailable (${messageOf(error)})`);
  }
  if (response.status === 404) return [];
  if (!response.ok) throw new Error(`HD textures unavailable (${response.status})`);
  let json;
  try {
    json = await response.json();
  } catch {
    throw new Error('HD textures manifest invalid');
  }
  return readHdList(json, limit);
}

/** The key of an arena in the manifests: "grid" and its number in at least two digits. @param {number} n */
export const arenaKey = (n) => `grid${String(n).padStart(2, '0')}`;

const KINDS = [
  { kind: 'textures', label: 'HD textures', url: '/art/textures.json', limit: TEXTURE_PACK_LIMIT },
  { kind: 'sky', label: 'HD sky', url: '/art/skies.json', limit: SKY_PACK_LIMIT },
  { kind: 'props', label: 'HD props', url: '/art/props.json', limit: PROP_PACK_LIMIT },
];

/**
 * @param {number} n the arena's number
 * @param {AbortSignal | undefined} signal
 * @param {{ fetcher?: typeof fetch, decoder: import('./atlas-parts.js').ImageDecoder, allowPlaceholder?: boolean, kept?: KeptTextures }} source
 * @returns {Promise<ArenaArt>}
 */
export async function loadArenaArt(n, signal, { fetcher = globalThis.fetch, decoder, allowPlaceholder = false, kept = {} }) {
  const key = arenaKey(n);
  const decoders = {
    textures: (/** @type {Uint8Array} */ bytes) => readTexturePack(bytes, { allowPlaceholder }),
    sky: (/** @type {Uint8Array} */ bytes) => readSkyPack(bytes, { allowPlaceholder }),
    props: (/** @type {Uint8Array} */ bytes) => readPropPack(bytes, decoder, { allowPlaceholder }),
  };
  /** @type {ArenaArt} */
  const art = { failed: [] };
  /** @type {(string | undefined)[]} notes in the order of the kinds */
  const notes = [];
  await Promise.all(KINDS.map(async ({ kind, label, url, limit }, i) => {
    try {
      const entry = (await readHdManifest(signal, fetcher, url, limit)).find((listed) => listed.key === key);
      if (!entry) return;
      if (signal?.aborted) throw new Error(`${label} request cancelled`);
      const reuse = kind === 'textures' && kept.sha256 === entry.sha256 && kept.pack && (allowPlaceholder || !kept.pack.placeholder);
      const pack = reuse ? kept.pack : await fetchPack({ label, entry, maxBytes: limit, decode: /** @type {any} */ (decoders)[kind], fetcher }, signal);
      if (pack.key !== key) throw new Error(`${label}: pack ${pack.key} listed as ${key}`);
      if (kind === 'textures') Object.assign(kept, { sha256: entry.sha256, pack });
      /** @type {any} */ (art)[kind] = pack;
    } catch (error) {
      notes[i] = `${kind}: ${messageOf(error)}`;
    }
  }));
  art.failed = notes.filter((note) => note !== undefined);
  if (signal?.aborted) throw new Error('Arena art request cancelled');
  if (art.failed.length > 0 && !art.textures && !art.sky && !art.props) throw new Error(art.failed.join('; '));
  return art;
}

