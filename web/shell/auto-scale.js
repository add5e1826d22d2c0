import { pageStorage, readKey, writeKey } from './page-storage.js';

/**
 * The automatic view resolution: it watches frame times and steps the scale down when frames
 * are late and up when there is headroom, proves every change over a short trial (taking it
 * back when it did not help), pins a renderer whose frames lowering did not speed up, keeps a
 * size that proved too slow as a ceiling for a while, and settles on one size when it flaps.
 *
 * @typedef {'cpu' | 'gpu'} RendererKind
 * @typedef {{ direction: 1 | -1, from: number, before: number, lateBefore: boolean, probing: boolean, steps: number,
 *   start: number, began: number, ceilingBefore: Ceiling | null, count: number }} Trial
 * @typedef {{ scale: number, until: number, length: number }} Ceiling
 * @typedef {{ time: number, direction: 1 | -1, from: number, to: number }} Change
 */

const BUDGET = 1000 / 55;
const CPU_GOAL = BUDGET - 4;
const WINDOW_FRAMES = 30;
const WINDOW_MS = 500;
const SETTLE_FRAMES = 8;
const SETTLE_MS = 130;
const LOOK_MS = 40;
const ENTRY_MS = 6000;
const DOWN_DWELL_MS = 1000;
const UP_AFTER_MS = 5000;
const CEILING_MS = 20000;
const MOST_CEILING_MS = 300000;
const FLAP_TURNS = 3;
const FLAP_MS = 60000;
const HOLD_MS = 120000;
const MOST_HOLD_MS = 600000;
const PROOF_MS = 1000;
const PROOF_FRAMES = 12;
const PROOF_GAIN = 0.1;
const PROOF_WORSE = 0.05;
const SECOND_STEP = 0.7;
const GPU_AIM = 0.85;
const PROBE_UP = 1.15;
const PIN_WORSE = 1.5;
const MISS_OVER = 1.15;
const MISS_SHARE = 0.25;
const GPU_SHARE = 0.25;
const LEAST_FLOOR = 0.3;

export const LEARNT_KEYS = Object.freeze({ cpu: 'cv.view.autoScale.v2', gpu: 'cv.view.autoScale.gpu' });
const START = { cpu: 0.6, gpu: 1 };
const SETTLE_KEY = 'cv.view.autoSettle';

/** Lowering did not help at these frame times, for the page's life. */
const pagePins = { cpu: /** @type {number | null} */ (null), gpu: /** @type {number | null} */ (null) };

/** @param {RendererKind} kind @param {import('./page-storage.js').StorageSource} storage */
export function learntScale(kind, storage = pageStorage) {
  const value = Number.parseFloat(readKey(storage, LEARNT_KEYS[kind]) ?? '');
  return value >= 0.3 && value <= 1 ? value : START[kind];
}

/** Frame times, costs and times of the last frames, oldest first, without allocating. */
class FrameWindow {
  constructor(capacity = 64) {
    this.frame = new Float64Array(capacity);
    this.cost = new Float64Array(capacity);
    this.time = new Float64Array(capacity);
    this.start = 0;
    this.length = 0;
    this.scratch = new Float64Array(capacity);
  }

  clear() {
    this.start = 0;
    this.length = 0;
  }

  /** @param {number} frame @param {number} cost @param {number} time */
  push(frame, cost, time) {
    if (this.length === this.frame.length) this.#grow();
    const at = (this.start + this.length) % this.frame.length;
    this.frame[at] = frame;
    this.cost[at] = cost;
    this.time[at] = time;
    this.length += 1;
  }

  #grow() {
    const size = this.frame.length * 2;
    for (const name of /** @type {const} */ (['frame', 'cost', 'time'])) {
      const next = new Float64Array(size);
      for (let i = 0; i < this.length; i++) next[i] = this[name][(this.start + i) % this[name].length];
      this[name] = next;
    }
    this.scratch = new Float64Array(size);
    this.start = 0;
  }

  shift() {
    this.start = (this.start + 1) % this.frame.length;
    this.length -= 1;
  }

  /** @param {number} i */
  at(i) {
    return (this.start + i) % this.frame.length;
  }

  oldestTime() {
    return this.time[this.start];
  }

  newestTime() {
    return this.time[this.at(this.length - 1)];
  }

  /** The sorted values of a column, in the scratch array's first `length` entries. @param {'frame' | 'cost'} name */
  sorted(name) {
    const n = this.length;
    for (let i = 0; i < n; i++) this.scratch[i] = this[name][this.at(i)];
    const part = this.scratch.subarray(0, n);
    part.sort();
    return part;
  }

  /** @param {'frame' | 'cost'} name */
  median(name) {
    const part = this.sorted(name);
    const n = part.length;
    return n % 2 ? part[(n - 1) / 2] : (part[n / 2 - 1] + part[n / 2]) / 2;
  }

  /** The mean of the frame times without the slowest tenth. */
  trimmedMean() {
    const part = this.sorted('frame');
    const keep = Math.max(1, part.length - Math.floor(part.length / 10));
    let sum = 0;
    for (let i = 0; i < keep; i++) sum += part[i];
    return sum / keep;
  }

  /** @param {number} limit the share of frames above it */
  shareAbove(limit) {
    let count = 0;
    for (let i = 0; i < this.length; i++) if (this.frame[this.at(i)] > limit) count += 1;
    return this.length ? count / this.length : 0;
  }
}

export class AutoScale {
  /**
   * @param {{ kind?: RendererKind, storage?: import('./page-storage.js').StorageSource, pins?: typeof pagePins }} [options]
   */
  constructor({ kind = 'cpu', storage = pageStorage, pins = pagePins } = {}) {
    this.storage = storage;
    this.pins = pins;
    /** @type {RendererKind} */
    this.kind = kind;
    this.floor = LEAST_FLOOR;
    this.scale = Math.max(this.floor, learntScale(kind, storage));
    this.settleMode = readKey(storage, SETTLE_KEY) === 'retail' ? 'retail' : 'lower';
    this.window = new FrameWindow();
    this.trialFrames = new FrameWindow();
    /** @type {Trial | null} */
    this.trial = null;
    /** @type {Change[]} */
    this.history = [];
    this.holdUntil = -Infinity;
    this.holdMs = HOLD_MS;
    this.settles = 0;
    this.lastChange = -Infinity;
    /** @type {Ceiling | null} */
    this.ceiling = null;
    this.ceilingMs = CEILING_MS;
    /** @type {number | null} */
    this.entryDeadline = null;
    this.settleFrames = 0;
    this.settleUntil = -Infinity;
    this.nextLook = -Infinity;
    /** @type {number | null} */
    this.lateSince = null;
    /** @type {number | null} */
    this.headroomSince = null;
    this.lastNow = 0;
  }

  /** @param {RendererKind} kind @returns {boolean} whether the scale changed */
  setRenderer(kind) {
    if (kind === this.kind) return false;
    this.kind = kind;
    const before = this.scale;
    this.scale = Math.max(this.floor, learntScale(kind, this.storage));
    this.window.clear();
    this.trial = null;
    this.history = [];
    this.holdUntil = -Infinity;
    this.lastChange = -Infinity;
    this.ceiling = null;
    this.lateSince = null;
    this.headroomSince = null;
    return this.scale !== before;
  }

  /** @param {number} now the arena's start */
  enter(now) {
    this.entryDeadline = now + ENTRY_MS;
  }

  /** @param {number} floor */
  setFloor(floor) {
    this.floor = Math.max(LEAST_FLOOR, Math.min(1, Number.isFinite(floor) ? floor : LEAST_FLOOR));
    if (this.scale < this.floor) this.scale = this.floor;
  }

  resetSession() {
    this.pins.cpu = null;
    this.pins.gpu = null;
  }

  state() {
    const now = this.lastNow;
    return {
      scale: this.scale,
      floor: this.floor,
      held: now < this.holdUntil,
      heldForMs: Math.max(0, this.holdUntil - now),
      turns: this.#turns(),
      settles: this.settles,
      settleMode: this.settleMode,
      renderer: this.kind,
      trial: this.trial !== null,
      pinned: this.pins[this.kind] !== null,
      entering: this.entryDeadline === null || now < this.entryDeadline,
    };
  }

  /**
   * @param {number} frameMs
   * @param {number} costMs the drawing cost
   * @param {number} now
   * @param {number} [gpuMs] the GPU's own time, when measured
   * @returns {boolean} whether the scale changed
   */
  update(frameMs, costMs, now, gpuMs) {
    if (!(frameMs > 0) || frameMs > 250) return false;
    this.lastNow = now;
    this.entryDeadline ??= now + ENTRY_MS;
    if (now < this.entryDeadline) return false;
    if (this.settleFrames > 0 || now < this.settleUntil) {
      this.settleFrames = Math.max(0, this.settleFrames - 1);
      return false;
    }
    const cost = Number.isFinite(costMs) ? costMs : frameMs;
    const window = this.window;
    window.push(frameMs, cost, now);
    while (window.length > WINDOW_FRAMES && window.oldestTime() < now - WINDOW_MS) window.shift();

    if (this.trial) {
      this.trialFrames.push(frameMs, cost, now);
      this.trial.count += 1;
      if (now - this.trial.start >= PROOF_MS && this.trial.count >= PROOF_FRAMES) return this.#conclude(now);
      return false;
    }
    if (window.length < 15 || window.newestTime() - window.oldestTime() < 250 || now < this.nextLook) return false;
    this.nextLook = now + LOOK_MS;

    const gpu = this.kind === 'gpu';
    const F = window.median('frame');
    const C = window.median('cost');
    const P = window.trimmedMean();
    const missShare = window.shareAbove(MISS_OVER * BUDGET);
    const late = F > BUDGET || (gpu && missShare >= MISS_SHARE);
    const g = gpu && typeof gpuMs === 'number' && Number.isFinite(gpuMs) && gpuMs >= 0 ? gpuMs : null;
    const cpuBound = g !== null && C > BUDGET && g < BUDGET;
    const tooSlow = late && (gpu ? (g === null || g >= GPU_SHARE * P) && !cpuBound : C >= 0.35 * F);
    const pin = this.pins[this.kind];
    const pinned = pin !== null && P < PIN_WORSE * pin;

    if (tooSlow && !pinned && this.scale > this.floor) {
      this.lateSince ??= now;
      const span = window.newestTime() - window.oldestTime();
      if (now - this.lastChange < DOWN_DWELL_MS || now - this.lateSince < Math.max(500, span / 2)) return false;
      const x = gpu ? Math.sqrt((GPU_AIM * BUDGET) / P) : (BUDGET / F) ** (2 / 3);
      return this.#change(this.scale * Math.max(0.6, Math.min(0.92, x)), -1, now, { before: P, lateBefore: true, probing: false });
    }
    this.lateSince = null;
    const headroom = tooSlow || (gpu ? !late && missShare < 0.05 : C < 0.7 * CPU_GOAL);
    if (!headroom) {
      this.headroomSince = null;
      return false;
    }
    this.headroomSince ??= now;
    if (now - this.headroomSince < UP_AFTER_MS || now - this.lastChange < UP_AFTER_MS || now < this.holdUntil || this.scale >= 1) return false;
    const probing = tooSlow;
    let S;
    if (probing) S = PROBE_UP;
    else if (gpu) S = g !== null ? Math.sqrt((0.8 * BUDGET) / Math.max(g, 0.1)) : 1.3;
    else S = ((0.85 * CPU_GOAL) / Math.max(C, 0.1)) ** (2 / 3);
    let L = this.scale * Math.max(1, Math.min(1.3, S));
    const ceiling = this.ceiling;
    if (ceiling && now < ceiling.until) {
      if (probing || (gpu && g === null)) return false;
      L = Math.min(L, 0.95 * ceiling.scale);
    } else if (ceiling) {
      L = Math.min(L, Math.max(ceiling.scale, 1.1 * this.scale));
    }
    if (L < 1.1 * this.scale && L < 1) return false;
    return this.#change(L, 1, now, { before: P, lateBefore: late, probing });
  }

  #turns() {
    let turns = 0;
    for (let i = 1; i < this.history.length; i++) if (this.history[i].direction !== this.history[i - 1].direction) turns += 1;
    return turns;
  }

  /**
   * @param {number} target
   * @param {1 | -1} direction
   * @param {number} now
   * @param {{ before: number, lateBefore: boolean, probing: boolean }} about
   * @param {Trial} [inherited] the trial a second step continues
   */
  #change(target, direction, now, about, inherited) {
    const to = Math.max(this.floor, Math.min(1, target));
    if (Math.abs(to - this.scale) < 0.02) return false;
    const from = this.scale;
    this.trial = inherited
      ? { ...inherited, steps: inherited.steps + 1, start: now, count: 0 }
      : { direction, from, ...about, steps: 1, start: now, began: now, ceilingBefore: this.ceiling && { ...this.ceiling }, count: 0 };
    this.trialFrames.clear();
    if (direction < 0) this.#markTooSlow(from, now);
    this.scale = to;
    if (now >= this.holdUntil) {
      this.history.push({ time: now, direction, from, to });
      this.history = this.history.filter((entry) => entry.time >= now - FLAP_MS);
      if (this.#turns() >= FLAP_TURNS) this.#settle(now);
    }
    this.#changed(now);
    return true;
  }

  /** @param {number} now */
  #settle(now) {
    let lowest = this.scale;
    for (const entry of this.history) lowest = Math.min(lowest, entry.from, entry.to);
    this.scale = this.settleMode === 'retail' ? this.floor : Math.max(this.floor, lowest);
    this.holdUntil = now + this.holdMs;
    this.holdMs = Math.min(MOST_HOLD_MS, this.holdMs * 2);
    this.history = [];
    this.settles += 1;
    this.trial = null;
  }

  /** @param {number} now */
  #changed(now) {
    this.lastChange = now;
    this.settleFrames = SETTLE_FRAMES;
    this.settleUntil = now + SETTLE_MS;
  }

  /** @param {number} scale @param {number} now */
  #markTooSlow(scale, now) {
    const ceiling = this.ceiling;
    if (ceiling && scale >= 0.9 * ceiling.scale && now - ceiling.until <= ceiling.length) {
      this.ceilingMs = Math.min(MOST_CEILING_MS, this.ceilingMs * 2);
    }
    this.ceiling = { scale, until: now + this.ceilingMs, length: this.ceilingMs };
  }

  /** @param {number} now */
  #conclude(now) {
    const trial = /** @type {Trial} */ (this.trial);
    const frames = this.trialFrames;
    const T = frames.trimmedMean();
    const late = frames.median('frame') > BUDGET || (this.kind === 'gpu' && frames.shareAbove(MISS_OVER * BUDGET) >= MISS_SHARE);
    if (trial.direction < 0) {
      if (T <= (1 - PROOF_GAIN) * trial.before || !late) return this.#keep();
      if (trial.steps === 1 && this.scale > this.floor + 0.02) {
        const stepped = this.#change(this.scale * SECOND_STEP, -1, now, trial, trial);
        if (stepped) return true;
      }
      this.#pin(trial.before, T);
      this.ceiling = trial.ceilingBefore;
      return this.#takeBack(trial, now);
    }
    if (late && (!trial.lateBefore || T >= (1 + PROOF_WORSE) * trial.before)) {
      this.#markTooSlow(this.scale, now);
      return this.#takeBack(trial, now);
    }
    if (trial.probing) this.#pin(trial.before, T);
    if (this.ceiling && this.scale >= 0.99 * this.ceiling.scale) this.ceiling = null;
    return this.#keep();
  }

  /** @param {number} before @param {number} T */
  #pin(before, T) {
    this.pins[this.kind] = Math.max(before, T, this.pins[this.kind] ?? 0);
  }

  #keep() {
    this.trial = null;
    writeKey(this.storage, LEARNT_KEYS[this.kind], this.scale.toFixed(3));
    return false;
  }

  /** @param {Trial} trial @param {number} now */
  #takeBack(trial, now) {
    const before = this.scale;
    this.scale = Math.max(this.floor, trial.from);
    let remove = trial.steps;
    for (let i = this.history.length - 1; i >= 0 && remove > 0; i--) {
      const entry = this.history[i];
      if (entry.direction === trial.direction && entry.time >= trial.began - FLAP_MS) {
        this.history.splice(i, 1);
        remove -= 1;
      }
    }
    this.trial = null;
    this.#changed(now);
    return this.scale !== before;
  }
}
