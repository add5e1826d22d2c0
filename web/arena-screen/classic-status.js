import { clockText } from '../catalogue/index.js';
import { arenaStatusParts, counted } from './arena-status.js';

/**
 * The lines the arena screen gives the Classic status lines, from the session's mirror: the
 * ladder, the own score, the shrines' guard after the start, and the arena's lines in their
 * order (the songs, the meteor and the bounty, the events, the arena's own lines, the event
 * figure's health last).
 *
 * @typedef {import('./arena-status.js').ArenaStatusFacts & {
 *   ladder: boolean,
 *   match: { players?: readonly { id: number, score: number, kills: number, deaths: number }[] } | null,
 *   phase: { guardUntil: number } | null,
 * }} StatusFacts `ladder`: the player holds a ladder
 */

const DASH = '\u2013';

/** The first en dash as a plain one. @param {string} text */
const plainDash = (text) => text.replace(DASH, '-');

/** @param {StatusFacts} facts */
function scoreLines(facts) {
  const row = facts.match?.players?.find((player) => player.id === facts.me);
  return row ? [`Score ${row.score} - ${counted(row.kills, 'kill')}, ${counted(row.deaths, 'death')}`] : [];
}

/** @param {StatusFacts} facts @param {number} now */
function guardLines(facts, now) {
  const until = facts.phase?.guardUntil ?? 0;
  return until > now ? [`Shrines protected for ${clockText(until - now)}`] : [];
}

/**
 * The given status lines by their place in the Classic order.
 * @param {StatusFacts} facts @param {number} now the session's clock
 */
export function classicStatus(facts, now) {
  const { lead, events, rest, figure } = arenaStatusParts(facts, now, '-');
  return {
    status: facts.ladder ? ['On Ladder'] : [],
    score: scoreLines(facts),
    guard: guardLines(facts, now),
    arena: [...facts.songs, ...lead, ...events, ...rest, ...(figure ? [figure] : [])].map(plainDash),
  };
}
