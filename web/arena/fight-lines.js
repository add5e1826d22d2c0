import { combatLine, expLine } from '../hud/combat-lines.js';
import { monsterOf, plainName, playerRef, spellWord } from './line-words.js';

/**
 * The combat log's lines of the player's own fight: hits given and taken, a resisted targeted
 * spell, and the experience gained, as lines of the arena's chat box (category "combat").
 *
 * @typedef {import('./line-words.js').Roster} Roster
 * @typedef {import('./line-words.js').Line} Line
 */

const HEALING = 2;
const RAISE = 5;

/** @param {unknown} value */
const whole = (value) => (Number.isFinite(value) ? Math.trunc(/** @type {number} */ (value)) : 0);

/**
 * A hit of the combat log (kind 0 given, 1 taken) as a line, or null for any other kind.
 * @param {any} event the session's "log" event
 * @param {Roster} roster
 * @returns {Line | null}
 */
export function hitLine(event, roster) {
  const log = {
    kind: whole(event?.kind),
    otherId: whole(event?.otherId),
    amount: Math.max(0, whole(event?.amount)),
    power: Math.max(0, whole(event?.power)),
    resisted: Math.max(0, whole(event?.resisted)),
    flags: whole(event?.flags),
  };
  const line = combatLine(log, spellWord(roster, whole(event?.spellId)) || null);
  if (!line) return null;
  const parts = line.parts.map((part) => (typeof part === 'string' ? part : playerRef(roster, part.ref, part.capital)));
  return { parts, cls: line.cls, category: 'combat' };
}

/**
 * "You resist <caster>'s <spell>." for a targeted spell aimed at the player that he resisted.
 * @param {any} event the session's "targeted" event
 * @param {Roster} roster
 * @returns {Line | null}
 */
export function resistedLine(event, roster) {
  if (!event?.resisted || whole(event.targetId) !== roster.selfId) return null;
  const caster = whole(event.id);
  if (caster === roster.selfId) return null;
  const spell = spellWord(roster, whole(event.spellId)) || 'spell';
  return { parts: ['You resist ', playerRef(roster, caster, false), `'s ${spell}.`], cls: 'warn', category: 'combat' };
}

/**
 * The experience line of a gain, or null for the experience of heals and raises (their own
 * lines tell it).
 * @param {any} event the session's "exp" event
 * @param {Roster} roster
 * @returns {Line | null}
 */
export function experienceLine(event, roster) {
  const kind = whole(event?.kind);
  if (kind === HEALING || kind === RAISE) return null;
  const gain = {
    kind,
    amount: whole(event?.amount),
    otherId: whole(event?.otherId),
    reward: typeof event?.reward === 'string' && event.reward !== '' ? event.reward : undefined,
    gapPct: Math.max(0, whole(event?.gapPct)),
  };
  const text = expLine(gain, (id) => monsterOf(roster, id), (id) => plainName(roster, id));
  return { parts: [text], cls: 'exp', category: 'combat' };
}
