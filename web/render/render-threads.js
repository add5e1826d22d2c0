/**
 * How many render workers to start: "cv.view.threads" forces a number (1 means none, at most
 * 16); else none on two cores or fewer, one fewer than the cores between 2 and 8 otherwise, at
 * most 3 on a mobile device (2 with 3 GB of memory or less).
 */

const MOST_WORKERS = 16;

/**
 * @param {{ stored?: string | null, cores?: number, mobile?: boolean, memoryGb?: number }} device
 * @returns {number}
 */
export function renderWorkerCount({ stored, cores, mobile = false, memoryGb }) {
  const forced = stored === null || stored === undefined || stored === '' ? NaN : Number(stored);
  if (Number.isFinite(forced) && forced > 0) {
    const count = Math.min(MOST_WORKERS, Math.round(forced));
    return count <= 1 ? 0 : count;
  }
  const n = typeof cores === 'number' && cores >= 1 ? Math.floor(cores) : 1;
  if (n <= 2) return 0;
  let count = Math.max(2, Math.min(8, n - 1));
  if (mobile) count = Math.min(count, typeof memoryGb === 'number' && memoryGb <= 3 ? 2 : 3);
  return count;
}

/** The page's own device and setting. */
export function pageRenderWorkerCount() {
  const nav = /** @type {any} */ (globalThis.navigator ?? {});
  let stored = null;
  try {
    stored = globalThis.localStorage?.getItem('cv.view.threads') ?? null;
  } catch {
    stored = null;
  }
  let coarse = false;
  try {
    coarse = globalThis.matchMedia?.('(pointer: coarse)').matches === true;
  } catch {
    coarse = false;
  }
  return renderWorkerCount({ stored, cores: nav.hardwareConcurrency, mobile: (nav.maxTouchPoints ?? 0) > 0 && coarse, memoryGb: nav.deviceMemory });
}
