import { mergeRects, packRects } from './light-rects.js';
import { splitColumns } from './strip-split.js';
import { animationState } from './world-looks.js';

/**
 * Render workers for the CPU renderer: each casts a strip of the frame's columns with its own
 * copy of the arena, kept in step with the page's (changed cell heights, the moving thin walls,
 * changed light rectangles, mood, texture animation); the page renderer prepares the frame,
 * takes the strips back and finishes it. Strips follow each worker's speed. Any error, a worker
 * that cannot be created, or a frame without all its strips after 2000 ms fails the pool for
 * good, and the page draws.
 *
 * @typedef {import('./raycaster.js').Raycaster} Raycaster
 * @typedef {{ worker: Worker, ready: boolean, cost: number, primed: boolean,
 *   cols: Uint32Array | null, depth: Float32Array | null, colDepth: Float64Array | null, trans: Float64Array | null }} Lane
 * @typedef {{ id: number, W: number, H: number, billboards: import('./billboard.js').Billboard[] | null, start: number,
 *   awaited: number, strips: any[], done: (() => void) | null }} Flight
 */

export const STRIP_TIMEOUT_MS = 2000;

/** @param {number} i */
function moduleWorker(i) {
  return new Worker(new URL('./render-worker.js', import.meta.url), { type: 'module', name: `render-${i}` });
}

export class RenderWorkerPool {
  /**
   * @param {Raycaster} pageRenderer
   * @param {import('../arena/load-arena.js').ArenaRecord} arena
   * @param {number} gridId
   * @param {number} workerCount
   * @param {{ createWorker?: (i: number) => Worker, warn?: (text: string) => void }} [options]
   */
  constructor(pageRenderer, arena, gridId, workerCount, { createWorker = moduleWorker, warn = (text) => console.warn(text) } = {}) {
    this.page = pageRenderer;
    this.arena = arena;
    this.warn = warn;
    /** @type {Lane[]} */
    this.lanes = [];
    this.frameId = 0;
    /** @type {Flight | null} */
    this.flight = null;
    this.failed = false;
    this.roundTripMs = 0;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    const grid = arena.grid;
    this.cellCount = grid.width * grid.height;
    /** @type {Int16Array | null} */
    this.snapshot = null;
    const doors = arena.doors;
    this.moving = [...doors.thins.values()].filter((thin) => doors.doors.has(thin.slot) || thin.effectiveTrigger() !== 0).map((thin) => thin.slot).sort((a, b) => a - b);
    this.lightWatch = arena.lighting.watchDirty();
    this.bounds = new Int32Array(Math.max(1, workerCount) + 1);
    this.costs = new Float64Array(Math.max(1, workerCount));
    for (let i = 0; i < workerCount; i++) {
      /** @type {Worker} */
      let worker;
      try {
        worker = createWorker(i);
      } catch (error) {
        this.#fail(`render worker: ${error instanceof Error ? error.message : String(error)}`);
        break;
      }
      /** @type {Lane} */
      const lane = { worker, ready: false, cost: 1, primed: false, cols: null, depth: null, colDepth: null, trans: null };
      this.lanes.push(lane);
      worker.onmessage = (event) => this.#message(lane, event.data);
      worker.onerror = (event) => {
        event.preventDefault?.();
        this.#fail(`render worker: ${event.message || 'error'}`);
      };
      worker.postMessage({ type: 'init', gridId });
    }
  }

  get ready() {
    return !this.failed && this.lanes.length > 0 && this.lanes.every((lane) => lane.ready);
  }

  get busy() {
    return this.flight !== null;
  }

  get workers() {
    return this.lanes.length;
  }

  /** @param {string} text */
  #fail(text) {
    if (this.failed) return;
    this.failed = true;
    this.warn(text);
    this.#clearFlight();
    for (const lane of this.lanes) lane.worker.terminate();
  }

  #clearFlight() {
    this.flight = null;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  /** @param {Lane} lane @param {any} message */
  #message(lane, message) {
    if (this.failed || !message) return;
    if (message.type === 'ready') lane.ready = true;
    else if (message.type === 'error') this.#fail(`render worker: ${message.message}`);
    else if (message.type === 'strip') this.#strip(lane, message);
  }

  /**
   * Starts a frame; false when not ready, a frame is in flight, or the page renderer refuses.
   * @param {Partial<import('./camera.js').Camera>} camera
   * @param {import('./billboard.js').Billboard[] | null} billboards
   * @param {number} now
   * @param {() => void} [done] once the frame is finished on the page
   */
  draw(camera, billboards, now, done) {
    if (!this.ready || this.flight) return false;
    // Every lane needs a column.
    if (this.page.frameSize().width < this.lanes.length || !this.page.prepare(camera, now, false)) return false;
    const { grid, lighting, doors, textures } = this.arena;
    const cells = grid.cells;
    const n = this.cellCount;
    /** @type {Int32Array | null} */
    let changed = null;
    if (!this.snapshot) {
      this.snapshot = new Int16Array(n * 3);
      for (let i = 0; i < n; i++) {
        this.snapshot[i * 3] = cells[i * 19 + 3];
        this.snapshot[i * 3 + 1] = cells[i * 19 + 4];
        this.snapshot[i * 3 + 2] = cells[i * 19 + 5];
      }
    } else {
      let count = 0;
      const snapshot = this.snapshot;
      for (let i = 0; i < n; i++) {
        if (snapshot[i * 3] !== cells[i * 19 + 3] || snapshot[i * 3 + 1] !== cells[i * 19 + 4] || snapshot[i * 3 + 2] !== cells[i * 19 + 5]) count++;
      }
      if (count) {
        changed = new Int32Array(count * 4);
        let at = 0;
        for (let i = 0; i < n; i++) {
          const f = cells[i * 19 + 3];
          const c = cells[i * 19 + 4];
          const r = cells[i * 19 + 5];
          if (snapshot[i * 3] === f && snapshot[i * 3 + 1] === c && snapshot[i * 3 + 2] === r) continue;
          changed.set([i, f, c, r], at);
          at += 4;
          snapshot[i * 3] = f;
          snapshot[i * 3 + 1] = c;
          snapshot[i * 3 + 2] = r;
        }
      }
    }
    const thins = new Float64Array(this.moving.length * 9);
    this.moving.forEach((slot, k) => {
      const thin = /** @type {import('../arena/misc-dat.js').ThinWall} */ (doors.thins.get(slot));
      const door = doors.doors.get(slot);
      thins.set([slot, thin.x1, thin.y1, thin.x2, thin.y2, thin.z, thin.texture, door?.openness ?? 0, door?.managed ? 1 : 0], k * 9);
    });
    const rects = this.lightWatch.take();
    const table = { levels: lighting.levels, width: lighting.width };
    const light = rects.length ? packRects(mergeRects(rects), table) : null;
    textures.updateAnimations(now);
    const anim = animationState(textures);
    // The frame is laid out for the output size; the strips are columns of what is cast (the
    // steep view's panorama, else the frame itself).
    const { width: W, height: H } = this.page.frameSize();
    const { width: castW, height: castH } = this.page.buffers;
    for (let i = 0; i < this.lanes.length; i++) this.costs[i] = this.lanes[i].cost;
    splitColumns(castW, this.costs.subarray(0, this.lanes.length), this.bounds);
    const id = ++this.frameId;
    const base = {
      type: 'frame', id, cam: { ...this.page.eye }, now, W, H, fov: this.page.projection.fov, perspective: this.page.perspective,
      steepView: this.page.steepView, steepBudget: this.page.steepBudget, thins, mood: this.page.mood,
    };
    this.lanes.forEach((lane, f) => {
      const x0 = this.bounds[f];
      const x1 = this.bounds[f + 1];
      const columns = x1 - x0;
      const cols = lane.cols && lane.cols.length >= columns * castH ? lane.cols : new Uint32Array(columns * castH);
      const depth = lane.depth && lane.depth.length >= columns * castH ? lane.depth : new Float32Array(columns * castH);
      const colDepth = lane.colDepth && lane.colDepth.length >= columns ? lane.colDepth : new Float64Array(columns);
      const trans = lane.trans && lane.trans.length >= columns * 8 ? lane.trans : new Float64Array(columns * 8);
      lane.cols = null;
      lane.depth = null;
      lane.colDepth = null;
      lane.trans = null;
      /** @type {Record<string, unknown>} */
      const message = { ...base, x0, x1, cols, depth, colDepth, trans, anim: anim.slice(), thins: thins.slice() };
      /** @type {Transferable[]} */
      const transfer = [cols.buffer, depth.buffer, colDepth.buffer, trans.buffer];
      if (!lane.primed) {
        message.heights = /** @type {Int16Array} */ (this.snapshot).slice();
        message.levels = lighting.levels.slice();
        transfer.push(/** @type {Int16Array} */ (message.heights).buffer, /** @type {Int32Array} */ (message.levels).buffer);
      } else {
        if (changed) message.cells = changed.slice();
        if (light) message.light = light.slice();
      }
      lane.primed = true;
      lane.worker.postMessage(message, transfer);
    });
    this.flight = { id, W, H, castW, castH, billboards, start: performance.now(), awaited: this.lanes.length, strips: [], done: done ?? null };
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      if (this.flight?.id === id) this.#fail(`render worker: no strip within ${STRIP_TIMEOUT_MS} ms`);
    }, STRIP_TIMEOUT_MS);
    return true;
  }

  /** Gives the frame in flight its billboards when it has none yet. @param {import('./billboard.js').Billboard[]} billboards */
  sprites(billboards) {
    if (this.flight && !this.flight.billboards) this.flight.billboards = billboards;
  }

  /** @param {Lane} lane @param {any} strip */
  #strip(lane, strip) {
    lane.cols = strip.cols;
    lane.depth = strip.depth;
    lane.colDepth = strip.colDepth;
    lane.trans = strip.trans;
    const width = Math.max(1, strip.x1 - strip.x0);
    lane.cost = lane.cost / 2 + (Number(strip.elapsedMs) || 0) / width / 2;
    const flight = this.flight;
    if (!flight || strip.id !== flight.id) return;
    flight.strips.push(strip);
    if (flight.strips.length < flight.awaited) return;
    this.#clearFlight();
    this.roundTripMs = performance.now() - flight.start;
    const size = this.page.frameSize();
    if (size.width !== flight.W || size.height !== flight.H || this.page.buffers.width !== flight.castW || this.page.buffers.height !== flight.castH) return;
    for (const s of flight.strips) this.page.acceptStrip(s.x0, s.x1, s.cols, s.depth, s.colDepth, s.trans, s.steps, s.walls);
    this.page.finish(flight.billboards);
    flight.done?.();
  }

  /**
   * The HD texture pack for the workers' banks, or none to drop it.
   * @param {import('../art/texture-pack.js').TexturePack | null | undefined} pack
   * @param {number} [dropLevels]
   */
  setHdTextures(pack, dropLevels = 0) {
    for (const lane of this.lanes) {
      if (!pack) {
        lane.worker.postMessage({ type: 'hdtex' });
        continue;
      }
      const { key, scale, placeholder, source, textures, data } = pack;
      lane.worker.postMessage({ type: 'hdtex', index: { key, scale, placeholder, source, textures, dropLevels }, data });
    }
  }

  /**
   * The HD sky pack, fitted by each worker to its own sky, or none for the plain sky.
   * @param {import('../art/sky-pack.js').SkyPack | null | undefined} pack
   */
  setHdSky(pack) {
    for (const lane of this.lanes) {
      if (!pack) {
        lane.worker.postMessage({ type: 'hdsky' });
        continue;
      }
      const { data, ...fields } = pack;
      lane.worker.postMessage({ type: 'hdsky', index: { format: 'CVY1', version: 1, ...fields }, data });
    }
  }

  dispose() {
    for (const lane of this.lanes) lane.worker.terminate();
    this.lanes = [];
    this.#clearFlight();
    this.lightWatch.take();
    this.lightWatch.close();
  }
}
