import { arenaEventsState, clockText, eventFigure, eventStatusLines, goblinBar } from '../catalogue/index.js';
import { lightLine } from '../hud/index.js';

/**
 * The lines the arena screen gives the Classic status lines, from the session's mirror: the
 * ladder, the own score, the shrines' guard after the start, the arena events and the arena's
 * own lines (the songs first, the event figure's health last).
 *
 * @typedef {object} StatusFacts
 * @property {boolean} ladder the player holds a ladder
 * @property {number} me the player's id in the arena
 * @property {(id: number) => string | null} nameOf a player's name
 * @property {readonly string[]} songs the songs' lines
 * @property {{ players?: readonly { id: number, score: number, kills: number, deaths: number }[] } | null} match
 * @property {{ guardUntil: number } | null} phase
 * @property {any} events the arena events as the session keeps them
 * @property {readonly { targetId: number, endsAt: number }[]} marks the event marks
 * @property {{ deaths: number, every: number } | null} wild the wild hotbar
 * @property {{ flyUntil: number, pauseUntil: number, light: number, lightUntil: number, lightEvent: boolean } | null} fx
 */

const DASH = '\u2013';

/** The first en dash as a plain one. @param {string} text */
const plainDash = (text) => text.replace(DASH, '-');

/** @param {number} n @param {string} word */
const counted = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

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

/** @param {StatusFacts} facts @param {number} now */
function arenaLines(facts, now) {
  const state = arenaEventsState(facts.events);
  const flightEvent = state.events.some((event) => event.id === 'everyone-flies' && event.until > now);
  const lines = [...facts.songs];
  const meteor = facts.marks.find((mark) => mark.targetId === facts.me && mark.endsAt > now);
  if (meteor) lines.push(`Meteor on you ${DASH} move! ${((meteor.endsAt - now) / 1000).toFixed(1)} s`);
  if (state.bountyId) {
    lines.push(state.bountyId === facts.me ? `Bounty: on you ${DASH} everyone hunts you!` : `Bounty: ${facts.nameOf(state.bountyId) ?? `#${state.bountyId}`}`);
  }
  const wild = facts.wild;
  if (wild && wild.every > 0) {
    lines.push(`Wild Hotbar: re-roll in ${counted(Math.max(1, wild.every - wild.deaths), 'death')}`);
  }
  const fx = facts.fx;
  if (fx && now < fx.flyUntil && !flightEvent) lines.push(`Arena: everyone can fly ${DASH} ${clockText(fx.flyUntil - now)}`);
  if (fx && now < fx.pauseUntil) lines.push(`Arena: spells paused ${DASH} ${clockText(fx.pauseUntil - now)}`);
  const light = fx && fx.light ? lightLine({ mood: /** @type {1 | 2} */ (fx.light), until: fx.lightUntil, halloweenEvent: Boolean(fx.lightEvent) }, now) : null;
  if (light) lines.push(light);
  if (state.goblin && state.goblin.maxHp > 0) lines.push(goblinBar(state.goblin.hp, state.goblin.maxHp, 10, eventFigure(state.theme).name));
  return lines.map(plainDash);
}

/**
 * The given status lines by their place in the Classic order.
 * @param {StatusFacts} facts @param {number} now the session's clock
 */
export function classicStatus(facts, now) {
  const state = arenaEventsState(facts.events);
  return {
    status: facts.ladder ? ['On Ladder'] : [],
    score: scoreLines(facts),
    guard: guardLines(facts, now),
    event: eventStatusLines(state, now, '-'),
    arena: arenaLines(facts, now),
  };
}
