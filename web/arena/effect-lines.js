import { SpellType, field } from '../spells/index.js';
import { runeAffects } from './launch-runes.js';
import { playerRef } from './line-words.js';
import { ObjectKind, ObjectState } from './spell-object-set.js';

/**
 * The lines of effects on the player (new ones, and timed ones wearing off), the effects that
 * show as passing after landing on him before the server lists them, and the lines of spell
 * objects set off, dispelled or destroyed.
 *
 * @typedef {import('../spells/spell-lists.js').SpellLists} SpellLists
 * @typedef {import('./line-words.js').Line} Line
 * @typedef {import('./line-words.js').Roster} Roster
 * @typedef {{ spellId: number, remainingMs: number }} ActiveEffect
 * @typedef {{ jump: string, crouch: string, forward: string, torch: string }} EffectKeys the names of the bound keys
 * @typedef {{ spellId: number, remainingMs: number, passing: boolean }} EffectRow
 */

const EFFECT = Object.freeze({ light: 2, leaping: 7, levitate: 8, fly: 10, expulse: 20 });
// Effects the server lists at once, or that show no art of their own while they pass.
const NOT_PASSING = new Set([1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 16, 17, 18, 19, 20]);
const WEARS_OFF_FROM_MS = 5000;
const FLY_LINE_FROM_MS = 1000;
const LEAST_PASSING_MS = 1000;
const MOST_REMEMBERED = 256;

/** @param {string} text @returns {Line} */
const combat = (text, cls = 'sys') => ({ parts: [text], cls, category: 'combat' });

export class EffectNews {
  /** @param {SpellLists} spells */
  constructor(spells) {
    this.spells = spells;
    /** @type {Map<number, { since: number, timed: boolean }>} */
    this.seen = new Map();
    /** @type {Set<number>} effect kinds the player used up (Levitate, Expulse, Leaping) */
    this.spentKinds = new Set();
    /** @type {Map<number, { since: number, until: number }>} */
    this.passing = new Map();
    /** @type {EffectRow[]} */
    this.rows = [];
  }

  /**
   * The player used up an effect of this kind.
   * @param {'levitate' | 'expulse' | 'leaping'} kind
   * @returns {number} the effect's number
   */
  spent(kind) {
    const effect = EFFECT[kind];
    this.spentKinds.add(effect);
    return effect;
  }

  /**
   * An effect spell landed on the player; one with art of its own shows as passing.
   * @param {number} spellId @param {number} now @param {(spellId: number) => boolean} hasArt
   */
  landed(spellId, now, hasArt) {
    const spell = this.spells.get(spellId);
    if (!spell || spell.type !== SpellType.effect || NOT_PASSING.has(spell.effect) || !hasArt(spellId)) return;
    if (this.passing.size >= MOST_REMEMBERED && !this.passing.has(spellId)) return;
    const duration = Math.max(LEAST_PASSING_MS, field(spell.rec, 'duration'));
    this.passing.set(spellId, { since: now, until: now + duration });
  }

  /**
   * Takes the server's list of this refresh: returns the lines to write; `rows` holds the
   * effect list with the passing effects the server does not list yet.
   * @param {readonly ActiveEffect[]} effects
   * @param {number} now
   * @param {{ alive: boolean, keys: EffectKeys }} facts
   * @returns {Line[]}
   */
  refresh(effects, now, { alive, keys }) {
    /** @type {Line[]} */
    const lines = [];
    this.rows.length = 0;
    const listed = new Set();
    for (const { spellId, remainingMs } of effects) {
      if (listed.has(spellId) || listed.size >= MOST_REMEMBERED) continue;
      listed.add(spellId);
      this.rows.push({ spellId, remainingMs, passing: false });
      if (this.seen.has(spellId)) continue;
      this.seen.set(spellId, { since: now, timed: remainingMs > 0 });
      const line = this.#newLine(spellId, keys);
      if (line) lines.push(line);
    }
    for (const [spellId, seen] of this.seen) {
      if (listed.has(spellId)) continue;
      this.seen.delete(spellId);
      const spell = this.spells.get(spellId);
      if (!spell || !seen.timed || !alive) continue;
      if (this.spentKinds.has(spell.effect)) continue;
      if (field(spell.rec, 'duration') >= WEARS_OFF_FROM_MS) lines.push(combat(`${spell.name} wears off.`));
    }
    for (const kind of this.spentKinds) {
      if (![...listed].some((id) => this.spells.get(id)?.effect === kind)) this.spentKinds.delete(kind);
    }
    for (const [spellId, passing] of this.passing) {
      if (now >= passing.until || now < passing.since) this.passing.delete(spellId);
      else if (!listed.has(spellId)) this.rows.push({ spellId, remainingMs: passing.until - now, passing: true });
    }
    return lines;
  }

  /** @param {number} spellId @param {EffectKeys} keys */
  #newLine(spellId, keys) {
    const spell = this.spells.get(spellId);
    if (!spell) return null;
    const name = spell.name;
    switch (spell.effect) {
      case EFFECT.levitate:
        return combat(`${name}: you levitate - ${keys.jump} rises, ${keys.crouch} sinks (up to ${field(spell.rec, 'level')} a second); ${keys.forward} pushes off and ends it.`);
      case EFFECT.fly:
        return field(spell.rec, 'duration') >= FLY_LINE_FROM_MS ? combat(`${name}: you fly - ${keys.jump} rises, ${keys.crouch} sinks.`) : null;
      case EFFECT.leaping: return combat(`${name}: your next jump is a leap.`);
      case EFFECT.light: return combat(`${name}: the light you carry burns bright and far (${keys.torch} carries a light).`);
      default: return null;
    }
  }

  /** Forgets everything (a new life or a new arena). */
  clear() {
    this.seen.clear();
    this.spentKinds.clear();
    this.passing.clear();
    this.rows.length = 0;
  }
}

/**
 * The line of a spell object's change, when it concerns the player.
 * @param {{ kind: number, state: number, spellId: number, ownerId: number, otherId: number }} row
 * @param {Roster} roster
 * @param {SpellLists} spells
 * @returns {Line | null}
 */
export function spellObjectLine(row, roster, spells) {
  const self = roster.selfId;
  const spell = spells.get(row.spellId);
  const name = spell?.name ?? 'spell';
  const line = (parts, cls) => ({ parts, cls, category: 'combat' });
  if (row.state === ObjectState.dispelled && row.otherId === self) return line([`You dispell the ${name}.`], 'hit');
  if (row.state === ObjectState.destroyed && row.kind === ObjectKind.wall && row.ownerId === self) return line([`Your ${name} is destroyed.`], 'warn');
  if (row.state !== ObjectState.triggered || row.kind === ObjectKind.wall) return null;
  if (row.otherId === self) {
    if (row.ownerId === self) return line([`You set off your ${name}.`], 'good');
    const harmless = spell !== undefined && runeAffects(spells, spell) === 'everyone';
    const owner = row.ownerId !== 0 ? [playerRef(roster, row.ownerId, false), "'s "] : ['a '];
    return line(['You set off ', ...owner, `${name}${harmless ? '.' : '!'}`], harmless ? 'good' : 'hurt');
  }
  if (row.ownerId === self && row.otherId !== 0) return line([playerRef(roster, row.otherId, true), ` sets off your ${name}.`], 'hit');
  return null;
}
