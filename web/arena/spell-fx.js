import {
  DRUID_IMPACT_GAIN, DRUID_SPELLS, SpellType, druidBrightness, druidImageScale, druidSoundGain, druidSoundOf, mendingImageScale,
  shockBallScale,
} from '../spells/index.js';
import { directionVector } from './facing.js';
import { NO_ART, NO_SOUND } from './fx-outlets.js';
import { emptyCell } from './grid-map.js';
import { seededRandom } from './seeded-random.js';
import { BEAM_LIFE_MS, Beam, MOST_SEGMENTS } from './spell-beams.js';
import { checkFromOrigin, launchFlights, missileOffset, rescaleFlight, stepFlight } from './spell-flight.js';
import { smoothGroundVelocity } from './spell-homing.js';
import {
  MOST_DISTANCE, MOST_SPEED, boltSpeed, clamp, directionOf, flightLife, missileCount, spellDistance, spellField, spellReach,
} from './spell-numbers.js';
import { pointClass } from './spell-sight.js';

/**
 * What spells do in the air and where they land: the missiles of projectile spells (the own
 * ones predicted at once and matched with the server's exactly once), the beams of bolts,
 * the bursts at impacts and the secondary missiles they throw, the overlays effects put on
 * players, and their sounds. One per arena screen; art and sound go through `FxArt` and
 * `FxSound`.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {import('./spell-flight.js').Flight} Flight
 * @typedef {import('./spell-flight.js').Stop} Stop
 * @typedef {import('./spell-flight.js').TargetBody} Body
 * @typedef {{ x: number, y: number, z: number }} Point
 * @typedef {{ flight: Flight, spell: Spell, key: string, bornAt: number, missed: boolean, depth: number, passThrough: number,
 *   caster: number, skin: string | null, secondary: boolean }} FxFlight
 * @typedef {{ at: number, target: number | null, facing: number, travel: { x: number, y: number } | null, depth: number,
 *   halfHeight: number, spellId: number, skin: string | null }} Ended
 * @typedef {{ image: number, x: number, y: number, z: number, facing: number, bornAt: number, frameMs: number, frames: number,
 *   depthBias: number, spellId: number, field: string, height: number, translucency: number | null, caster: number,
 *   travel: { x: number, y: number } | null, skin: string | null }} Burst
 * @typedef {{ spellId: number, image: number, field: string, position: () => (Point | null), bornAt: number, until: number,
 *   frameMs: number, lift: number, glow: number, translucency: number | null, keep: ((now: number) => boolean) | null, artOnly: boolean }} Overlay
 * @typedef {{ key: string, part: string }} SkinPart
 * @typedef {{ spell: number, field: string }} FxRole
 * @typedef {{ kind: 'flight' | 'burst' | 'beam' | 'overlay', imagenum: number, x: number, y: number, z: number, facing: number,
 *   step: number, glow: number, translucencyTable: number | null, dying: boolean, depthBias: number, skin: SkinPart | null,
 *   fx: FxRole, spellId: number, noTarget: true }} FxBillboard
 *   `skin`: the skin part the renderers show when they have it; `fx`: the image field the spell-effect art may draw
 * @typedef {{ id: number, spellId: number, x: number, y: number, z: number, direction: number, pitch: number, group: number,
 *   speed: number, crouching?: boolean }} ProjectileEvent
 * @typedef {{ casterId: number, group: number, index: number, spellId: number, x: number, y: number, z: number,
 *   targetId: number, kind?: number }} ImpactEvent
 * @typedef {{ id: number, spellId: number, group: number, speed: number, targetId: number, distance: number, direction: number,
 *   pitch: number, homeId?: number, homeConeDeg?: number, homeTurnDegS?: number }} BoltEvent
 */

/** At most this many flights live at once; a server flight beyond is not simulated. */
export const MOST_FLIGHTS = 2048;
/** At most this many secondary missiles live at once. */
export const MOST_SECONDARIES = 400;
/** Secondary missiles nest at most this deep. */
export const MOST_DEPTH = 8;
const KEEP_MS = 3000;
const SAME_END_MS = 1500;
const MISS_REACH = 64;
const MOST_DT = 0.1;
const GATE_MS = 150;
const PULL_STEP = 4;
const RANDOM_SQUARE = 32;
const THORN_LIST = 51;
const THORN_SPELLS = new Set(DRUID_SPELLS.filter((spell) => spell.list === THORN_LIST).map((spell) => spell.id));
const SOFT_DEATHS = new Set([113, 114, 258]);
const FRIENDLY_TO_THE_DEAD = 2;
const WORLD = 0;
const METEOR = 2;
const surface = emptyCell();
const point = { x: 0, y: 0, z: 0 };

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export class SpellFx {
  /**
   * @param {{ arena: import('./arena-world.js').Arena, spells: SpellLists,
   *   self: () => ({ id: number, x: number, y: number, z: number, height: number }),
   *   art?: import('./fx-outlets.js').FxArt, sound?: import('./fx-outlets.js').FxSound, seed?: number,
   *   thinDoorsSolid?: boolean }} parts
   */
  constructor({ arena, spells, self, art = NO_ART, sound = NO_SOUND, seed = 1, thinDoorsSolid = true }) {
    this.arena = arena;
    this.spells = spells;
    this.self = self;
    this.art = art;
    this.sound = sound;
    this.random = seededRandom(seed);
    this.thinDoorsSolid = thinDoorsSolid;
    /** @type {Map<string, FxFlight>} */
    this.flights = new Map();
    /** @type {Map<string, Ended>} */
    this.ended = new Map();
    /** @type {{ n: number, spellId: number, keys: string[], at: number }[]} */
    this.pending = [];
    /** @type {Map<string, number>} server key → when its impact came before its flight */
    this.early = new Map();
    /** @type {Map<number, number>} spell id → the speed the server last gave */
    this.lastSpeed = new Map();
    /** @type {Burst[]} */
    this.bursts = [];
    /** @type {Map<string, Beam>} */
    this.beams = new Map();
    /** @type {Overlay[]} */
    this.overlays = [];
    /** @type {Map<number, import('./spell-homing.js').GroundVelocity>} */
    this.velocities = new Map();
    /** @type {Map<string, number>} */
    this.soundGate = new Map();
    /** @type {Body[]} the bodies of the last update */
    this.bodies = [];
    this.secondaries = 0;
    this.nextPrediction = 1;
    /** @type {Map<number, Body[]>} */
    this.targetLists = new Map();
    this.targetStamp = 0;
    /** @type {FxBillboard[]} */
    this.billboardPool = [];
    /** @type {FxBillboard[]} */
    this.billboardList = [];
    /** @type {SkinPart[]} the skin records of the pooled billboards */
    this.skinParts = [];
  }

  /** The live visuals. */
  active() {
    return this.flights.size + this.bursts.length + this.beams.size + this.overlays.length;
  }

  /** @param {number} id @returns {Spell | undefined} */
  #spell(id) {
    return this.spells.get(id);
  }

  // ---- flights ----

  /**
   * A flight of the server: the own caster's takes over the pending prediction, others' are
   * launched from the message.
   * @param {ProjectileEvent} event @param {number} now
   */
  projectile(event, now) {
    const spell = this.#spell(event.spellId);
    if (!spell || spell.type !== SpellType.projectile) return;
    const caster = finite(event.id);
    const group = finite(event.group) & 0xffff;
    const speed = finite(event.speed);
    if (caster === this.self().id) {
      if (speed > 0) this.lastSpeed.set(spell.id, Math.min(speed, MOST_SPEED));
      const at = this.pending.findIndex((p) => p.spellId === spell.id);
      if (at >= 0) {
        const [pending] = this.pending.splice(at, 1);
        pending.keys.forEach((key, index) => this.#rekey(key, `${caster}:${group}:${index}`, group, speed));
        return;
      }
    }
    const eye = event.crouching ? 28 : 54;
    const flights = launchFlights(spell, {
      group, owner: caster, x: finite(event.x), y: finite(event.y), z: finite(event.z), eye, direction: finite(event.direction), pitch: finite(event.pitch),
    });
    const skin = caster === WORLD && spell.id === METEOR ? 'meteor' : this.art.skin(caster, spell.id);
    if (caster === WORLD && spell.id === METEOR) this.#play(6, { x: finite(event.x), y: finite(event.y), range: spellDistance(spell, 'range') });
    for (const flight of flights) {
      const key = `${caster}:${group}:${flight.index}`;
      if (this.flights.has(key) || this.ended.has(key) || this.flights.size >= MOST_FLIGHTS) continue;
      if (speed > 0) rescaleFlight(flight, speed);
      this.#start(key, flight, spell, now, { caster, skin });
    }
  }

  /** @param {string} from @param {string} to @param {number} group @param {number} speed */
  #rekey(from, to, group, speed) {
    const live = this.flights.get(from);
    this.flights.delete(from);
    const ended = this.ended.get(from);
    if (ended) {
      this.ended.delete(from);
      this.ended.set(to, ended);
    }
    if (!live) return;
    if (this.early.has(to)) {
      this.early.delete(to);
      return;
    }
    live.key = to;
    live.flight.group = group;
    if (speed > 0) rescaleFlight(live.flight, speed);
    this.flights.set(to, live);
  }

  /**
   * Starts a flight after testing it from its origin; one stopped there dies at once.
   * @param {string} key @param {Flight} flight @param {Spell} spell @param {number} now
   * @param {{ caster: number, skin: string | null, depth?: number, passThrough?: number, missed?: boolean }} how
   */
  #start(key, flight, spell, now, { caster, skin, depth = 0, passThrough = 0, missed = false }) {
    /** @type {FxFlight} */
    const fx = { flight, spell, key, bornAt: now, missed, depth, passThrough, caster, skin, secondary: depth > 0 };
    if (fx.secondary) this.secondaries += 1;
    const stop = checkFromOrigin(this.arena, flight, this.#targets(fx), this.thinDoorsSolid);
    if (stop) {
      if (fx.secondary) this.secondaries -= 1;
      this.#ended(fx, stop, now);
      return;
    }
    this.flights.set(key, fx);
  }

  /**
   * The own cast's flights, launched locally at once and held under the spell until the
   * server names them.
   * @param {Spell} spell
   * @param {{ owner: number, team?: number, x: number, y: number, z: number, eye: number, direction: number, pitch: number }} cast
   * @param {number} now
   */
  predict(spell, cast, now) {
    if (spell.type !== SpellType.projectile) return;
    const n = this.nextPrediction++;
    const flights = launchFlights(spell, { ...cast, group: 0 });
    const speed = this.lastSpeed.get(spell.id);
    /** @type {string[]} */
    const keys = [];
    for (const flight of flights) {
      const key = `p${n}:${flight.index}`;
      keys.push(key);
      if (this.flights.size >= MOST_FLIGHTS) continue;
      if (speed) rescaleFlight(flight, speed);
      this.#start(key, flight, spell, now, { caster: cast.owner, skin: this.art.skin(cast.owner, spell.id), missed: true });
    }
    this.pending.push({ n, spellId: spell.id, keys, at: now });
  }

  /** A refused cast: its predicted flights and beams go. @param {number} spellId */
  refused(spellId) {
    this.pending = this.pending.filter((pending) => {
      if (pending.spellId !== spellId) return true;
      for (const key of pending.keys) {
        this.#drop(key);
        this.ended.delete(key);
      }
      return false;
    });
    for (const [key, beam] of this.beams) if (beam.predicted && beam.spell.id === spellId) this.beams.delete(key);
  }

  /** @param {string} key */
  #drop(key) {
    const fx = this.flights.get(key);
    if (!fx) return;
    if (fx.secondary) this.secondaries -= 1;
    this.flights.delete(key);
  }

  /**
   * The bodies a flight may hit, in lists shared per frame: cast missiles hit bodies other
   * than their caster (the dead only for spells friendly to the dead); secondary missiles hit
   * living bodies other than the one they pass through, and nothing while resting.
   * @param {FxFlight} fx
   */
  #targets(fx) {
    const flight = fx.flight;
    if (fx.secondary && flight.gravity && flight.vz === 0) return NO_BODIES;
    const dead = !fx.secondary && fx.spell.friendly === FRIENDLY_TO_THE_DEAD;
    const except = fx.secondary ? fx.passThrough : flight.owner;
    const key = except * 2 + (dead ? 1 : 0);
    let list = this.targetLists.get(key);
    if (!list || list.stamp !== this.targetStamp) {
      if (!list) {
        list = [];
        this.targetLists.set(key, list);
      }
      list.length = 0;
      list.stamp = this.targetStamp;
      for (const body of this.bodies) if (body.id !== except && (dead || !body.dead)) list.push(body);
    }
    return list;
  }

  /**
   * A flight ended at a stop: its record is kept to match the server's end, and it dies there.
   * @param {FxFlight} fx @param {Stop} stop @param {number} now
   */
  #ended(fx, stop, now) {
    const flight = fx.flight;
    const facing = directionOf(flight.vx, flight.vy);
    const flat = Math.hypot(flight.vx, flight.vy);
    const travel = (stop.kind === 'wall' || stop.kind === 'floor') && flat > 0 ? { x: flight.vx / flat, y: flight.vy / flat } : null;
    this.ended.set(fx.key, { at: now, target: stop.kind === 'player' ? stop.target ?? null : null, facing, travel, depth: fx.depth, halfHeight: flight.rv, spellId: fx.spell.id, skin: fx.skin });
    this.#die(fx.spell, stop, { facing, travel, depth: fx.depth, halfHeight: flight.rv, caster: fx.caster, passThrough: stop.target ?? fx.passThrough, skin: fx.skin }, now);
  }

  // ---- impacts ----

  /**
   * The server's end of a flight or beam.
   * @param {ImpactEvent} event @param {number} now
   * @param {(() => (Point | null)) | null} [targetPosition] the target's place for its overlay
   * @param {boolean} [silent]
   */
  impact(event, now, targetPosition = null, silent = false) {
    const spell = this.#spell(event.spellId);
    if (!spell) return;
    const caster = finite(event.casterId);
    const group = finite(event.group) & 0xffff;
    const index = finite(event.index);
    const target = finite(event.targetId) || null;
    const at = { x: finite(event.x), y: finite(event.y), z: finite(event.z) };
    if (target !== null && targetPosition) this.effectOn(this.#spell(spellField(spell, 'death_spell_effect')), targetPosition, now, null);
    if (spell.type === SpellType.bolt) {
      const beam = this.beams.get(`${caster}:${group}`);
      if (index === 0 && beam) beam.stopAt(at, target !== null);
      else this.#boltEnd(spell, at, beam?.facing ?? 0, caster, now, silent);
      return;
    }
    const key = `${caster}:${group}:${index}`;
    const live = this.flights.get(key);
    if (live) this.#drop(key);
    else if (caster === this.self().id) this.#earlyImpact(spell.id, key, index, now);
    if (target !== null && !silent) this.impactSound(spell, at, caster, now);
    const ended = this.ended.get(key);
    if (ended && now - ended.at <= SAME_END_MS && ended.target === target) return;
    if (ended) {
      this.#burst(spell, at, { facing: ended.facing, travel: ended.travel, caster, silent, skin: ended.skin }, now);
      ended.at = now;
      ended.target = target;
      return;
    }
    const flight = live?.flight;
    const facing = flight ? directionOf(flight.vx, flight.vy) : 0;
    const skin = live?.skin ?? null;
    this.ended.set(key, { at: now, target, facing, travel: null, depth: live?.depth ?? 0, halfHeight: flight?.rv ?? 0, spellId: spell.id, skin });
    this.#die(spell, at, { facing, travel: null, depth: live?.depth ?? 0, halfHeight: flight?.rv ?? 0, caster, passThrough: target ?? 0, silent, skin }, now);
  }

  /**
   * The server ended an own flight it has not named yet: the key is noted, the prediction
   * stops flying, and what the prediction already ended is taken over.
   * @param {number} spellId @param {string} key @param {number} index @param {number} now
   */
  #earlyImpact(spellId, key, index, now) {
    const pending = this.pending.find((candidate) => candidate.spellId === spellId);
    if (!pending) return;
    this.early.set(key, now);
    const predicted = pending.keys[index];
    if (predicted !== undefined) this.#drop(predicted);
    const ended = predicted !== undefined ? this.ended.get(predicted) : undefined;
    if (ended && !this.ended.has(key)) {
      this.ended.delete(predicted);
      this.ended.set(key, ended);
    }
  }

  /**
   * The impact sound of a spell at a point; the druid's thorn spells at most once per 150 ms
   * for the same caster, spell and sound.
   * @param {Spell} spell @param {Point} at @param {number} caster @param {number} now
   */
  impactSound(spell, at, caster, now) {
    const sound = spellField(spell, 'effect_sound');
    if (!(sound || druidSoundOf(spell.id, 'hit')) || !this.#gate(spell.id, caster, 'impact', now)) return;
    const gain = (DRUID_IMPACT_GAIN[spell.id] ?? 1) * druidSoundGain(spell.id);
    this.#spellSound(spell, 'hit', sound, { x: at.x, y: at.y, range: spellDistance(spell, 'effect_sound_range') || spellDistance(spell, 'range'), gain });
  }

  /** @param {number} spellId @param {number} caster @param {string} kind @param {number} now */
  #gate(spellId, caster, kind, now) {
    if (!THORN_SPELLS.has(spellId)) return true;
    const key = `${caster}:${spellId}:${kind}`;
    if (now - (this.soundGate.get(key) ?? -Infinity) < GATE_MS) return false;
    this.soundGate.set(key, now);
    return true;
  }

  /** A rune or aura set off or destroyed bursts at its place. @param {{ spell: Spell, x: number, y: number, z: number }} at @param {number} now */
  objectBurst({ spell, x, y, z }, now) {
    this.#burst(spell, { x, y, z }, { facing: 0, travel: null, caster: -1 }, now);
  }

  /** @param {Spell} spell @param {Point} at @param {number} facing @param {number} caster @param {number} now @param {boolean} silent */
  #boltEnd(spell, at, facing, caster, now, silent) {
    this.#burst(spell, at, { facing, travel: null, caster, silent, image: spellField(spell, 'effect_imagenum'), field: 'effect_imagenum' }, now);
  }

  /**
   * Dying at a point: a random spot of its 32-unit square for spells that ask for it, a burst,
   * then the spell's secondary missiles from the point lowered by the flight's half height.
   * @param {Spell} spell @param {Point} at
   * @param {{ facing: number, travel: { x: number, y: number } | null, depth: number, halfHeight: number, caster: number,
   *   passThrough: number, silent?: boolean, skin?: string | null }} how
   * @param {number} now
   */
  #die(spell, at, how, now) {
    const place = { x: at.x, y: at.y, z: at.z };
    if (spellField(spell, 'random_death_position') !== 0) {
      place.x += (this.random() - 0.5) * RANDOM_SQUARE;
      place.y += (this.random() - 0.5) * RANDOM_SQUARE;
    }
    this.#burst(spell, place, how, now);
    const chance = spellField(spell, 'death_effect_chance');
    this.#secondaries(spellField(spell, 'death_effect'), chance, { x: place.x, y: place.y, z: place.z - how.halfHeight }, how.facing, how.depth, how.passThrough, how.caster, now);
  }

  /**
   * A burst at a point: the spell's death image (or the given one) for its frames, pulled back
   * out of a wall along the travel, and the death sound.
   * @param {Spell} spell @param {Point} at
   * @param {{ facing: number, travel: { x: number, y: number } | null, caster: number, silent?: boolean, image?: number, field?: string,
   *   skin?: string | null }} how
   * @param {number} now
   */
  #burst(spell, at, how, now) {
    if (!how.silent) this.#deathSound(spell, at, how.caster);
    const field = how.field ?? 'death_imagenum';
    const image = how.image ?? spellField(spell, 'death_imagenum');
    if (!image) return;
    const dying = field === 'death_imagenum';
    const frames = Math.max(1, this.art.frameCount(image, true) || this.art.frameCount(image, false));
    const timer = field === 'effect_imagenum' ? spellField(spell, 'effect_image_timer_max') : spellField(spell, 'death_image_timer_max');
    const frameMs = Math.max(30, timer || 80);
    const size = this.art.imageSize(image);
    const width = size ? size.width : 0;
    const height = size ? size.height : 0;
    let x = at.x;
    let y = at.y;
    let moved = 0;
    if (how.travel) {
      // Back along the travel until the image's half towards the wall lies in the open.
      const most = Math.min(64, width / 2);
      const reach = width / 2;
      while (moved < most && pointClass(this.arena, x + how.travel.x * reach, y + how.travel.y * reach, at.z) !== null) {
        x -= how.travel.x * PULL_STEP;
        y -= how.travel.y * PULL_STEP;
        moved += PULL_STEP;
      }
    }
    let z = at.z - height / 2;
    if (this.arena.grid.inside(Math.floor(x / 64), Math.floor(y / 64))) z = Math.max(z, this.arena.grid.surfaceAtHeight(x, y, at.z, 0, surface).floorH);
    const translucent = dying ? spellField(spell, 'death_translucent') !== 0 : spellField(spell, 'effect_translucent') !== 0;
    const colour = dying ? spellField(spell, 'death_trans_color') : spellField(spell, 'effect_trans_color');
    this.bursts.push({
      image, x, y, z, facing: how.facing, bornAt: now, frameMs, frames, depthBias: Math.min(16, moved), spellId: spell.id, field,
      height, translucency: translucent ? (colour < 0 ? spellField(spell, 'trans_color') : colour) : null, caster: how.caster, travel: how.travel,
      skin: how.skin ?? null,
    });
  }

  /** @param {Spell} spell @param {Point} at @param {number} caster */
  #deathSound(spell, at, caster) {
    let sound = caster === WORLD && spell.id === METEOR ? 7 : spellField(spell, 'death_sound');
    if (!sound && !druidSoundOf(spell.id, 'burst')) return;
    const place = { x: at.x, y: at.y, range: spellDistance(spell, 'effect_sound_range') || spellDistance(spell, 'range'), gain: druidSoundGain(spell.id) };
    if (sound === 75 && SOFT_DEATHS.has(spell.id)) {
      sound = 79;
      Object.assign(place, { rate: 1.35, gain: 0.63, cutAfter: 0.45, fade: 0.08 });
    }
    this.#spellSound(spell, 'burst', sound, place);
  }

  /**
   * Secondary missiles of a burst: only a projectile spell, above the eighth level of nesting
   * and within the 400 that may live at once (tested before each one), when the chance falls.
   * @param {number} spellId @param {number} chance @param {Point} at @param {number} facing
   * @param {number} depth the depth of what burst @param {number} passThrough @param {number} caster @param {number} now
   */
  #secondaries(spellId, chance, at, facing, depth, passThrough, caster, now) {
    const spell = this.#spell(spellId);
    if (!spell || spell.type !== SpellType.projectile || depth >= MOST_DEPTH) return;
    if (!(this.random() * 100 < chance)) return;
    const n = missileCount(spell);
    const c = clamp(spellField(spell, 'projectile_spacing'), -MOST_DISTANCE, MOST_DISTANCE);
    const reach = spellDistance(spell, 'cast_distance');
    const spread = spellField(spell, 'horizontal_spread');
    const layout = spellField(spell, 'side_by_side');
    const velocity = clamp(spellField(spell, 'velocity'), -MOST_SPEED, MOST_SPEED);
    const rise = clamp(spellField(spell, 'z_velocity'), -MOST_SPEED, MOST_SPEED);
    for (let i = 0; i < n; i++) {
      if (this.secondaries >= MOST_SECONDARIES || this.flights.size >= MOST_FLIGHTS) return;
      const direction = spread ? facing + 2048 + (this.random() - 0.5) * spread : facing;
      const vertical = spellField(spell, 'cast_angle') + (this.random() - 0.5) * spellField(spell, 'vertical_spread');
      const f = directionVector(Math.round(direction) & 4095, vertical);
      const flat = Math.hypot(f.x, f.y) || 1;
      const offset = missileOffset(layout, i, n, c);
      const ahead = reach + offset.along;
      let x = at.x + f.x * ahead + (f.y / flat) * offset.side;
      let y = at.y + f.y * ahead - (f.x / flat) * offset.side;
      let z = at.z + f.z * ahead + offset.up;
      for (let pulled = 0; pulled < 4096 && pointClass(this.arena, x, y, z) !== null; pulled++) {
        const dx = at.x - x;
        const dy = at.y - y;
        const dz = at.z - z;
        const gap = Math.hypot(dx, dy, dz);
        if (gap <= PULL_STEP) {
          x = at.x;
          y = at.y;
          z = at.z;
          break;
        }
        x += (dx / gap) * PULL_STEP;
        y += (dy / gap) * PULL_STEP;
        z += (dz / gap) * PULL_STEP;
      }
      const rv = Math.max(2, Math.min(spellField(spell, 'tall'), 1024)) / 2;
      if (this.arena.grid.inside(Math.floor(x / 64), Math.floor(y / 64))) {
        const ceil = this.arena.grid.surfaceAtHeight(x, y, z, 0, surface).ceilH;
        if (z + rv > ceil) z = ceil - rv;
      }
      /** @type {Flight} */
      const flight = {
        group: 0, index: i, spellId: spell.id, owner: caster, team: 0, x, y, z,
        vx: f.x * velocity, vy: f.y * velocity, vz: f.z * velocity + rise, gravity: spellField(spell, 'gravity') !== 0,
        maxStep: clamp(spellField(spell, 'max_step'), 0, 1024), rh: Math.max(2, Math.min(spellField(spell, 'width'), 1024)) / 2, rv,
        ageMs: 0, lifeMs: flightLife(spell), travelled: 0, ethereal: Boolean(spell.ethereal), ox: x, oy: y, oz: z, done: false,
      };
      this.#start(`s${this.nextPrediction++}:${i}`, flight, spell, now, { caster, skin: null, depth: depth + 1, passThrough, missed: true });
    }
  }

  // ---- beams ----

  /**
   * The own bolt's beam, shown at once along the aim (or towards the locked body).
   * @param {Spell} spell
   * @param {{ owner: number, from: Point, direction: number, pitch: number, distance: number, targetId?: number }} cast
   * @param {number} now
   */
  predictBolt(spell, cast, now) {
    if (spell.type !== SpellType.bolt) return;
    const key = `p${this.nextPrediction++}`;
    this.beams.set(key, new Beam({
      key, spell, caster: cast.owner, from: cast.from, direction: cast.direction, pitch: cast.pitch, speed: boltSpeed(spell),
      length: cast.distance, bornAt: now, eyeHeight: cast.from.z - this.self().z, predicted: true,
    }));
  }

  /**
   * A bolt of the server: the own caster's takes over the predicted beam, others start at the
   * caster's eye; a homing bolt records its path.
   * @param {BoltEvent} event @param {number} now @param {Point} eye the caster's eye
   * @param {number} [eyeHeight]
   */
  bolt(event, now, eye, eyeHeight = 54) {
    const spell = this.#spell(event.spellId);
    if (!spell || spell.type !== SpellType.bolt) return;
    const caster = finite(event.id);
    const key = `${caster}:${finite(event.group) & 0xffff}`;
    if (this.beams.has(key)) return;
    const speed = boltSpeed(spell, finite(event.speed));
    const distance = finite(event.distance) > 0 ? finite(event.distance) : spellReach(spell);
    if (caster === this.self().id) {
      for (const [predictedKey, beam] of this.beams) {
        if (!beam.predicted || beam.spell.id !== spell.id) continue;
        this.beams.delete(predictedKey);
        beam.key = key;
        beam.predicted = false;
        beam.speed = speed;
        beam.length = clamp(distance, 0, MOST_DISTANCE);
        if (finite(event.targetId)) beam.aim(finite(event.direction), finite(event.pitch));
        this.beams.set(key, beam);
        return;
      }
    }
    const beam = new Beam({
      key, spell, caster, from: eye, direction: finite(event.direction), pitch: finite(event.pitch), speed, length: distance, bornAt: now, eyeHeight,
    });
    const home = finite(event.homeId);
    if (home && finite(event.homeConeDeg) > 0 && finite(event.homeTurnDegS) > 0) {
      beam.home(this.arena, () => this.#movingBody(home), { coneDeg: finite(event.homeConeDeg), turnDegS: finite(event.homeTurnDegS) });
    }
    this.beams.set(key, beam);
  }

  /** A drawn body with its ground velocity. @param {number} id */
  #movingBody(id) {
    const body = this.bodies.find((candidate) => candidate.id === id);
    if (!body) return null;
    const velocity = this.velocities.get(id);
    return { x: body.x, y: body.y, z: body.z, height: body.height, vx: velocity?.vx ?? 0, vy: velocity?.vy ?? 0 };
  }

  /**
   * A lightning fork: a beam from the source to each target, ending on the body.
   * @param {{ casterId: number, spellId: number, x: number, y: number, z: number, forks: { targetId: number, x: number, y: number, z: number }[] }} event
   * @param {number} now
   */
  fork(event, now) {
    const spell = this.#spell(event.spellId);
    if (!spell) return;
    const from = { x: finite(event.x), y: finite(event.y), z: finite(event.z) };
    const speed = Math.min(MOST_SPEED, 2 * boltSpeed(spell));
    (event.forks ?? []).forEach((fork, i) => {
      const dx = finite(fork.x) - from.x;
      const dy = finite(fork.y) - from.y;
      const dz = finite(fork.z) - from.z;
      const length = Math.hypot(dx, dy, dz);
      const key = `f${this.nextPrediction++}:${i}`;
      const beam = new Beam({
        key, spell, caster: finite(event.casterId), from, direction: directionOf(dx, dy),
        pitch: (Math.atan2(dz, Math.hypot(dx, dy)) * 180) / Math.PI, speed, length, bornAt: now, eyeHeight: spellField(spell, 'elevation'),
      });
      beam.end = beam.length;
      beam.onBody = true;
      this.beams.set(key, beam);
    });
  }

  /** @param {Beam} beam @param {number} now */
  #advanceBeam(beam, now) {
    const spell = beam.spell;
    const front = beam.front(now);
    const reach = beam.reach();
    while (beam.nextAt <= reach && beam.nextAt <= front && beam.placed < MOST_SEGMENTS) {
      const segment = { at: beam.nextAt, number: beam.placed, bornAt: now, diesAt: now + beam.lifeMs, alive: true };
      beam.segments.push(segment);
      if (beam.placed === 0) {
        beam.pointAt(segment.at, point);
        this.#secondaries(spellField(spell, 'creation_effect'), 100, point, beam.facing, 0, 0, beam.caster, now);
      }
      beam.placed += 1;
      beam.nextAt += beam.spacing;
    }
    for (const segment of beam.segments) {
      if (!segment.alive || now < segment.diesAt) continue;
      segment.alive = false;
      const at = beam.pointAt(segment.at, { x: 0, y: 0, z: 0 });
      const chance = spellField(spell, 'death_imagenum_chance');
      if (!chance || this.random() * 100 < chance) this.#burst(spell, at, { facing: beam.facing, travel: null, caster: beam.caster, silent: true }, now);
      this.#secondaries(spellField(spell, 'death_effect'), spellField(spell, 'death_effect_chance'), at, beam.facing, 0, 0, beam.caster, now);
    }
    if (!beam.landed) {
      const known = beam.end !== null || now - beam.bornAt >= (beam.length / beam.speed) * 1000 + 400;
      if (known && front >= reach) {
        beam.landed = true;
        const at = beam.pointAt(reach, { x: 0, y: 0, z: 0 });
        this.#burst(spell, at, { facing: beam.facing, travel: null, caster: beam.caster, silent: true, image: spellField(spell, 'effect_imagenum'), field: 'effect_imagenum' }, now);
        const sound = spellField(spell, 'effect_sound');
        if (sound) this.#play(sound, { x: at.x, y: at.y, range: spellDistance(spell, 'effect_sound_range') || spellDistance(spell, 'range') });
        this.#secondaries(spellField(spell, 'bolt_death_effect'), spellField(spell, 'bolt_death_effect_chance'), at, beam.facing, 0, 0, beam.caster, now);
      }
    }
    const gone = (beam.landed && beam.segments.every((segment) => !segment.alive)) || now - beam.bornAt >= BEAM_LIFE_MS;
    if (gone) this.beams.delete(beam.key);
  }

  // ---- overlays ----

  /**
   * The overlay an Effect spell puts on a player.
   * @param {Spell | undefined} spell @param {() => (Point | null)} position @param {number} now
   * @param {((now: number) => boolean) | null} [keep] a test that ends the overlay early, given the frame's time
   */
  effectOn(spell, position, now, keep = null) {
    if (!spell) return;
    const overlay = spellField(spell, 'overlay_imagenum');
    const durationType = spellField(spell, 'overlay_dur_type');
    const timer = spellField(spell, 'overlay_image_timer') & 255;
    const lift = spellField(spell, 'overlay_height');
    const add = (image, field, lifeMs, frameMs, overlayLift, glow, translucency, artOnly) => {
      this.overlays.push({ spellId: spell.id, image, field, position, bornAt: now, until: now + lifeMs, frameMs, lift: overlayLift, glow, translucency, keep, artOnly });
    };
    if (overlay && (durationType === 1 || durationType === 2)) {
      const given = spellField(spell, 'overlay_duration');
      const lifeMs = given >= 1 && given <= 32767 ? given : Math.max(1000, spellField(spell, 'duration'));
      const translucency = spellField(spell, 'overlay_opaque') !== 0 ? null : spellField(spell, 'overlay_trans_color');
      const glow = spellField(spell, 'overlay_glow');
      add(overlay, 'overlay_imagenum', lifeMs, Math.max(20, timer), lift, glow ? Math.min(31, glow) : 10, translucency, false);
      return;
    }
    let artShown = false;
    if (overlay && durationType === 0 && this.art.hasRole(spell.id, 'overlay_imagenum')) {
      add(overlay, 'overlay_imagenum', spellField(spell, 'overlay_duration') || 1000, Math.max(20, timer || 80), lift, 10, null, true);
      artShown = true;
    }
    const image = spellField(spell, 'imagenum') || overlay;
    if (!image || artShown) return;
    const frameMs = Math.max(40, spellField(spell, 'image_timer') || timer || 80);
    const frames = Math.max(1, this.art.frameCount(image, false));
    add(image, spellField(spell, 'imagenum') ? 'imagenum' : 'overlay_imagenum', Math.max(700, Math.min(2500, frames * frameMs)), frameMs, lift || 16, 10, null, false);
  }

  /**
   * A target spell's cast: the overlay on the target, unless resisted the caster's effect on
   * the caster, and the effect or miss sound.
   * @param {Spell} spell
   * @param {{ target: () => (Point | null), caster: () => (Point | null), resisted: boolean, onSelf: boolean }} cast
   * @param {number} now
   */
  targetedCast(spell, { target, caster, resisted, onSelf }, now) {
    this.effectOn(spell.type === SpellType.effect ? spell : this.spells.effectSpell(spell, 'target') ?? spell, target, now, null);
    if (!resisted) {
      const casterEffect = this.spells.effectSpell(spell, 'caster');
      if (casterEffect && casterEffect !== spell) this.effectOn(casterEffect, caster, now, null);
    }
    const sound = spellField(spell, resisted ? 'miss_sound' : 'effect_sound');
    if (!sound && (resisted || !druidSoundOf(spell.id, 'hit'))) return;
    const at = onSelf ? null : target();
    if (!onSelf && !at) return;
    const place = at ? { x: at.x, y: at.y, range: spellDistance(spell, 'effect_sound_range') || spellDistance(spell, 'range') } : undefined;
    if (resisted) this.#play(sound, place);
    else this.#spellSound(spell, 'hit', sound, place);
  }

  /**
   * The server's targeted cast event.
   * @param {{ id: number, spellId: number, targetId: number, resisted: boolean }} event @param {number} now
   * @param {{ target: () => (Point | null), caster: () => (Point | null) }} places
   */
  targeted(event, now, places) {
    const spell = this.#spell(event.spellId);
    if (!spell) return;
    this.targetedCast(spell, { ...places, resisted: Boolean(event.resisted), onSelf: event.targetId === this.self().id }, now);
  }

  /** The cast's own sounds: a dispell's cast and effect sounds, else the cast sound. @param {Spell} spell */
  castSounds(spell) {
    const cast = spellField(spell, 'cast_sound');
    if (cast || druidSoundOf(spell.id, 'cast')) this.#spellSound(spell, 'cast', cast);
    if (spell.type === SpellType.dispell) {
      const effect = spellField(spell, 'effect_sound');
      if (effect) this.#play(effect);
    }
  }

  /**
   * A spell's sound of a moment: the Druid's own one where it has one, with the ordinary sound
   * (0 for none) as its fall-back.
   * @param {Spell} spell @param {'cast' | 'burst' | 'hit'} moment @param {number} sound
   * @param {import('./fx-outlets.js').SoundPlace} [place] none for the player's own
   */
  #spellSound(spell, moment, sound, place) {
    const druid = druidSoundOf(spell.id, moment);
    this.#play(sound, druid ? { ...place, druid, spellId: spell.id } : place);
  }

  /** @param {number} sound @param {import('./fx-outlets.js').SoundPlace} [place] */
  #play(sound, place) {
    this.sound.play(sound, place);
  }

  // ---- each frame ----

  /**
   * One frame: smooths the bodies' ground velocities, plays near misses, steps every flight,
   * advances beams and drops what ended.
   * @param {number} seconds @param {number} now @param {Body[]} bodies the drawn bodies
   */
  update(seconds, now, bodies) {
    const dt = clamp(finite(seconds), 0, MOST_DT);
    this.bodies = bodies;
    this.targetStamp += 1;
    for (const body of bodies) {
      const velocity = this.velocities.get(body.id);
      if (velocity) smoothGroundVelocity(velocity, body.x, body.y, dt);
      else this.velocities.set(body.id, { x: body.x, y: body.y, vx: 0, vy: 0 });
    }
    const self = this.self();
    for (const fx of this.flights.values()) {
      const flight = fx.flight;
      if (!fx.missed && flight.owner !== self.id && Math.abs(flight.x - self.x) <= MISS_REACH && Math.abs(flight.y - self.y) <= MISS_REACH
        && flight.z + flight.rv >= self.z && flight.z - flight.rv <= self.z + self.height) {
        fx.missed = true;
        const sound = spellField(fx.spell, 'miss_sound');
        if (sound) this.#play(sound, { x: flight.x, y: flight.y, range: spellDistance(fx.spell, 'effect_sound_range') || spellDistance(fx.spell, 'range') });
      }
      const stop = stepFlight(this.arena, flight, dt, this.#targets(fx), this.thinDoorsSolid);
      if (!stop) continue;
      this.#drop(fx.key);
      this.#ended(fx, stop, now);
    }
    for (const [key, ended] of this.ended) if (now - ended.at > KEEP_MS) this.ended.delete(key);
    for (const [key, at] of this.early) if (now - at > KEEP_MS) this.early.delete(key);
    if (this.pending.some((pending) => now - pending.at > KEEP_MS)) this.pending = this.pending.filter((pending) => now - pending.at <= KEEP_MS);
    if (this.bursts.some((burst) => now - burst.bornAt >= burst.frames * burst.frameMs)) {
      this.bursts = this.bursts.filter((burst) => now - burst.bornAt < burst.frames * burst.frameMs);
    }
    for (const beam of this.beams.values()) this.#advanceBeam(beam, now);
    if (this.overlays.some((overlay) => now >= overlay.until || (overlay.keep && !overlay.keep(now)))) {
      this.overlays = this.overlays.filter((overlay) => now < overlay.until && (!overlay.keep || overlay.keep(now)));
    }
  }

  // ---- drawing ----

  /**
   * The pooled billboard number `count`, set for this frame without a skin.
   * @param {number} count @param {FxBillboard['kind']} kind @param {number} image @param {number} x @param {number} y @param {number} z
   * @param {number} facing @param {number} step @param {number} glow @param {number | null} translucency @param {number} spellId
   * @param {string} field the spell's image field it shows
   * @returns {FxBillboard}
   */
  #billboard(count, kind, image, x, y, z, facing, step, glow, translucency, spellId, field) {
    let billboard = this.billboardPool[count];
    if (!billboard) {
      billboard = {
        kind, imagenum: image, x, y, z, facing, step, glow, translucencyTable: translucency, dying: false, depthBias: 0, skin: null,
        fx: { spell: spellId, field }, spellId, noTarget: true,
      };
      this.billboardPool[count] = billboard;
      this.skinParts[count] = { key: '', part: '' };
    }
    billboard.kind = kind;
    billboard.imagenum = image;
    billboard.x = x;
    billboard.y = y;
    billboard.z = z;
    billboard.facing = facing;
    billboard.step = step;
    billboard.glow = glow;
    billboard.translucencyTable = translucency;
    billboard.dying = false;
    billboard.depthBias = 0;
    billboard.skin = null;
    billboard.fx.spell = spellId;
    billboard.fx.field = field;
    billboard.spellId = spellId;
    billboard.squash = this.#scale(spellId, field);
    billboard.bright = druidBrightness(spellId);
    this.billboardList[count] = billboard;
    return billboard;
  }

  /** @type {Map<string, Map<number, number>>} image field → spell id → scale */
  #scales = new Map();

  /** How much larger a remade spell draws the image it borrows. @param {number} spellId @param {string} field */
  #scale(spellId, field) {
    let byId = this.#scales.get(field);
    if (!byId) this.#scales.set(field, (byId = new Map()));
    let scale = byId.get(spellId);
    if (scale === undefined) {
      scale = druidImageScale(spellId, field) * mendingImageScale(spellId, field) * shockBallScale(spellId, field);
      byId.set(spellId, scale);
    }
    return scale;
  }

  /** Dresses billboard `count` in a skin's part. @param {number} count @param {string | null} key @param {string} part */
  #skin(count, key, part) {
    if (!key) return;
    const skin = this.skinParts[count];
    skin.key = key;
    skin.part = part;
    this.billboardPool[count].skin = skin;
  }

  /**
   * The sprites of flights, bursts, beams and overlays; none is a target. Only what the art
   * can draw is listed. The list and its records are reused by the next call.
   * @param {number} now
   * @returns {FxBillboard[]}
   */
  billboards(now) {
    let count = 0;
    for (const fx of this.flights.values()) {
      const spell = fx.spell;
      const image = spellField(spell, 'imagenum');
      const size = image ? this.art.imageSize(image) : null;
      if (!size) continue;
      const flight = fx.flight;
      const z = flight.gravity ? flight.z - flight.rv : flight.z - size.height / 2;
      const step = flight.index + Math.floor(flight.ageMs / Math.max(30, spellField(spell, 'image_timer_max') || 80));
      const translucency = spellField(spell, 'translucent') !== 0 ? spellField(spell, 'trans_color') : null;
      this.#billboard(count, 'flight', image, flight.x, flight.y, z, directionOf(flight.vx, flight.vy), step,
        Math.min(31, Math.round(spellField(spell, 'light_glow') / 4)), translucency, spell.id, 'imagenum');
      this.#skin(count++, fx.skin, 'flight');
    }
    for (const burst of this.bursts) {
      if (!this.art.imageSize(burst.image)) continue;
      const billboard = this.#billboard(count, 'burst', burst.image, burst.x, burst.y, burst.z, burst.facing,
        Math.floor((now - burst.bornAt) / burst.frameMs), 12, burst.translucency, burst.spellId, burst.field);
      billboard.dying = burst.field === 'death_imagenum';
      billboard.depthBias = burst.depthBias;
      this.#skin(count++, burst.skin, 'impact');
    }
    for (const beam of this.beams.values()) {
      const spell = beam.spell;
      const image = spellField(spell, 'imagenum');
      const lead = spellField(spell, 'leading_edge_imagenum');
      const glow = Math.min(31, Math.max(8, Math.round(spellField(spell, 'light_glow') / 2)));
      const newest = beam.segments.at(-1);
      for (const segment of beam.segments) {
        if (!segment.alive) continue;
        const shown = segment === newest && !beam.landed && lead ? lead : image;
        if (!shown || !this.art.imageSize(shown)) continue;
        beam.pointAt(segment.at, point);
        const step = Math.floor((now - segment.bornAt) / Math.max(30, spellField(spell, 'image_timer_max') || 60)) + segment.number;
        this.#billboard(count++, 'beam', shown, point.x, point.y, point.z, beam.facing, step, glow, null, spell.id, shown === image ? 'imagenum' : 'leading_edge_imagenum');
      }
    }
    for (const overlay of this.overlays) {
      if (overlay.artOnly ? !this.art.hasRole(overlay.spellId, overlay.field) : !this.art.imageSize(overlay.image)) continue;
      const at = overlay.position();
      if (!at) continue;
      this.#billboard(count++, 'overlay', overlay.image, at.x, at.y, at.z + overlay.lift, 0, Math.floor((now - overlay.bornAt) / overlay.frameMs),
        overlay.glow, overlay.translucency, overlay.spellId, overlay.field);
    }
    this.billboardList.length = count;
    return this.billboardList;
  }
}

/** @type {Body[]} */
const NO_BODIES = [];
