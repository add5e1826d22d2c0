import { field } from '../spells/index.js';
import { SegmentSpan, boxEntry } from './segment-span.js';

/**
 * Runes that throw whoever steps on them into the air (their death effect is an Expulse and
 * they do no damage or drain). The client launches its own player at once when its reported
 * place meets one, instead of waiting for the server's word; a rune the player laid under
 * itself waits until the player has stepped off it.
 *
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {{ id: number, kind: number, state: number, spellId: number, ownerId: number, x: number, y: number, z: number }} ObjectRow
 * @typedef {{ id: number, spellId: number, x: number, y: number, z: number, half: number, height: number, level: number,
 *   durationMs: number, armed: boolean }} LaunchRune
 */

const SIGN = 2;
const PLACED = 0;
const RUNE = 10;
const EXPULSE = 20;
const EVERYONE_EFFECTS = new Set([20, 16, 7, 8, 10, 15]);
const BODY_RADIUS = 22;
const BODY_HEIGHT = 64;
const CROUCHED_HEIGHT = 32;
const LONGEST_PATH = 192;
const DEFAULT_LAUNCH_MS = 1000;
const span = new SegmentSpan();

/** Whether a spell does damage or drains spell points. @param {Spell} spell */
function harms(spell) {
  const rec = spell.rec;
  return field(rec, 'damage_base') !== 0 || field(rec, 'damage_num_dice') * field(rec, 'damage_dice') !== 0 || field(rec, 'max_power_drain') !== 0;
}

/**
 * The Expulse effect a rune launches with, or nothing for other runes.
 * @param {SpellLists} spells @param {Spell | undefined} spell
 */
export function launchEffect(spells, spell) {
  if (!spell || spell.type !== RUNE || harms(spell)) return undefined;
  const death = spells.effectSpell(spell, 'death');
  return death?.effect === EXPULSE ? death : undefined;
}

/**
 * Whom a rune acts on: "everyone" for the harmless runes of Expulse, Speed, Leaping, Levitate,
 * Fly and Healing, else "enemies".
 * @param {SpellLists} spells @param {Spell} spell
 * @returns {'everyone' | 'enemies'}
 */
export function runeAffects(spells, spell) {
  const death = spells.effectSpell(spell, 'death');
  return death && EVERYONE_EFFECTS.has(death.effect) && !harms(spell) ? 'everyone' : 'enemies';
}

export class LaunchRunes {
  /**
   * @param {{ spells: SpellLists,
   *   movement: { body: { air?: boolean }, crouching: boolean, pendingLaunch: { speed: number, until: number } | null },
   *   facts: () => { now: number, selfId: number, expulseLevel?: number, dead?: boolean } }} parts
   */
  constructor({ spells, movement, facts }) {
    this.spells = spells;
    this.movement = movement;
    this.facts = facts;
    /** @type {Map<number, LaunchRune>} */
    this.runes = new Map();
    /** @type {Set<number>} runes already taken */
    this.taken = new Set();
    /** @type {{ x: number, y: number, z: number } | null} */
    this.last = null;
  }

  /** Takes the rows of a spell-object update. @param {ObjectRow[]} rows */
  note(rows) {
    const { selfId } = this.facts();
    for (const row of rows) {
      if (row.kind !== SIGN) continue;
      if (row.state !== PLACED) {
        this.runes.delete(row.id);
        this.taken.delete(row.id);
        continue;
      }
      if (this.runes.has(row.id)) continue;
      const spell = this.spells.get(row.spellId);
      const effect = launchEffect(this.spells, spell);
      if (!spell || !effect) continue;
      const rune = {
        id: row.id, spellId: row.spellId, x: row.x, y: row.y, z: row.z,
        half: Math.max(1, field(spell.rec, 'width')) / 2, height: Math.max(1, field(spell.rec, 'tall')),
        level: field(effect.rec, 'level'), durationMs: field(effect.rec, 'duration') > 0 ? field(effect.rec, 'duration') : DEFAULT_LAUNCH_MS,
        armed: true,
      };
      if (row.ownerId === selfId && this.last && this.#within(rune, this.last, BODY_RADIUS)) rune.armed = false;
      this.runes.set(row.id, rune);
    }
  }

  clear() {
    this.runes.clear();
    this.taken.clear();
    this.last = null;
  }

  /** Whether a body standing at a place meets the rune's box widened by `widen`. */
  #within(rune, place, widen) {
    const height = this.movement.crouching ? CROUCHED_HEIGHT : BODY_HEIGHT;
    return Math.abs(place.x - rune.x) < rune.half + widen && Math.abs(place.y - rune.y) < rune.half + widen
      && place.z + height > rune.z && place.z < rune.z + rune.height;
  }

  /**
   * The own player's place was reported: arms the runes it has left and launches it from the
   * first rune it meets.
   * @param {{ x: number, y: number, z: number }} place
   */
  reported(place) {
    const f = this.facts();
    const last = this.last;
    this.last = { x: place.x, y: place.y, z: place.z };
    if (f.dead || this.runes.size === 0) return;
    const height = this.movement.crouching ? CROUCHED_HEIGHT : BODY_HEIGHT;
    for (const rune of this.runes.values()) {
      if (this.taken.has(rune.id)) continue;
      if (!rune.armed) {
        if (!this.#within(rune, place, BODY_RADIUS)) rune.armed = true;
        continue;
      }
      const shrunk = { x: rune.x, y: rune.y, z: rune.z + 1, half: rune.half - 1, height: rune.height - 2 };
      let hit = this.#within(shrunk, place, BODY_RADIUS);
      if (!hit && last && Math.hypot(place.x - last.x, place.y - last.y, place.z - last.z) < LONGEST_PATH) {
        hit = boxEntry(span, shrunk, last.x, last.y, last.z, place.x - last.x, place.y - last.y, place.z - last.z, BODY_RADIUS, height, 0) >= 0;
      }
      if (!hit || rune.level < (f.expulseLevel ?? 0)) continue;
      this.taken.add(rune.id);
      if (this.movement.body.air || this.movement.crouching) continue;
      this.movement.pendingLaunch = { speed: 150 + Math.trunc((rune.level * 150) / 100), until: f.now + rune.durationMs };
      return;
    }
  }
}
