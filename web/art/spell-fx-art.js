// The one spell-effect pack of "/art/spells.json", loaded once for the page and shared by
// every caller; a caller that gives up gets its own cancellation while the load goes on.
import { fetchPack } from './fetch-pack.js';
import { SPELL_FX_LIMIT, readSpellFxPack } from './spell-fx-pack.js';

/** @type {WeakMap<typeof fetch, Promise<import('./spell-fx-pack.js').SpellFxPack>>} one load per page's fetcher */
const shared = new WeakMap();

/**
 * @param {AbortSignal | undefined} signal
 * @param {{ fetcher?: typeof fetch, decoder: import('./atlas-parts.js').ImageDecoder, worker?: import('./spell-fx-pack.js').WorkerClient }} source
 */
export function loadSpellFxArt(signal, { fetcher = globalThis.fetch, decoder, worker }) {
  const cancelled = () => new Error('Spell effect artwork request cancelled');
  if (signal?.aborted) return Promise.reject(cancelled());
  let load = shared.get(fetcher);
  if (!load) {
    load = fetchPack({ label: 'Spell effect artwork', manifestUrl: '/art/spells.json', maxBytes: SPELL_FX_LIMIT, decode: (bytes) => readSpellFxPack(bytes, decoder, worker), fetcher });
    shared.set(fetcher, load);
    load.catch(() => shared.delete(fetcher));
  }
  if (!signal) return load;
  return new Promise((resolve, reject) => {
    const stop = () => reject(cancelled());
    signal.addEventListener('abort', stop, { once: true });
    load.then(resolve, reject).finally(() => signal.removeEventListener('abort', stop));
  });
}
