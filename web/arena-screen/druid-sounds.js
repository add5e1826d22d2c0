import { BRIAR_DART_II, BRIAR_DART_II_RATE, DRUID_EFFECT_RANGE } from '../audio/index.js';
import { DRUID_BRIAR_TOUCH_SOUND, DRUID_FIRE_SOUND, DRUID_SOUNDS } from '../spells/index.js';

/**
 * The Druid's own loops and the one-shots that have no ordinary sound: loops along flights, on
 * the bodies a root, vines, a swarm or a mending holds, where a storm rains and at the groves'
 * runes; the summons' and Regrowth's sounds where they land, fire burning vines away and a
 * body pushing through a Briar Wall. The spells' other moments sound through the spell effects
 * (the druid sound in place of the ordinary one). At most a fixed number of loops play; a warm
 * frame allocates nothing.
 *
 * @typedef {{ x: number, y: number, range: number }} Place
 * @typedef {{ move: (place: Place) => void, stop: () => void }} LoopHandle
 * @typedef {object} DruidSoundOutlet
 * @property {(key: string, at: { x: number, y: number } | null, fallback?: number) => void} druid a one-shot
 * @property {(key: string, place: Place, rate?: number) => LoopHandle | null} druidLoop
 * @typedef {{ spell: { id: number }, flight: { x: number, y: number }, caster: number, secondary?: boolean }} Flight
 * @typedef {{ spellId: number, x: number, y: number }} Sign
 * @typedef {object} DruidSoundWorld
 * @property {(id: number) => ({ x: number, y: number } | null)} placeOf a player's place as drawn
 * @property {() => number} self the player's id
 * @property {() => Iterable<Flight>} flights the flights in the air
 * @property {() => Iterable<Sign>} signs the runes standing
 * @typedef {{ key: string, handle: LoopHandle, place: Place, until: number, body: number, follows: object | null,
 *   spellId: number, caster: number, seen: number }} Loop
 *   `body`: the player it stays on (-1 none); `follows`: the flight or rune it moves with
 */

const MOST_LOOPS = 16;
const ZONE_REACH = 256;
const BURNING = 13;
const WORLD = 0;
const VINES_LOOP = 'strangling-vines-loop';

/** @param {unknown} value */
const finite = (value) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export class DruidSounds {
  /** @type {Loop[]} */
  loops = [];
  #frame = 0;

  /** @param {DruidSoundOutlet} sounds @param {DruidSoundWorld} world */
  constructor(sounds, world) {
    this.sounds = sounds;
    this.world = world;
  }

  /**
   * A spell event of the combat stream (targeted, impact, effect).
   * @param {any} event @param {number} now page time
   */
  combat(event, now) {
    if (!event || typeof event !== 'object') return;
    const spell = finite(event.spellId);
    const row = DRUID_SOUNDS[spell];
    switch (event.type) {
      case 'targeted':
        if (!event.resisted && row?.hold) this.#hold(row.hold, finite(event.targetId), spell, now + (row.holdMs ?? 0));
        break;
      case 'impact': {
        const target = finite(event.targetId);
        if (spell === BURNING && finite(event.casterId) === WORLD && target > 0) this.#burn(target);
        if (row?.hold && target > 0) this.#hold(row.hold, target, spell, now + (row.holdMs ?? 0));
        if (row?.zone) this.#zone(row.zone, finite(event.x), finite(event.y), spell, finite(event.casterId), now + (row.zoneMs ?? 0));
        break;
      }
      case 'effect':
        if (row?.effect) this.#at(row.effect, finite(event.id));
        break;
      default:
    }
  }

  /** A body pushed through a Briar Wall. @param {number} body */
  touched(body) {
    this.#at(DRUID_BRIAR_TOUCH_SOUND, body);
  }

  /** One-shot at a player: without a place for the player himself. @param {string} key @param {number} player */
  #at(key, player) {
    if (player === this.world.self()) this.sounds.druid(key, null);
    else {
      const at = this.world.placeOf(player);
      if (at) this.sounds.druid(key, at);
    }
  }

  /** Fire on a body: its vines burn away. @param {number} body */
  #burn(body) {
    const vines = this.loops.findIndex((loop) => loop.body === body && loop.key === VINES_LOOP);
    if (vines < 0) return;
    this.#end(vines);
    this.#at(DRUID_FIRE_SOUND, body);
  }

  /** @param {string} key @param {number} body @param {number} spellId @param {number} until */
  #hold(key, body, spellId, until) {
    const held = this.loops.find((loop) => loop.body === body && loop.key === key);
    if (held) {
      held.until = Math.max(held.until, until);
      return;
    }
    const at = this.world.placeOf(body);
    if (at) this.#start(key, at.x, at.y, { until, body, follows: null, spellId, caster: -1 });
  }

  /** @param {string} key @param {number} x @param {number} y @param {number} spellId @param {number} caster @param {number} until */
  #zone(key, x, y, spellId, caster, until) {
    const near = this.loops.find((loop) => loop.key === key && loop.caster === caster && loop.body < 0 && loop.follows === null
      && Math.abs(loop.place.x - x) <= ZONE_REACH && Math.abs(loop.place.y - y) <= ZONE_REACH);
    if (near) near.until = Math.max(near.until, until);
    else this.#start(key, x, y, { until, body: -1, follows: null, spellId, caster });
  }

  /**
   * @param {string} key @param {number} x @param {number} y
   * @param {{ until: number, body: number, follows: object | null, spellId: number, caster: number }} how
   */
  #start(key, x, y, how) {
    if (this.loops.length >= MOST_LOOPS) return;
    const place = { x, y, range: DRUID_EFFECT_RANGE };
    const handle = this.sounds.druidLoop(key, place, how.spellId === BRIAR_DART_II ? BRIAR_DART_II_RATE : 1);
    if (handle) this.loops.push({ key, handle, place, ...how, seen: this.#frame });
  }

  /** @param {number} index */
  #end(index) {
    this.loops[index].handle.stop();
    this.loops.splice(index, 1);
  }

  /**
   * One frame: loops start along new flights and at new runes, follow what they sound on, and
   * stop when it is gone or their time is over.
   * @param {number} now page time
   */
  update(now) {
    const frame = ++this.#frame;
    for (const fx of this.world.flights()) {
      const key = DRUID_SOUNDS[fx.spell.id]?.flight;
      if (key && !fx.secondary) this.#follow(key, fx, fx.flight, fx.spell.id, fx.caster, frame);
    }
    for (const sign of this.world.signs()) {
      const key = DRUID_SOUNDS[sign.spellId]?.sign;
      if (key) this.#follow(key, sign, sign, sign.spellId, -1, frame);
    }
    for (let i = this.loops.length - 1; i >= 0; i--) {
      const loop = this.loops[i];
      const at = loop.body >= 0 ? this.world.placeOf(loop.body) : null;
      const gone = loop.follows ? loop.seen !== frame : now >= loop.until || (loop.body >= 0 && !at);
      if (gone) {
        this.#end(i);
        continue;
      }
      if (at) {
        loop.place.x = at.x;
        loop.place.y = at.y;
      }
      loop.handle.move(loop.place);
    }
  }

  /**
   * A loop that moves with a flight or a rune: kept while it is seen, one per spell and caster.
   * @param {string} key @param {object} thing @param {{ x: number, y: number }} at @param {number} spellId @param {number} caster @param {number} frame
   */
  #follow(key, thing, at, spellId, caster, frame) {
    for (const loop of this.loops) {
      if (loop.follows === thing) {
        loop.seen = frame;
        loop.place.x = at.x;
        loop.place.y = at.y;
        return;
      }
      if (loop.follows && loop.key === key && loop.spellId === spellId && loop.caster === caster && caster >= 0 && loop.seen === frame) return;
    }
    this.#start(key, at.x, at.y, { until: Infinity, body: -1, follows: thing, spellId, caster });
  }

  /** Leaving: every loop stops. */
  stop() {
    while (this.loops.length > 0) this.#end(this.loops.length - 1);
  }
}
