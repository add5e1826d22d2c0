import { ArtBoards, FLOOR_MARK, FLOOR_PULSE, NO_MASK } from './art-boards.js';
import { dropEnded, pushCapped } from './effect-lists.js';
import {
  BALLAD_SHIELD, BardImpact, DEFAULT_SONG_RADIUS, DRUM_DEATH, DRUM_IDLE, DRUM_KEEP_MS, DRUM_PULSE, DRUM_PULSE_SIZE, DRUM_REACH,
  ECHO_AFTERIMAGE, ENCORE_FLASH, PULSE_SCALE, REQUIEM_RELEASE, REQUIEM_RELEASE_SIZE, RESIST_GLINT, RING_SCALE, SHATTER_SIZE,
  SHATTER_WALL, SongFlag, SongKind, WALL_HIT, WAVE_BURST, WAVE_BURST_SIZE, castFlashOf, moteMs, pulseShields, refrainRingArt,
  songMoteArt, songPulseArt, songRingArt, spellShowOf,
} from './bard-effect-table.js';
import { echoSource, isBardRecord, songOf } from '../spells/index.js';

/**
 * The Bard's effect art in the arena: the ring of each playing song and of each refrain around
 * its bard, floor art (pulses, bursts, drum beats), art on bodies (cast flashes, motes, marks,
 * shields) and free-standing art (war drums, a Shatterpitch on a wall). Only pictures: art that
 * is not loaded is asked for once and nothing is drawn in its place, so the ordinary spell
 * visuals stay. Every list is bounded, and a warm frame allocates nothing.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {object} BardArt
 * @property {(key: string, part: string) => boolean} ready
 * @property {(key: string, part: string) => void} request
 * @property {(key: string, part: string) => number} frames
 * @property {(key: string) => number} frameMs
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {{ key: string, part: string, body: number, birth: number, until: number, tag: number }} Overlay
 *   `tag`: the bard whose art it is
 * @typedef {{ key: string, part: string, x: number, y: number, z: number, size: number, birth: number, until: number,
 *   maskKind: number }} Mark the kind of floor mask it lies on
 * @typedef {{ key: string, part: string, x: number, y: number, z: number, height: number, birth: number, until: number, centred: boolean }} Point
 * @typedef {{ caster: number, x: number, y: number, z: number, until: number }} Drum
 * @typedef {{ bard: number, second: boolean, family: string, radius: number, until: number }} Ring
 *   `until`: a refrain's end (a song's ring lasts until it stops)
 */

/** @type {BardArt} */
export const NO_BARD_ART = Object.freeze({ ready: () => false, request() {}, frames: () => 0, frameMs: () => 100 });

const LOOP = 'flight';
const ONCE = 'impact';
const MOST_RINGS = 64;
const MOST_MARKS = 256;
const MOST_OVERLAYS = 256;
const MOST_POINTS = 64;
const MOST_DRUMS = 16;
/** Target ids are bytes: a longer list only repeats them. */
const MOST_TARGETS = 256;
const OVERLAY_HEIGHT = 80;
/** The art's feet stand at 248/256 of its height. */
const OVERLAY_SINK = (OVERLAY_HEIGHT * 8) / 256;
const OVERLAY_BIAS = 4;
const OVERLAY_GLOW = 31;
const DRUM_HEIGHT = 64;
const LAST_TAIL_MS = 50;

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** @param {unknown} targets @returns {any[]} */
const targetsOf = (targets) => (Array.isArray(targets) ? targets : []);

/**
 * Starts or renews the ring of a bard's song (or refrain); no more than a bounded number.
 * @param {Ring[]} rings @param {number} bard @param {boolean} second @param {string} family @param {number} radius @param {number} until
 */
function setRing(rings, bard, second, family, radius, until) {
  const held = rings.find((ring) => ring.bard === bard && ring.second === second);
  if (held) {
    held.family = family;
    held.radius = radius;
    held.until = until;
  } else if (rings.length < MOST_RINGS) {
    rings.push({ bard, second, family, radius, until });
  }
}

export class BardEffects {
  /** @type {Ring[]} one per bard and first or second song */
  rings = [];
  /** @type {Ring[]} one per bard */
  refrains = [];
  /** @type {Mark[]} */
  marks = [];
  /** @type {Overlay[]} */
  overlays = [];
  /** @type {Point[]} */
  points = [];
  /** @type {Drum[]} */
  drums = [];
  /** @type {Map<string, Set<string>>} art asked for, by part */
  #asked = new Map([[LOOP, new Set()], [ONCE, new Set()]]);

  /**
   * @param {BardArt} [art]
   * @param {import('./art-boards.js').FloorMasks | null} [masks] the floor masks its marks lie on
   */
  constructor(art = NO_BARD_ART, masks = null) {
    this.art = art;
    this.boards = new ArtBoards(art, masks);
  }

  /** Whether a piece can be drawn; an unready one is asked for once. @param {string} key @param {string} part */
  #drawable(key, part) {
    if (this.art.ready(key, part)) return true;
    const asked = /** @type {Set<string>} */ (this.#asked.get(part));
    if (!asked.has(key)) {
      asked.add(key);
      this.art.request(key, part);
    }
    return false;
  }

  /** The life of one-shot art. @param {string} key */
  #life(key) {
    return this.art.frames(key, ONCE) * Math.max(1, this.art.frameMs(key)) + LAST_TAIL_MS;
  }

  /**
   * A song event of the server; unknown songs and spells are skipped.
   * @param {any} event {bardId, kind, songId, stacks, flags, radius, durationMs, targets}
   * @param {number} now
   * @param {(id: number) => Place | null} placeOf a player's place
   */
  bardSong(event, now, placeOf) {
    if (!event || typeof event !== 'object') return;
    const songId = finite(event.songId);
    const bard = finite(event.bardId);
    const flags = finite(event.flags);
    const radius = finite(event.radius) > 0 ? finite(event.radius) : DEFAULT_SONG_RADIUS;
    const durationMs = Math.max(0, finite(event.durationMs));
    const targets = targetsOf(event.targets);
    const song = songOf(songId);
    switch (event.kind) {
      case SongKind.song:
        if (song) this.#song(bard, song, flags, radius, durationMs, now);
        return;
      case SongKind.pulse:
        if (song) this.#pulse(bard, song, radius, durationMs, targets, now, placeOf);
        return;
      case SongKind.mark:
        this.#onTargets(RESIST_GLINT, 0, targets, bard, now);
        return;
      case SongKind.pin:
      case SongKind.echo:
        return;
      default:
        if (isBardRecord(echoSource(songId))) this.#spellEvent(bard, songId, flags, radius, durationMs, targets, now, placeOf);
    }
  }

  /**
   * @param {number} bard @param {{ id: number, family: string }} song @param {number} flags @param {number} radius
   * @param {number} durationMs @param {number} now
   */
  #song(bard, song, flags, radius, durationMs, now) {
    const stopped = (flags & SongFlag.stopped) !== 0;
    if ((flags & SongFlag.refrain) !== 0) {
      if (stopped) this.refrains = this.refrains.filter((ring) => ring.bard !== bard);
      else if (durationMs > 0) setRing(this.refrains, bard, false, song.family, radius, now + durationMs);
      return;
    }
    const second = (flags & SongFlag.second) !== 0;
    if (stopped) {
      this.rings = this.rings.filter((ring) => ring.bard !== bard || ring.second !== second);
      return;
    }
    setRing(this.rings, bard, second, song.family, radius, Infinity);
    const flash = (flags & SongFlag.flash) !== 0 ? castFlashOf(song.id) : null;
    if (flash) this.#onBody(flash, 0, bard, bard, now);
  }

  /**
   * @param {number} bard @param {{ id: number, family: string }} song @param {number} radius @param {number} durationMs
   * @param {any[]} targets @param {number} now @param {(id: number) => Place | null} placeOf
   */
  #pulse(bard, song, radius, durationMs, targets, now, placeOf) {
    const at = placeOf(bard);
    const pulse = songPulseArt(song.family);
    if (at && pulse) this.#mark(pulse, at, 2 * radius * PULSE_SCALE, now, FLOOR_PULSE);
    const mote = songMoteArt(song.family);
    const stays = moteMs(durationMs);
    if (mote) this.#onTargets(mote, stays, targets, bard, now);
    if (pulseShields(song.id)) this.#onTargets(BALLAD_SHIELD, stays, targets, bard, now);
  }

  /**
   * The other song events, by spell.
   * @param {number} bard @param {number} spellId @param {number} flags @param {number} radius @param {number} durationMs
   * @param {any[]} targets @param {number} now @param {(id: number) => Place | null} placeOf
   */
  #spellEvent(bard, spellId, flags, radius, durationMs, targets, now, placeOf) {
    const show = spellShowOf(spellId);
    if (!show) return;
    if (show.ends && (flags & (show.ends === 'ended' ? SongFlag.stopped : SongFlag.release)) !== 0) {
      if (show.onTargets) this.#takeOff(show.onTargets, targets, bard);
      const released = show.ends === 'release' ? placeOf(finite(targets[0]?.id)) : null;
      if (released) this.#mark(REQUIEM_RELEASE, released, REQUIEM_RELEASE_SIZE, now);
      return;
    }
    if (show.onBard) this.#onBody(show.onBard, 0, bard, bard, now);
    const at = show.burst ? placeOf(bard) : null;
    if (show.burst && at) this.#mark(show.burst, at, show.burstSize || 2 * radius * (show.burstScale ?? 1), now);
    if (show.onTargets) {
      const stays = show.timed && durationMs > 0 ? durationMs : show.targetMs ?? 0;
      this.#onTargets(show.onTargets, stays, targets, bard, now);
    }
  }

  /**
   * A combat impact of a Bard spell: the war drum, a Shatterpitch on a wall, a Discordant Wave.
   * @param {any} event {casterId, spellId, x, y, z, targetId, kind}
   * @param {number} now
   */
  impact(event, now) {
    if (!event || typeof event !== 'object') return;
    const spell = echoSource(finite(event.spellId));
    const at = { x: finite(event.x), y: finite(event.y), z: finite(event.z) };
    const caster = finite(event.casterId);
    if (spell === BardImpact.drumPlaced) this.#drum(caster, at, now, false);
    else if (spell === BardImpact.drumBeat) this.#drum(caster, at, now, true);
    else if (spell === BardImpact.drumBroken) this.#drumBroken(at, now);
    else if (spell === BardImpact.shatterpitch && event.kind === WALL_HIT) this.#point(SHATTER_WALL, at, SHATTER_SIZE, true, now);
    else if (spell === BardImpact.discordantWave) this.#mark(WAVE_BURST, at, WAVE_BURST_SIZE, now);
  }

  /**
   * A spell's effect on a player: Echo leaves an afterimage, Encore a flash.
   * @param {any} event {id, spellId}
   * @param {number} now
   */
  effect(event, now) {
    if (!event || typeof event !== 'object') return;
    const spell = finite(event.spellId);
    const key = spell === BardImpact.echo ? ECHO_AFTERIMAGE : spell === BardImpact.encore ? ENCORE_FLASH : null;
    if (key) this.#onBody(key, 0, finite(event.id), finite(event.id), now);
  }

  /** @param {number} caster @param {Place} at @param {number} now @param {boolean} beat */
  #drum(caster, at, now, beat) {
    let drum = beat ? this.#nearestDrum(at, Infinity, caster) : this.#nearestDrum(at, DRUM_REACH, -1);
    if (!drum) {
      drum = { caster, x: at.x, y: at.y, z: at.z, until: 0 };
      pushCapped(this.drums, drum, MOST_DRUMS);
    }
    drum.x = at.x;
    drum.y = at.y;
    drum.z = at.z;
    drum.until = now + DRUM_KEEP_MS;
    this.#drawable(DRUM_IDLE, LOOP);
    if (beat) this.#mark(DRUM_PULSE, at, DRUM_PULSE_SIZE, now, FLOOR_PULSE);
  }

  /** @param {Place} at @param {number} now */
  #drumBroken(at, now) {
    const drum = this.#nearestDrum(at, DRUM_REACH, -1);
    if (drum) this.drums.splice(this.drums.indexOf(drum), 1);
    this.#point(DRUM_DEATH, drum ?? at, DRUM_HEIGHT, false, now);
  }

  /** @param {Place} at @param {number} reach @param {number} caster -1 for any */
  #nearestDrum(at, reach, caster) {
    let best = null;
    let bestDistance = reach;
    for (const drum of this.drums) {
      if (caster >= 0 && drum.caster !== caster) continue;
      const distance = Math.hypot(drum.x - at.x, drum.y - at.y);
      if (distance <= bestDistance) {
        best = drum;
        bestDistance = distance;
      }
    }
    return best;
  }

  /** One-shot floor art. @param {string} key @param {Place} at @param {number} size @param {number} now @param {number} [maskKind] */
  #mark(key, at, size, now, maskKind = FLOOR_MARK) {
    if (!this.#drawable(key, ONCE)) return;
    pushCapped(this.marks, { key, part: ONCE, x: at.x, y: at.y, z: at.z, size, birth: now, until: now + this.#life(key), maskKind }, MOST_MARKS);
  }

  /** One-shot free-standing art. @param {string} key @param {Place} at @param {number} height @param {boolean} centred @param {number} now */
  #point(key, at, height, centred, now) {
    if (!this.#drawable(key, ONCE)) return;
    pushCapped(this.points, { key, part: ONCE, x: at.x, y: at.y, z: at.z, height, birth: now, until: now + this.#life(key), centred }, MOST_POINTS);
  }

  /**
   * Art on each target's body: looping for `stays` milliseconds, one-shot when 0.
   * @param {string} key @param {number} stays @param {any[]} targets @param {number} bard @param {number} now
   */
  #onTargets(key, stays, targets, bard, now) {
    const count = Math.min(targets.length, MOST_TARGETS);
    for (let i = 0; i < count; i++) {
      const body = finite(targets[i]?.id);
      if (body > 0) this.#onBody(key, stays, body, bard, now);
    }
  }

  /** @param {string} key @param {number} stays 0 for one-shot art @param {number} body @param {number} bard @param {number} now */
  #onBody(key, stays, body, bard, now) {
    const part = stays > 0 ? LOOP : ONCE;
    if (!this.#drawable(key, part) && part === ONCE) return;
    const until = now + (stays > 0 ? stays : this.#life(key));
    const held = this.overlays.find((overlay) => overlay.body === body && overlay.key === key);
    if (held) {
      held.part = part;
      held.birth = now;
      held.until = until;
      held.tag = bard;
      return;
    }
    pushCapped(this.overlays, { key, part, body, birth: now, until, tag: bard }, MOST_OVERLAYS);
  }

  /**
   * Takes the art off the targets; without targets, off every body the bard put it on.
   * @param {string} key @param {any[]} targets @param {number} bard
   */
  #takeOff(key, targets, bard) {
    const count = Math.min(targets.length, MOST_TARGETS);
    const bodies = new Set();
    for (let i = 0; i < count; i++) bodies.add(finite(targets[i]?.id));
    this.overlays = this.overlays.filter((overlay) => overlay.key !== key || (count > 0 ? !bodies.has(overlay.body) : overlay.tag !== bard));
  }

  /** A bard left: its rings and refrain go. @param {number} bard */
  forget(bard) {
    this.rings = this.rings.filter((ring) => ring.bard !== bard);
    this.refrains = this.refrains.filter((ring) => ring.bard !== bard);
  }

  /**
   * Adds this frame's Bard art to `out`.
   * @param {Billboard[]} out
   * @param {import('./billboard-pool.js').BillboardPool} pool
   * @param {number} now
   * @param {(id: number) => Place | null} placeOf
   * @param {number} [self] the player's own id: no art is drawn on him
   */
  billboards(out, pool, now, placeOf, self = 0) {
    this.boards.reset(now);
    for (let i = 0; i < this.rings.length; i++) {
      const ring = this.rings[i];
      this.#ring(out, pool, ring.bard, songRingArt(ring.family), ring.radius, now, placeOf);
    }
    dropEnded(this.refrains, now);
    for (let i = 0; i < this.refrains.length; i++) {
      const refrain = this.refrains[i];
      this.#ring(out, pool, refrain.bard, refrainRingArt(refrain.family), refrain.radius, now, placeOf);
    }
    dropEnded(this.marks, now);
    for (let i = 0; i < this.marks.length; i++) {
      const mark = this.marks[i];
      this.boards.decal(out, pool, mark.key, mark.part, mark, mark.size, this.#frame(mark.key, mark.part, now - mark.birth), 1, mark.maskKind);
    }
    dropEnded(this.overlays, now);
    for (let i = 0; i < this.overlays.length; i++) {
      const overlay = this.overlays[i];
      const at = overlay.body === self ? null : placeOf(overlay.body);
      if (!at || (overlay.part === LOOP && !this.#drawable(overlay.key, LOOP))) continue;
      const board = this.#sprite(out, pool, overlay.key, overlay.part, at.x, at.y, at.z - OVERLAY_SINK, OVERLAY_HEIGHT, now - overlay.birth);
      board.depthBias = OVERLAY_BIAS;
      board.glow = OVERLAY_GLOW;
    }
    dropEnded(this.points, now);
    for (let i = 0; i < this.points.length; i++) {
      const point = this.points[i];
      this.#sprite(out, pool, point.key, point.part, point.x, point.y, point.centred ? point.z - point.height / 2 : point.z, point.height, now - point.birth);
    }
    dropEnded(this.drums, now);
    for (let i = 0; i < this.drums.length; i++) {
      const drum = this.drums[i];
      if (this.#drawable(DRUM_IDLE, LOOP)) this.#sprite(out, pool, DRUM_IDLE, LOOP, drum.x, drum.y, drum.z, DRUM_HEIGHT, now);
    }
  }

  /**
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {number} bard
   * @param {string | null} key @param {number} radius @param {number} now @param {(id: number) => Place | null} placeOf
   */
  #ring(out, pool, bard, key, radius, now, placeOf) {
    const at = key ? placeOf(bard) : null;
    if (!key || !at || !this.#drawable(key, LOOP)) return;
    this.boards.decal(out, pool, key, LOOP, at, 2 * radius * RING_SCALE, this.#frame(key, LOOP, now), 1, NO_MASK);
  }

  /** @param {string} key @param {string} part @param {number} age */
  #frame(key, part, age) {
    const frames = Math.max(1, this.art.frames(key, part));
    const step = Math.floor(Math.max(0, age) / Math.max(1, this.art.frameMs(key)));
    return part === LOOP ? step % frames : Math.min(frames - 1, step);
  }

  /**
   * A standing sprite of the art, its feet at z.
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {string} key @param {string} part
   * @param {number} x @param {number} y @param {number} z @param {number} height @param {number} age
   * @returns {Billboard}
   */
  #sprite(out, pool, key, part, x, y, z, height, age) {
    return this.boards.sprite(out, pool, key, part, x, y, z, height, this.#frame(key, part, age));
  }
}
