// The page's side of the "fx-decode" worker: cut jobs wait in an urgent and a low queue, at
// most 3 are with the worker (a low one only when none is), and a worker that fails, cannot
// be posted to, says it is lost or leaves a job unanswered for 15 s is ended: every job is
// then rejected with "the decode worker was lost", and later ones with "no decode worker".

export const LOST = 'the decode worker was lost';
export const NO_WORKER = 'no decode worker';
const MOST_IN_FLIGHT = 3;
export const REPLY_TIMEOUT_MS = 15000;

/**
 * @typedef {import('./spell-fx-pack.js').CutJob} CutJob
 * @typedef {{ bytes: Uint8Array, codec: 'webp' | 'png', width: number, height: number }} AtlasBytes
 * @typedef {{ atlas: AtlasBytes, mask?: AtlasBytes, jobs: CutJob[], low: boolean }} DecodeJob
 * @typedef {{ id: number, req: DecodeJob, resolve: (frames: any[]) => void, reject: (error: Error) => void, sentAt: number }} Pending
 * @typedef {{ postMessage: (message: unknown, transfer: Transferable[]) => void, terminate: () => void,
 *   onmessage: ((event: { data: any }) => void) | null, onerror: ((event: unknown) => void) | null }} WorkerLike
 * @typedef {{ now: () => number, setTimer: (run: () => void, ms: number) => unknown, clearTimer: (timer: unknown) => void }} Clock
 */

/** Whether the browser can run the decode worker at all. */
export function decodeWorkerSupported() {
  return typeof Worker === 'function' && typeof OffscreenCanvas === 'function' && typeof createImageBitmap === 'function';
}

/** The worker of this page's build. @returns {WorkerLike} */
export function makeFxDecodeWorker() {
  return /** @type {any} */ (new Worker(new URL('./fx-decode-worker.js', import.meta.url), { type: 'module', name: 'fx-decode' }));
}

/** The page's client of the decode worker, or none where the browser cannot run it. */
export function pageDecodeWorkerClient() {
  return decodeWorkerSupported() ? new DecodeWorkerClient(makeFxDecodeWorker) : undefined;
}

/** @param {AtlasBytes} atlas */
const copied = (atlas) => ({ ...atlas, bytes: atlas.bytes.slice() });

export class DecodeWorkerClient {
  /**
   * @param {() => WorkerLike} makeWorker
   * @param {Partial<Clock>} [clock]
   */
  constructor(makeWorker, clock = {}) {
    this.makeWorker = makeWorker;
    this.clock = {
      now: clock.now ?? (() => performance.now()),
      setTimer: clock.setTimer ?? ((run, ms) => setTimeout(run, ms)),
      clearTimer: clock.clearTimer ?? ((timer) => clearTimeout(/** @type {any} */ (timer))),
    };
    /** @type {WorkerLike | undefined} */
    this.worker = undefined;
    this.lost = false;
    this.nextId = 1;
    /** @type {Pending[]} */
    this.urgent = [];
    /** @type {Pending[]} */
    this.low = [];
    /** @type {Map<number, Pending>} */
    this.inFlight = new Map();
    /** @type {unknown} */
    this.timer = undefined;
    this.stats = { done: 0, failed: 0, lost: 0 };
  }

  get alive() {
    return !this.lost;
  }

  /**
   * Cuts a job's rectangles on the worker.
   * @param {DecodeJob} req
   * @returns {Promise<import('./rgba-frame.js').RgbaFrame[]>}
   */
  cut(req) {
    if (this.lost) return Promise.reject(new Error(NO_WORKER));
    return new Promise((resolve, reject) => {
      const pending = { id: this.nextId++, req, resolve, reject, sentAt: 0 };
      (req.low ? this.low : this.urgent).push(pending);
      this.#pump();
    });
  }

  #pump() {
    while (!this.lost && this.inFlight.size < MOST_IN_FLIGHT) {
      const next = this.urgent.shift() ?? (this.inFlight.size === 0 ? this.low.shift() : undefined);
      if (!next) return;
      this.#send(next);
    }
  }

  /** @param {Pending} pending */
  #send(pending) {
    try {
      const worker = this.#worker();
      const atlas = copied(pending.req.atlas);
      const mask = pending.req.mask ? copied(pending.req.mask) : undefined;
      const transfer = [atlas.bytes.buffer, ...(mask ? [mask.bytes.buffer] : [])];
      pending.sentAt = this.clock.now();
      this.inFlight.set(pending.id, pending);
      worker.postMessage({ id: pending.id, req: { ...pending.req, atlas, mask } }, transfer);
      this.#arm();
    } catch {
      this.#lose();
    }
  }

  #worker() {
    if (!this.worker) {
      const worker = this.makeWorker();
      worker.onmessage = (event) => this.#reply(event.data);
      worker.onerror = () => this.#lose();
      this.worker = worker;
    }
    return this.worker;
  }

  /** @param {any} data */
  #reply(data) {
    const pending = this.inFlight.get(data?.id);
    if (!pending) return;
    if (data.lost) {
      this.#lose();
      return;
    }
    this.inFlight.delete(pending.id);
    if (Array.isArray(data.frames)) {
      this.stats.done += 1;
      pending.resolve(data.frames);
    } else {
      this.stats.failed += 1;
      pending.reject(new Error(typeof data.error === 'string' && data.error ? data.error : 'decode failed'));
    }
    this.#arm();
    this.#pump();
  }

  /** One timer, for the job that has waited longest. */
  #arm() {
    if (this.timer !== undefined) this.clock.clearTimer(this.timer);
    this.timer = undefined;
    if (this.inFlight.size === 0 || this.lost) return;
    const oldest = Math.min(...[...this.inFlight.values()].map((pending) => pending.sentAt));
    const wait = Math.max(0, oldest + REPLY_TIMEOUT_MS - this.clock.now());
    this.timer = this.clock.setTimer(() => {
      this.timer = undefined;
      const now = this.clock.now();
      if ([...this.inFlight.values()].some((pending) => now - pending.sentAt >= REPLY_TIMEOUT_MS)) this.#lose();
      else this.#arm();
    }, wait);
  }

  #lose() {
    if (this.lost) return;
    this.lost = true;
    if (this.timer !== undefined) this.clock.clearTimer(this.timer);
    this.timer = undefined;
    try {
      this.worker?.terminate();
    } catch {
      // Already gone.
    }
    this.worker = undefined;
    const waiting = [...this.inFlight.values(), ...this.urgent, ...this.low];
    this.inFlight.clear();
    this.urgent = [];
    this.low = [];
    for (const pending of waiting) {
      this.stats.lost += 1;
      pending.reject(new Error(LOST));
    }
  }

  /** Ends the worker and rejects what waits, as a loss. */
  dispose() {
    this.#lose();
  }
}
