import { counted } from './number-words.js';

/**
 * The words of the player's own fight: hits given and taken, experience, the cool-down line
 * and which refusals of a cast are told.
 * @typedef {string | { ref: number, capital: boolean }} LinePart a text, or a reference the arena screen draws as a team-coloured name
 *
 * @typedef {object} CombatLogEvent
 * @property {number} kind 0 the player hit someone, 1 someone hit the player
 * @property {number} otherId
 * @property {number} amount
 * @property {number} power spell points drained
 * @property {number} resisted
 * @property {number} flags 1 area blast, 4 invulnerable, 8 protected
 *
 * @typedef {object} HitWords a creature's own words for hitting the player
 * @property {LinePart} subject
 * @property {string} rest
 *
 * @typedef {object} ExpEvent
 * @property {number} kind
 * @property {number} amount
 * @property {number} otherId
 * @property {string} [reward]
 * @property {number} gapPct
 */

const HIT_FLAG = { blast: 1, invulnerable: 4, protected: 8 };
const EXP_LABELS = ['hit', 'kill', 'healing', 'shrine', 'pool', 'raise', 'match bonus', 'death', 'wounded', 'orb',
  'bounty', 'quest', 'feat', 'ley restored', 'song assist'];
const EXP_KIND = { matchBonus: 6, bounty: 10, quest: 11, feat: 12 };
const EXP_WITH_NAME = new Set([0, 1, 2, 5]);
const QUIET_REFUSALS = new Set([2, 10, 11, 12]);

/** @param {number} amount */
const spellPoints = (amount) => counted(amount, 'spell point');

/**
 * A hit of the combat log as line parts, or null for kinds that are not hits.
 * @param {CombatLogEvent} event
 * @param {string | null} spell
 * @param {{ creatureWords?: (id: number, amount: number) => HitWords | null }} [lookup]
 * @returns {{ parts: LinePart[], cls: 'hit' | 'hurt' } | null}
 */
export function combatLine(event, spell, lookup = {}) {
  const drain = event.power > 0 ? ` and drain ${spellPoints(event.power)}` : '';
  const withSpell = spell ? ` with ${spell}` : '';
  const marks = `${event.flags & HIT_FLAG.blast ? ' (blast)' : ''}${event.resisted > 0 ? ` (${event.resisted} resisted)` : ''}`;
  let state = '';
  if (event.flags & HIT_FLAG.invulnerable) state = ' (invulnerable)';
  else if (event.flags & HIT_FLAG.protected) state = ' (protected: Arch Magus testing)';
  const other = (/** @type {boolean} */ capital) => ({ ref: event.otherId, capital });

  if (event.kind === 0) {
    /** @type {LinePart[]} */
    let parts;
    if (event.amount > 0) parts = ['You hit ', other(false), ` for ${event.amount}${drain}${withSpell}${marks}${state}.`];
    else if (event.power > 0) parts = ['You drain ', other(false), ` of ${spellPoints(event.power)}${withSpell}${marks}${state}.`];
    else parts = [other(true), ` resists your ${spell || 'spell'}.`];
    return { parts, cls: 'hit' };
  }
  if (event.kind === 1) {
    const words = event.otherId ? lookup.creatureWords?.(event.otherId, event.amount) : null;
    if (words) return { parts: [words.subject, `${words.rest}${drain}${state}.`], cls: 'hurt' };
    const subject = event.otherId ? other(true) : 'Something';
    const deed = event.amount > 0 || event.power <= 0 ? ` hits you for ${event.amount}${drain}` : ` drains you of ${spellPoints(event.power)}`;
    return { parts: [subject, `${deed}${withSpell}${marks}${state}.`], cls: 'hurt' };
  }
  return null;
}

/**
 * "+<amount> exp (<reason>)".
 * @param {ExpEvent} event
 * @param {(id: number) => string | null} creatureOf a creature's name, or null for a player
 * @param {(id: number) => string} nameOf
 */
export function expLine(event, creatureOf, nameOf) {
  const head = event.amount >= 0 ? `+${event.amount} exp (` : `${event.amount} exp (`;
  const label = EXP_LABELS[event.kind] ?? 'experience';
  const creature = event.otherId ? creatureOf(event.otherId) : null;
  let reason;
  if (event.kind === EXP_KIND.matchBonus && creature) reason = `${creature} slain`;
  else if (event.kind === EXP_KIND.bounty || (event.kind === EXP_KIND.matchBonus && event.otherId)) {
    reason = event.otherId ? `bounty on ${nameOf(event.otherId)}` : 'bounty';
  } else if ((event.kind === EXP_KIND.quest || event.kind === EXP_KIND.feat) && event.reward) {
    reason = `${label}: ${event.reward}`;
  } else {
    reason = EXP_WITH_NAME.has(event.kind) && event.otherId ? `${label} ${nameOf(event.otherId)}` : label;
  }
  const gap = event.gapPct > 0 ? `; level gap -${event.gapPct}%` : '';
  return `${head}${reason}${gap})`;
}

/**
 * @param {string} spell
 * @param {number} ms left
 */
export function cooldownText(spell, ms) {
  return `${spell} is not ready yet (${Math.max(1, Math.ceil(ms / 1000))} s).`;
}

/** When each spell is ready again, as the server said with its refusals. */
export class CooldownTracker {
  /** @type {Map<number, number>} */
  #ends = new Map();

  /**
   * @param {number} spellId
   * @param {number} waitMs
   * @param {number} now
   */
  told(spellId, waitMs, now) {
    this.#ends.set(spellId, now + waitMs);
  }

  /**
   * @param {number} spellId
   * @param {number} now
   * @returns {number} milliseconds left, 0 when over
   */
  left(spellId, now) {
    const end = this.#ends.get(spellId);
    if (end === undefined) return 0;
    if (end <= now) {
      this.#ends.delete(spellId);
      return 0;
    }
    return end - now;
  }
}

/**
 * Refusals for running, flying forward fast, crouching, recovering and being too tired show
 * only with "Show cast-blocked messages"; every other refusal always shows.
 * @param {number} code
 * @param {boolean} on
 */
export const castWarningShown = (code, on) => on || !QUIET_REFUSALS.has(code);
