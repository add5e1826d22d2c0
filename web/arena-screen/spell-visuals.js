import { DruidEffects, MarkMasks } from '../arena/index.js';
import { DruidSounds } from './druid-sounds.js';
import { SpellWallArt } from './spell-wall-art.js';

/**
 * The spell events of the combat stream turned into the spell effects' visuals (flights,
 * impacts at the target's place, bolts from the caster's eye, targeted casts, the effects
 * worn by players) and into the Druid's effect art, which may take an impact's burst over
 * (the impact then only sounds), and into the Druid's own sounds.
 *
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {object} VisualParts
 * @property {import('../arena/spell-fx.js').SpellFx | null} fx
 * @property {import('../arena/bard-effects.js').BardArt} [art] the class effects' art
 * @property {import('../arena/spell-object-set.js').SpellObjectSet | null} [objects] the runes and walls standing
 * @property {import('./druid-sounds.js').DruidSoundOutlet} [sounds] the Druid's own sounds
 * @property {any} session
 * @property {() => Place} self the own body
 * @property {(id: number) => ({ x: number, y: number, z: number, dead?: boolean } | null)} shown a placed player as drawn
 * @property {(id: number) => Place | null} eye a player's place for a bolt's start
 * @property {(id: number) => number} [teamOf] a player's team
 * @property {() => boolean} [freeForAll]
 * @property {() => boolean} [selfFlies] whether the player himself flies now
 * @property {Map<number, import('../art/wall-textures.js').WallTexture>} [wallTextures] the spell walls' palette art by number
 */

/** @param {unknown} value */
const id = (value) => (Number.isInteger(value) ? /** @type {number} */ (value) : -1);
const NO_ART = Object.freeze({ ready: () => false, request() {}, frames: () => 0, frameMs: () => 100 });
const NO_SOUNDS = Object.freeze({ druid() {}, druidLoop: () => null });
/** Levitate and Fly show their art only this long, unless the effect lasts or the player flies. */
const RISING_MS = 1500;
const RISING_EFFECTS = new Set([8, 10]);
const FLYING = 32;

export class SpellVisuals {
  /** @type {{ spellId: number, x: number, y: number, z: number }[]} */
  #signs = [];
  /** @type {{ id: number, spellId: number, x: number, y: number, z: number, x1: number, y1: number, x2: number, y2: number }[]} */
  #walls = [];
  #wallsUsed = 0;

  /** @param {VisualParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.druid = new DruidEffects(parts.art ?? NO_ART, {
      placeOf: (player) => this.placeOf(player),
      bodies: () => parts.fx?.bodies ?? [],
      allies: (a, b) => this.allies(a, b),
      self: () => parts.session.arenaPlayerId,
      signs: () => this.signs(),
      walls: () => this.walls(),
      briarTouched: (body) => this.sounds.touched(body),
    }, parts.fx ? new MarkMasks({ arena: parts.fx.arena }) : null);
    this.sounds = new DruidSounds(parts.sounds ?? NO_SOUNDS, {
      placeOf: (player) => this.placeOf(player),
      self: () => parts.session.arenaPlayerId,
      flights: () => parts.fx?.flights.values() ?? [],
      signs: () => this.signs(),
    });
    this.wallArt = new SpellWallArt(parts.wallTextures);
  }

  /** The place a player is drawn at, as the record the screen keeps (not copied). @param {number} player */
  placeOf(player) {
    if (player === this.parts.session.arenaPlayerId) return this.parts.self();
    return this.parts.shown(player);
  }

  /** Whether a player is placed and alive. @param {number} player */
  alive(player) {
    const { session } = this.parts;
    if (player === session.arenaPlayerId) return !session.vitals?.dead;
    const shown = this.parts.shown(player);
    return Boolean(shown && !shown.dead);
  }

  /** Whether two players are on one side (never in free for all, never without a team). @param {number} a @param {number} b */
  allies(a, b) {
    if (a === b) return true;
    if (this.parts.freeForAll?.()) return false;
    const team = this.parts.teamOf?.(a) ?? 0;
    return team !== 0 && team === (this.parts.teamOf?.(b) ?? 0);
  }

  /** The runes standing, in a list the next call reuses. */
  signs() {
    const list = this.#signs;
    list.length = 0;
    for (const sign of this.parts.objects?.signs.values() ?? []) list.push(sign.row);
    return list;
  }

  /** The spell walls standing with their ends, in records the next call reuses. */
  walls() {
    this.#wallsUsed = 0;
    const list = this.#walls;
    for (const wall of this.parts.objects?.kept.values() ?? []) {
      const record = list[this.#wallsUsed] ?? (list[this.#wallsUsed] = { id: 0, spellId: 0, x: 0, y: 0, z: 0, x1: 0, y1: 0, x2: 0, y2: 0 });
      this.#wallsUsed += 1;
      // The length runs across the wall's 12-bit facing (-sin, cos).
      const theta = ((wall.direction & 4095) / 4096) * 2 * Math.PI;
      const lx = (Math.cos(theta) * wall.length) / 2;
      const ly = (Math.sin(theta) * wall.length) / 2;
      record.id = wall.id;
      record.spellId = wall.spellId;
      record.x = wall.x;
      record.y = wall.y;
      record.z = wall.z;
      record.x1 = wall.x - lx;
      record.y1 = wall.y - ly;
      record.x2 = wall.x + lx;
      record.y2 = wall.y + ly;
    }
    list.length = this.#wallsUsed;
    return list;
  }

  /**
   * A spell event of the combat stream.
   * @param {any} event
   * @param {number} now page time
   */
  combat(event, now) {
    const fx = this.parts.fx;
    if (!fx) return;
    this.sounds.combat(event, now);
    switch (event.type) {
      case 'projectile':
        fx.projectile(event, now);
        break;
      case 'impact': {
        const target = id(event.targetId);
        if (!this.druid.impact(event, now)) {
          fx.impact(event, now, target > 0 ? () => this.placeOf(target) : null);
          break;
        }
        const spell = fx.spells.get(id(event.spellId));
        if (spell && target > 0) fx.impactSound(spell, { x: Number(event.x) || 0, y: Number(event.y) || 0, z: Number(event.z) || 0 }, id(event.casterId), now);
        break;
      }
      case 'lightningFork':
        fx.fork(event, now);
        break;
      case 'bolt': {
        const eye = this.parts.eye(id(event.id));
        if (eye) fx.bolt(event, now, eye);
        break;
      }
      case 'targeted': {
        const target = id(event.targetId);
        const caster = id(event.id);
        fx.targeted(event, now, { target: () => this.placeOf(target), caster: () => this.placeOf(caster) });
        this.druid.targeted(event, now);
        break;
      }
      case 'effect': {
        const player = id(event.id);
        if (!this.druid.effect(event, now)) {
          const spell = fx.spells.get(id(event.spellId));
          fx.effectOn(spell, () => this.placeOf(player), now, this.#keep(player, spell, now));
        }
        break;
      }
      default:
    }
  }

  /**
   * How long an effect's art stays on a player: while he lives; Levitate and Fly only for
   * their first 1500 ms, unless the effect is still on him or he flies.
   * @param {number} player @param {import('../spells/spell-lists.js').Spell | undefined} spell @param {number} since
   */
  #keep(player, spell, since) {
    if (!spell || !RISING_EFFECTS.has(spell.effect)) return () => this.alive(player);
    const spellId = spell.id;
    return (/** @type {number} */ now) => this.alive(player)
      && (now - since < RISING_MS || this.wears(player, spellId) || this.flies(player));
  }

  /** Whether the player himself still wears a spell's effect, by the server's list; others' effects are not listed. @param {number} player @param {number} spellId */
  wears(player, spellId) {
    const { session } = this.parts;
    if (player !== session.arenaPlayerId) return false;
    const clock = session.now?.() ?? Date.now();
    for (const effect of session.effects ?? []) {
      if (effect.spellId !== spellId) continue;
      const left = Number.isFinite(effect.at) ? effect.remainingMs - (clock - effect.at) : effect.remainingMs;
      if (left > 0) return true;
    }
    return false;
  }

  /** Whether a player flies: the player himself by his movement, others by their status. @param {number} player */
  flies(player) {
    const { session } = this.parts;
    if (player === session.arenaPlayerId) return Boolean(this.parts.selfFlies?.());
    return ((session.players?.get(player)?.status ?? 0) & FLYING) !== 0;
  }

  /**
   * The spell walls' faces as the renderers draw them: in their palette art, the druid walls in
   * their own art when it is there.
   * @param {import('../arena/spell-object-set.js').WallFace[]} faces @param {number} now page time
   */
  wallFaces(faces, now) {
    return this.wallArt.draw(this.druid.wallArt(faces, now), now);
  }

  /** Each frame: the Druid's loops follow what they sound on. @param {number} now page time */
  frame(now) {
    this.sounds.update(now);
  }

  /** Leaving: the Druid's loops stop. */
  stop() {
    this.sounds.stop();
  }

  /**
   * Adds this frame's class effects to the frame's billboards.
   * @param {any[]} list @param {import('../arena/billboard-pool.js').BillboardPool} pool @param {number} now page time
   */
  billboards(list, pool, now) {
    this.druid.update(now);
    this.druid.billboards(list, pool, now);
  }
}
