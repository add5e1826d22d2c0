// The ready, loading and failed keys of a loader, and its failure texts.

/** @template K */
export class LoadStates {
  constructor() {
    /** @type {Set<K>} */
    this.ready = new Set();
    /** @type {Map<K, AbortController>} */
    this.loading = new Map();
    /** @type {Map<K, string>} */
    this.failed = new Map();
    /** @type {string[]} */
    this.failures = [];
  }

  /** @param {K} key */
  busy(key) {
    return this.ready.has(key) || this.loading.has(key) || this.failed.has(key);
  }

  /** @param {K} key @returns {AbortSignal} */
  start(key) {
    const controller = new AbortController();
    this.loading.set(key, controller);
    return controller.signal;
  }

  /** @param {K} key */
  succeed(key) {
    this.loading.delete(key);
    this.ready.add(key);
  }

  /** @param {K} key @param {string} message */
  fail(key, message) {
    this.loading.delete(key);
    this.failed.set(key, message);
    this.failures.push(message);
  }

  abortAll() {
    for (const controller of this.loading.values()) controller.abort();
    this.loading.clear();
  }

  /** @returns {{ ready: K[], loading: K[], failed: K[] }} each sorted */
  snapshot() {
    const sorted = (/** @type {Iterable<K>} */ keys) => [...keys].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    return { ready: sorted(this.ready), loading: sorted(this.loading.keys()), failed: sorted(this.failed.keys()) };
  }
}

/** @param {unknown} error */
export const messageOf = (error) => (error instanceof Error ? error.message : String(error));

/**
 * The manifest at a URL as JSON, fetched with no-store; a failed fetch gives
 * `${unavailable} (status)`.
 * @param {typeof fetch} fetcher
 * @param {string} url
 * @param {string} unavailable
 * @param {AbortSignal} [signal]
 */
export async function fetchManifest(fetcher, url, unavailable, signal) {
  let response;
  try {
    response = await fetcher(url, { cache: 'no-store', signal });
  } catch (error) {
    throw new Error(`${unavailable} (${messageOf(error)})`);
  }
  if (!response.ok) throw Object.assign(new Error(`${unavailable} (${response.status})`), { status: response.status });
  try {
    return await response.json();
  } catch {
    return undefined;
  }
}
