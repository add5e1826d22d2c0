import { BARD_EFFECT_ART, songOf } from '../spells/index.js';

/**
 * The Bard's song art in the arena: the ring of each playing song around its bard, drawn every
 * frame, and the floor pulse at each pulse of a song. Only pictures: art that is not loaded is
 * asked for once and nothing is drawn in its place.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {object} BardArt
 * @property {(key: string, part: string) => boolean} ready
 * @property {(key: string, part: string) => void} request
 * @property {(key: string, part: string) => number} frames
 * @property {(key: string) => number} frameMs
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {{ key: string, x: number, y: number, z: number, size: number, birth: number, until: number }} Piece
 * @typedef {{ size: number, art: string, key: string, part: string, frame: number, step: number, mask: null }} SongDecal
 */

/** @type {BardArt} */
export const NO_BARD_ART = Object.freeze({ ready: () => false, request() {}, frames: () => 0, frameMs: () => 100 });

const SONG_KIND = 0;
const PULSE_KIND = 1;
const STOPPED = 2;
const SECOND = 16;
const DEFAULT_RADIUS = 224;
const RING_SCALE = 531.332 / 224;
const PULSE_SCALE = 503.849 / 224;
const MOST_RINGS = 64;
const MOST_PIECES = 256;
const LOOP = 'flight';
const ONCE = 'impact';

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export class BardEffects {
  /** @type {Map<string, { bard: number, family: string, radius: number }>} */
  rings = new Map();
  /** @type {Piece[]} */
  pieces = [];
  /** @type {Set<string>} art asked for */
  #asked = new Set();
  /** @type {SongDecal[]} */
  #decals = [];
  #decalsUsed = 0;

  /** @param {BardArt} [art] */
  constructor(art = NO_BARD_ART) {
    this.art = art;
  }

  /** @param {string} key @param {string} part */
  #drawable(key, part) {
    if (this.art.ready(key, part)) return true;
    const asked = `${key}|${part}`;
    if (!this.#asked.has(asked)) {
      this.#asked.add(asked);
      this.art.request(key, part);
    }
    return false;
  }

  /**
   * A song event of the server.
   * @param {any} event {bardId, kind, songId, flags, radius, durationMs, targets}
   * @param {number} now
   * @param {(id: number) => Place | null} placeOf a player's place
   */
  bardSong(event, now, placeOf) {
    if (!event || typeof event !== 'object') return;
    const song = songOf(finite(event.songId));
    if (!song) return;
    const bard = finite(event.bardId);
    const flags = finite(event.flags);
    const radius = finite(event.radius) || DEFAULT_RADIUS;
    if (event.kind === SONG_KIND) {
      const key = `${bard}:${(flags & SECOND) !== 0 ? 2 : 1}`;
      if ((flags & STOPPED) !== 0) this.rings.delete(key);
      else if (this.rings.has(key) || this.rings.size < MOST_RINGS) this.rings.set(key, { bard, family: song.family, radius });
      return;
    }
    if (event.kind !== PULSE_KIND) return;
    const at = placeOf(bard);
    const pulse = BARD_EFFECT_ART[`song-pulse/${song.family}`];
    if (at && this.#drawable(pulse, ONCE)) this.#add(pulse, at, 2 * radius * PULSE_SCALE, now, now + this.#life(pulse));
  }

  /** @param {string} key */
  #life(key) {
    return this.art.frames(key, ONCE) * Math.max(1, this.art.frameMs(key)) + 50;
  }

  /** @param {string} key @param {Place} at @param {number} size @param {number} birth @param {number} until */
  #add(key, at, size, birth, until) {
    if (this.pieces.length >= MOST_PIECES) this.pieces.shift();
    this.pieces.push({ key, x: at.x, y: at.y, z: at.z, size, birth, until });
  }

  /** A bard left or died: its rings go. @param {number} bard */
  forget(bard) {
    for (const [key, ring] of this.rings) if (ring.bard === bard) this.rings.delete(key);
  }

  /**
   * Adds this frame's song rings and pulses to `out`.
   * @param {Billboard[]} out
   * @param {import('./billboard-pool.js').BillboardPool} pool
   * @param {number} now
   * @param {(id: number) => Place | null} placeOf
   */
  billboards(out, pool, now, placeOf) {
    this.#decalsUsed = 0;
    for (const ring of this.rings.values()) {
      const key = BARD_EFFECT_ART[`song-ring/${ring.family}`];
      const at = placeOf(ring.bard);
      if (!at || !this.#drawable(key, LOOP)) continue;
      this.#decal(out, pool, key, LOOP, at, 2 * ring.radius * RING_SCALE, this.#frame(key, LOOP, now, true));
    }
    let kept = 0;
    for (const piece of this.pieces) {
      if (piece.until <= now) continue;
      this.pieces[kept++] = piece;
      this.#decal(out, pool, piece.key, ONCE, piece, piece.size, this.#frame(piece.key, ONCE, now - piece.birth, false));
    }
    this.pieces.length = kept;
  }

  /** @param {string} key @param {string} part @param {number} age @param {boolean} loop */
  #frame(key, part, age, loop) {
    const frames = Math.max(1, this.art.frames(key, part));
    const step = Math.floor(Math.max(0, age) / Math.max(1, this.art.frameMs(key)));
    return loop ? step % frames : Math.min(frames - 1, step);
  }

  /**
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {string} art @param {string} part
   * @param {Place} at @param {number} size @param {number} frame
   */
  #decal(out, pool, art, part, at, size, frame) {
    let decal = this.#decals[this.#decalsUsed];
    if (!decal) {
      decal = { size: 0, art: '', key: '', part: '', frame: 0, step: 0, mask: null };
      this.#decals.push(decal);
    }
    this.#decalsUsed += 1;
    decal.size = size;
    decal.art = art;
    decal.key = art;
    decal.part = part;
    decal.frame = frame;
    decal.step = frame;
    const board = pool.take();
    board.x = at.x;
    board.y = at.y;
    board.z = at.z + 0.5;
    board.noTarget = true;
    board.decal = decal;
    out.push(board);
  }
}
