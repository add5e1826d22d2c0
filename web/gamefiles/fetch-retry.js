import { FetchFailure } from './fetch-failure.js';

/**
 * Retry options.
 * @typedef {object} RetryOptions
 * @property {number} [tries] attempts in all, at least 1 (3)
 * @property {number[]} [backoffMs] the wait after attempt 1, then after every later one ([800, 2000])
 * @property {number} [jitter] each wait is lengthened by up to this share (0.25)
 * @property {() => number} [random] 0 to 1
 * @property {(ms: number, signal?: AbortSignal) => Promise<void>} [sleep]
 * @property {AbortSignal} [signal]
 * @property {RequestInit} [init] options of the fetch
 * @property {typeof fetch} [fetch]
 * @property {(attempt: number, reason: string, delayMs: number) => void} [onRetry]
 */

const RETRYABLE = new Set([408, 429]);

/** @param {AbortSignal} signal */
function abortReason(signal) {
  return signal.reason ?? new Error('request cancelled');
}

/**
 * Waits `ms`; an abort ends the wait with the signal's reason.
 * @param {number} ms
 * @param {AbortSignal} [signal]
 * @returns {Promise<void>}
 */
export function abortableSleep(ms, signal) {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      reject(abortReason(signal));
      return;
    }
    const onAbort = () => {
      clearTimeout(timer);
      reject(abortReason(/** @type {AbortSignal} */ (signal)));
    };
    const timer = setTimeout(() => {
      signal?.removeEventListener('abort', onAbort);
      resolve();
    }, ms);
    signal?.addEventListener('abort', onAbort, { once: true });
  });
}

/** @param {unknown} error @param {string} fallback */
function messageOf(error, fallback) {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message || fallback;
}

/** @param {RetryOptions} options @param {number} attempt */
function delayAfter(options, attempt) {
  const backoff = options.backoffMs ?? [800, 2000];
  const base = (attempt === 1 ? backoff[0] : backoff[backoff.length - 1]) ?? 0;
  const jitter = Math.max(0, options.jitter ?? 0.25);
  const random = Math.min(1, Math.max(0, (options.random ?? Math.random)() || 0));
  return Math.round(base * (1 + jitter * random));
}

/**
 * Fetches `url` and hands an ok answer to `reader`, repeating on network errors, unreadable
 * answers and the statuses worth repeating (408, 429, 500 and above).
 * @template T
 * @param {string} url
 * @param {(response: Response) => Promise<T>} reader
 * @param {RetryOptions} [options]
 * @returns {Promise<T>}
 */
export async function fetchWithRetry(url, reader, options = {}) {
  const tries = Math.max(1, Math.floor(options.tries ?? 3) || 1);
  const fetcher = options.fetch ?? globalThis.fetch;
  const sleep = options.sleep ?? abortableSleep;
  const { signal } = options;
  const init = signal ? { ...options.init, signal } : options.init;
  let reason = '';
  for (let attempt = 1; attempt <= tries; attempt++) {
    if (signal?.aborted) throw abortReason(signal);
    /** @type {Response | null} */
    let response = null;
    try {
      response = await fetcher(url, init);
    } catch (error) {
      if (signal?.aborted) throw abortReason(signal);
      reason = messageOf(error, 'the request failed');
    }
    if (response) {
      const { status } = response;
      if (response.ok) {
        try {
          return await reader(response);
        } catch (error) {
          if (signal?.aborted) throw abortReason(signal);
          reason = `unreadable answer (${messageOf(error, 'cut short')})`;
        }
      } else if (status === 401 || status === 403) {
        throw new FetchFailure(`${url}: ${status}`, 'signed-out', status);
      } else if (RETRYABLE.has(status) || status >= 500) {
        reason = `status ${status}`;
      } else {
        throw new FetchFailure(`${url}: ${status}`, 'missing', status);
      }
    }
    if (attempt < tries) {
      const delay = delayAfter(options, attempt);
      options.onRetry?.(attempt, reason, delay);
      await sleep(delay, signal);
    }
  }
  throw new FetchFailure(`${url}: ${reason} (${tries} ${tries === 1 ? 'try' : 'tries'})`, 'connection');
}

/** @param {Response} response */
export async function readBytes(response) {
  return new Uint8Array(await response.arrayBuffer());
}

/** @param {Response} response */
export function readJson(response) {
  return response.json();
}

/**
 * @param {string} url
 * @param {RetryOptions} [options]
 */
export function fetchJson(url, options) {
  return fetchWithRetry(url, readJson, options);
}
