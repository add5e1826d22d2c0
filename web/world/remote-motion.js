/**
 * Smoothing of other players' movement: a jitter buffer over the server's stamped moves. It
 * estimates the offset between the server's clock and the page's, measures how late samples
 * arrive, draws players a short adaptive delay behind the server's clock between their
 * stamped positions, and blends corrections away. Off unless configured; a player whose
 * moves carry no stamp is not smoothed (the arena eases it by its own rule).
 *
 * Stamp word (the 16-bit `unknown` of a server move): bit 15 a stamp, bit 14 the epoch (a change
 * is a discontinuity), bit 13 held (a repeat that moves the player but feeds no estimate),
 * bits 0-12 the server's milliseconds modulo 8192. Times are page milliseconds.
 *
 * @typedef {'interp' | 'extrap' | 'hold' | 'settle'} Mode
 * @typedef {{ t: number, x: number, y: number, z: number }} Snap
 * @typedef {{ x: number, y: number, z: number }} Point
 */

const STAMPED = 0x8000;
const EPOCH = 0x4000;
const HELD = 0x2000;
const CLOCK_BITS = 0x1fff;
const WRAP = 8192;
const MOST_SNAPS = 32;
const KEPT_MS = 1000;
const MINIMA_BUCKET_MS = 2000;
const MINIMA_KEPT = 5;
const LATENESS_BUCKET_MS = 1000;
const LATENESS_KEPT = 6;
const BINS = 64;
const BIN_MS = 5;
const MISFIT_MS = 1500;
const BAD_RUN_SAMPLES = 8;
const BAD_RUN_MS = 1000;
const STATS_EVERY_MS = 250;
const MOST_FRAME_MS = 250;
const OFFSET_JUMP_MS = 250;
const BASE_DELAY = 66;
const LEAST_JITTER_ROOM = 14;
const START_DELAY = 100;
const START_CADENCE = 66;
const CADENCE_GAIN = 0.15;
const CADENCE_IGNORED_MS = 400;
const EXTRAP_MS = 33;
const HOLD_MS = 133;
const LONGEST_GAP_MS = 500;
const BLEND_MS = 70;

/** @param {number} value @param {number} low @param {number} high */
const clamp = (value, low, high) => Math.max(low, Math.min(high, value));
/** @param {number} value @param {number} goal @param {number} by */
const towards = (value, goal, by) => (value < goal ? Math.min(goal, value + by) : Math.max(goal, value - by));

class Track {
  /** @param {Snap} snap @param {number} epoch @param {number} cutDistance */
  constructor(snap, epoch, cutDistance) {
    /** @type {Snap[]} */
    this.snaps = [snap];
    this.epoch = epoch;
    this.cutT = -Infinity;
    this.snapDistance = cutDistance;
    this.mean = START_CADENCE;
    this.deviation = 0;
    this.lag = 0;
    this.lagTarget = 0;
    this.lagAt = snap.t;
    this.previousT = snap.t;
    this.hasOutput = false;
    /** @type {Point} the last output, reused */
    this.out = { x: 0, y: 0, z: 0 };
    this.outT = 0;
    this.velocity = { x: 0, y: 0, z: 0 };
    this.error = { x: 0, y: 0, z: 0 };
    /** @type {Mode} */
    this.mode = 'interp';
    this.newestAtOutput = -Infinity;
    this.justCut = false;
  }

  /** The applied lag at a server time. @param {number} s */
  lagAtTime(s) {
    return towards(this.lag, this.lagTarget, 0.1 * Math.max(0, s - this.lagAt));
  }

  /** @param {number} t a sample time */
  cadence(t) {
    const interval = t - this.previousT;
    if (!(interval > 0)) return;
    this.lag = this.lagAtTime(t);
    this.lagAt = t;
    this.previousT = t;
    if (interval > CADENCE_IGNORED_MS) return;
    this.deviation += CADENCE_GAIN * (Math.abs(interval - this.mean) - this.deviation);
    this.mean += CADENCE_GAIN * (interval - this.mean);
    const spread = this.mean + 2 * this.deviation;
    this.lagTarget = spread < 150 ? 0 : Math.min(300, spread - BASE_DELAY);
  }

  /** @param {Snap} snap @param {number} epoch */
  cut(snap, epoch) {
    this.snaps = [snap];
    this.cutT = snap.t;
    this.epoch = epoch;
    this.hasOutput = false;
    this.error.x = this.error.y = this.error.z = 0;
    this.velocity.x = this.velocity.y = this.velocity.z = 0;
    this.mode = 'interp';
    this.justCut = true;
  }

  /** Inserts in time order (a sample of the same time replaced), then trims. @param {Snap} snap */
  insert(snap) {
    const snaps = this.snaps;
    let at = snaps.length;
    while (at > 0 && snaps[at - 1].t > snap.t) at--;
    if (at > 0 && snaps[at - 1].t === snap.t) snaps[at - 1] = snap;
    else snaps.splice(at, 0, snap);
    const newest = snaps[snaps.length - 1].t;
    let drop = 0;
    while (snaps.length - drop > 2 && (snaps.length - drop > MOST_SNAPS || snaps[drop].t < newest - KEPT_MS)) drop++;
    if (drop > 0) snaps.splice(0, drop);
  }
}

export class RemoteMotion {
  constructor() {
    this.enabled = false;
    this.minDelay = 80;
    this.maxDelay = 150;
    this.delay = START_DELAY;
    /** @type {Map<number, Track>} */
    this.tracks = new Map();
    this.counts = { interp: 0, extrap: 0, hold: 0, settle: 0 };
    this.cuts = 0;
    this.misfits = 0;
    this.resets = 0;
    this.lastFrame = null;
    this.#forgetClock();
  }

  #forgetClock() {
    this.synced = false;
    this.offset = 0;
    this.offsetTarget = 0;
    /** @type {{ bucket: number, least: number }[]} */
    this.minima = [];
    /** @type {{ bucket: number, bins: Uint16Array, total: number }[]} */
    this.lateness = [];
    this.jitter = 0;
    this.lateMid = 0;
    this.statsAt = -Infinity;
    this.badCount = 0;
    this.badSince = 0;
  }

  /**
   * @param {boolean} enabled
   * @param {number} [minDelay] milliseconds, 40 to 300 (80 when absent)
   * @param {number} [maxDelay] milliseconds, the minimum to 300 (150 when absent)
   */
  configure(enabled, minDelay, maxDelay) {
    const on = enabled === true;
    this.minDelay = typeof minDelay === 'number' && Number.isFinite(minDelay) ? clamp(minDelay, 40, 300) : 80;
    this.maxDelay = typeof maxDelay === 'number' && Number.isFinite(maxDelay) ? clamp(maxDelay, this.minDelay, 300) : clamp(150, this.minDelay, 300);
    this.delay = clamp(this.delay, this.minDelay, this.maxDelay);
    if (on !== this.enabled) this.tracks.clear();
    this.enabled = on;
  }

  /** @param {number} t @param {number} stamp */
  #sync(t, stamp) {
    this.synced = true;
    this.offset = t - stamp;
    this.offsetTarget = t - stamp;
    this.minima = [];
  }

  /**
   * A remote player's move.
   * @param {number} id @param {number} x @param {number} y @param {number} z
   * @param {number} word the stamp word
   * @param {number} t page time
   * @param {number} cutDistance a jump further than this cuts the track
   * @returns {boolean} whether the player is smoothed
   */
  push(id, x, y, z, word, t, cutDistance) {
    if (!this.enabled) return false;
    if (![x, y, z, t].every(Number.isFinite)) return this.tracks.has(id);
    if (!(word & STAMPED)) {
      this.tracks.delete(id);
      return false;
    }
    const live = !(word & HELD);
    const epoch = word & EPOCH ? 1 : 0;
    const stamp = word & CLOCK_BITS;
    if (!this.synced) {
      if (!live) return false;
      this.#sync(t, stamp);
    }
    let time = stamp + WRAP * Math.round((t - this.offsetTarget - stamp) / WRAP);
    let late = t - time - this.offsetTarget;
    if (Math.abs(late) > MISFIT_MS) {
      this.misfits += 1;
      if (live) {
        if (this.badCount === 0) this.badSince = t;
        this.badCount += 1;
      }
      if (!(live && this.badCount >= BAD_RUN_SAMPLES && t - this.badSince >= BAD_RUN_MS)) return this.tracks.has(id);
      this.resets += 1;
      this.tracks.clear();
      this.#forgetClock();
      this.#sync(t, stamp);
      time = stamp;
      late = 0;
    }
    if (live) {
      this.badCount = 0;
      this.#recordClock(t, t - time);
      this.#recordLateness(t, Math.max(0, late));
    }
    const cut = Number.isFinite(cutDistance) && cutDistance > 0 ? cutDistance : 256;
    const snap = { t: time, x, y, z };
    const track = this.tracks.get(id);
    if (!track) {
      this.tracks.set(id, new Track(snap, epoch, cut));
      return true;
    }
    track.snapDistance = cut;
    track.cadence(time);
    if (time < track.cutT) return true;
    const newest = track.snaps[track.snaps.length - 1];
    if (time >= newest.t && (epoch !== track.epoch || Math.hypot(x - newest.x, y - newest.y) > cut)) {
      track.cut(snap, epoch);
      this.cuts += 1;
      return true;
    }
    if (time < newest.t && epoch !== track.epoch) return true;
    track.insert(snap);
    return true;
  }

  /** @param {number} t @param {number} offset */
  #recordClock(t, offset) {
    const bucket = Math.floor(t / MINIMA_BUCKET_MS);
    let last = this.minima[this.minima.length - 1];
    if (!last || last.bucket !== bucket) {
      last = { bucket, least: offset };
      this.minima.push(last);
      while (this.minima.length > 0 && this.minima[0].bucket <= bucket - MINIMA_KEPT) this.minima.shift();
    } else last.least = Math.min(last.least, offset);
    if (offset < this.offsetTarget) this.offsetTarget = offset;
  }

  /** @param {number} t @param {number} late */
  #recordLateness(t, late) {
    const bucket = Math.floor(t / LATENESS_BUCKET_MS);
    let last = this.lateness[this.lateness.length - 1];
    if (!last || last.bucket !== bucket) {
      last = { bucket, bins: new Uint16Array(BINS), total: 0 };
      this.lateness.push(last);
      while (this.lateness.length > 0 && this.lateness[0].bucket <= bucket - LATENESS_KEPT) this.lateness.shift();
    }
    const bin = Math.min(BINS - 1, Math.floor(late / BIN_MS));
    if (last.bins[bin] < 65535) last.bins[bin] += 1;
    last.total += 1;
  }

  /** The p-th share of the lateness of the counting histograms. @param {number} p @param {number} bucket */
  #percentile(p, bucket) {
    let total = 0;
    for (const histogram of this.lateness) if (histogram.bucket > bucket - LATENESS_KEPT) total += histogram.total;
    if (total === 0) return 0;
    let sum = 0;
    for (let bin = 0; bin < BINS; bin++) {
      for (const histogram of this.lateness) if (histogram.bucket > bucket - LATENESS_KEPT) sum += histogram.bins[bin];
      if (sum >= p * total) return bin === 0 ? 0 : (bin + 1) * BIN_MS;
    }
    return 320;
  }

  /** Once per drawn frame. @param {number} t page time */
  frame(t) {
    if (!Number.isFinite(t)) return;
    const dt = this.lastFrame === null ? 0 : clamp(t - this.lastFrame, 0, MOST_FRAME_MS);
    this.lastFrame = t;
    if (!this.synced) return;
    const gap = this.offsetTarget - this.offset;
    this.offset = Math.abs(gap) > OFFSET_JUMP_MS ? this.offsetTarget : towards(this.offset, this.offsetTarget, 0.05 * dt);
    if (t - this.statsAt >= STATS_EVERY_MS) {
      this.statsAt = t;
      const bucket = Math.floor(t / LATENESS_BUCKET_MS);
      this.jitter = this.#percentile(0.95, bucket);
      this.lateMid = this.#percentile(0.5, bucket);
      const minimaBucket = Math.floor(t / MINIMA_BUCKET_MS);
      let least = Infinity;
      for (const minimum of this.minima) if (minimum.bucket > minimaBucket - MINIMA_KEPT) least = Math.min(least, minimum.least);
      if (Number.isFinite(least)) this.offsetTarget = least;
    }
    const target = clamp(BASE_DELAY + Math.max(LEAST_JITTER_ROOM, this.jitter + 6), this.minDelay, this.maxDelay);
    this.delay = this.delay < target ? Math.min(target, this.delay + 0.1 * dt) : Math.max(target, this.delay - 0.02 * dt);
  }

  /**
   * Where to draw a player now, or null (then the caller eases it). The answer is the track's
   * own record, changed by the next call.
   * @param {number} id @param {number} t page time
   * @param {Point | null} [last] the position drawn last frame
   * @returns {Point | null}
   */
  sample(id, t, last = null) {
    const track = this.tracks.get(id);
    if (!track || !this.synced || !this.enabled || !Number.isFinite(t)) return null;
    const s = t - this.offset;
    const r = s - this.delay - track.lagAtTime(s);
    const snaps = track.snaps;
    const oldest = snaps[0];
    const newest = snaps[snaps.length - 1];
    let bx;
    let by;
    let bz;
    /** @type {Mode} */
    let mode = 'interp';
    if (snaps.length === 1 || r <= oldest.t) {
      bx = oldest.x;
      by = oldest.y;
      bz = oldest.z;
    } else if (r >= newest.t) {
      const previous = snaps[snaps.length - 2];
      const gap = newest.t - previous.t;
      const over = r - newest.t;
      mode = over <= EXTRAP_MS ? 'extrap' : over <= HOLD_MS ? 'hold' : 'settle';
      const f = mode === 'settle' || !(gap >= 1 && gap <= LONGEST_GAP_MS) ? 0 : Math.min(over, EXTRAP_MS, gap) / gap;
      bx = newest.x + (newest.x - previous.x) * f;
      by = newest.y + (newest.y - previous.y) * f;
      bz = newest.z + (newest.z - previous.z) * f;
    } else {
      let i = 1;
      while (snaps[i].t <= r) i++;
      const a = snaps[i - 1];
      const b = snaps[i];
      const gap = b.t - a.t;
      let f;
      if (gap > LONGEST_GAP_MS) {
        const moving = clamp(Math.hypot(b.x - a.x, b.y - a.y) / 0.4, 33, 250);
        f = Math.min(1, Math.max(0, (r - (b.t - moving)) / moving));
      } else f = (r - a.t) / gap;
      bx = a.x + (b.x - a.x) * f;
      by = a.y + (b.y - a.y) * f;
      bz = a.z + (b.z - a.z) * f;
    }

    const h = track.hasOutput ? t - track.outT : 0;
    const out = track.out;
    const error = track.error;
    /** @type {Point | null} */
    let reference = null;
    if (track.hasOutput) reference = out;
    else if (last && Number.isFinite(last.x) && Number.isFinite(last.y) && Math.hypot(last.x - bx, last.y - by) <= track.snapDistance) reference = last;
    if (!reference || track.justCut || h > MOST_FRAME_MS || h < 0) {
      error.x = error.y = error.z = 0;
    } else {
      const smoothChange = (track.mode === 'interp' && mode === 'extrap') || (track.mode === 'extrap' && mode === 'hold');
      const modeChanged = mode !== track.mode && !smoothChange;
      if (!track.hasOutput || modeChanged || (mode !== 'interp' && newest.t !== track.newestAtOutput)) {
        const v = track.hasOutput ? track.velocity : { x: 0, y: 0, z: 0 };
        error.x = reference.x + v.x * h - bx;
        error.y = reference.y + v.y * h - by;
        error.z = (Number.isFinite(reference.z) ? reference.z : bz) + v.z * h - bz;
      } else {
        const decay = Math.exp(-h / BLEND_MS);
        error.x *= decay;
        error.y *= decay;
        error.z *= decay;
      }
      if (Math.hypot(error.x, error.y) > track.snapDistance) error.x = error.y = error.z = 0;
    }
    const ox = bx + error.x;
    const oy = by + error.y;
    const oz = bz + error.z;
    if (track.hasOutput && h > 0 && h <= MOST_FRAME_MS) {
      track.velocity.x = (ox - out.x) / h;
      track.velocity.y = (oy - out.y) / h;
      track.velocity.z = (oz - out.z) / h;
    } else track.velocity.x = track.velocity.y = track.velocity.z = 0;
    out.x = ox;
    out.y = oy;
    out.z = oz;
    track.hasOutput = true;
    track.outT = t;
    track.mode = mode;
    track.newestAtOutput = newest.t;
    track.justCut = false;
    this.counts[mode] += 1;
    return out;
  }

  /** The delay word for outgoing moves: 0 unless smoothing someone. */
  reportDelay() {
    if (!this.enabled || !this.synced || this.tracks.size === 0) return 0;
    return clamp(Math.round(Math.max(1, this.delay - this.lateMid)), 1, 32767);
  }

  /** @param {number} t */
  viewTime(t) {
    return t - this.offset - this.delay;
  }

  /** @param {number} id */
  lagOf(id) {
    return this.tracks.get(id)?.lag ?? 0;
  }

  /** @param {number} id */
  remove(id) {
    this.tracks.delete(id);
  }

  clear() {
    this.tracks.clear();
  }

  reset() {
    this.tracks.clear();
    this.#forgetClock();
  }

  stats() {
    return {
      enabled: this.enabled,
      synced: this.synced,
      delay: Math.round(this.delay * 10) / 10,
      jitter: this.jitter,
      tracks: this.tracks.size,
      frames: { ...this.counts },
      cuts: this.cuts,
      misfits: this.misfits,
      resets: this.resets,
    };
  }
}
