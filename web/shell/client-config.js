/**
 * The server's client configuration ("/api/client-config"): who is offered the GPU renderer,
 * how other players' movement is smoothed and whether controller mode is allowed. Until an answer comes, the GPU renderer is
 * offered to everyone and there is no smoothing; a slow, failed or malformed answer keeps
 * what is known.
 *
 * @typedef {'off' | 'admins' | 'everyone'} GpuOffer
 * @typedef {{ enabled: boolean, minDelayMs?: number, maxDelayMs?: number }} RemoteSmoothing
 */

const PATH = '/api/client-config';
const TIMEOUT_MS = 4000;
const OFFERS = ['off', 'admins', 'everyone'];

/** @param {unknown} value */
const isNumber = (value) => typeof value === 'number' && !Number.isNaN(value);

/**
 * @param {{ fetch?: typeof fetch, timeoutMs?: number }} [options]
 */
export function createClientConfig({ fetch: fetchFn = (...args) => globalThis.fetch(...args), timeoutMs = TIMEOUT_MS } = {}) {
  /** @type {GpuOffer} */
  let offer = 'everyone';
  /** @type {RemoteSmoothing} */
  let remote = { enabled: false };
  /** @type {boolean | null} */
  let controllerBeta = null;

  /** @param {unknown} answer */
  const take = (answer) => {
    if (typeof answer !== 'object' || answer === null) return;
    const record = /** @type {Record<string, unknown>} */ (answer);
    if (typeof record.controllerBeta === 'boolean') controllerBeta = record.controllerBeta;
    if (!OFFERS.includes(/** @type {string} */ (record.gpuDefault))) return;
    offer = /** @type {GpuOffer} */ (record.gpuDefault);
    /** @type {RemoteSmoothing} */
    const next = { enabled: record.remoteInterp === true };
    if (isNumber(record.remoteInterpMinMs)) next.minDelayMs = /** @type {number} */ (record.remoteInterpMinMs);
    else if (remote.minDelayMs !== undefined) next.minDelayMs = remote.minDelayMs;
    if (isNumber(record.remoteInterpMaxMs)) next.maxDelayMs = /** @type {number} */ (record.remoteInterpMaxMs);
    else if (remote.maxDelayMs !== undefined) next.maxDelayMs = remote.maxDelayMs;
    remote = next;
  };

  return {
    /** Asks the server; answers the offer as known afterwards. Never fails. @returns {Promise<GpuOffer>} */
    async fetchClientConfig() {
      const controller = new AbortController();
      const timer = setTimeout(() => controller.abort(), timeoutMs);
      try {
        const response = await fetchFn(PATH, { cache: 'no-store', signal: controller.signal });
        if (response.ok) take(await response.json());
      } catch {
        // Aborted, unreachable or not JSON: the known values stay.
      } finally {
        clearTimeout(timer);
      }
      return offer;
    },
    /** @returns {GpuOffer} */
    gpuOffer: () => offer,
    /** @returns {RemoteSmoothing} */
    remoteSmoothing: () => ({ ...remote }),
    /** Whether the server allows controller mode; null until an answer said. @returns {boolean | null} */
    controllerBeta: () => controllerBeta,
  };
}

const pageConfig = createClientConfig();

export const fetchClientConfig = () => pageConfig.fetchClientConfig();
export const gpuOffer = () => pageConfig.gpuOffer();
export const remoteSmoothing = () => pageConfig.remoteSmoothing();
export const controllerBeta = () => pageConfig.controllerBeta();
