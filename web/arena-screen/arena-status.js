import { arenaEventsState, clockText, eventFigure, eventStatusLines, goblinBar } from '../catalogue/index.js';
import { lightLine } from '../hud/index.js';

/**
 * The arena's status lines from the session's mirror: a meteor on the player, the bounty, the
 * running events (or the finale), the wild hotbar's re-roll, the administrator's flight and
 * paused spells, the arena's light, and the event figure's name and health. The Modern display
 * shows them after the songs' lines; the Classic one takes them in its own places.
 *
 * @typedef {object} ArenaStatusFacts
 * @property {number} me the player's id in the arena
 * @property {(id: number) => string | null} nameOf a player's name
 * @property {readonly string[]} songs the songs' lines
 * @property {any} events the arena events as the session keeps them
 * @property {readonly { targetId: number, endsAt: number }[]} marks the event marks
 * @property {{ deaths: number, every: number } | null} wild the wild hotbar
 * @property {{ flyUntil: number, pauseUntil: number, light: number, lightUntil: number, lightEvent: boolean } | null} fx
 *
 * @typedef {object} ArenaStatusParts
 * @property {string[]} lead the meteor and the bounty
 * @property {string[]} events the events' or the finale's lines
 * @property {string[]} rest the wild hotbar, flight, paused spells and the light
 * @property {string | null} figure the event figure's health bar, while it has a maximum
 */

const DASH = '\u2013';

/** @param {number} n @param {string} word */
export const counted = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

/**
 * @param {ArenaStatusFacts} facts @param {number} now the session's clock
 * @param {string} [dash] the dash of the events' lines
 * @returns {ArenaStatusParts}
 */
export function arenaStatusParts(facts, now, dash = DASH) {
  const state = arenaEventsState(facts.events);
  const lead = [];
  const meteor = facts.marks.find((mark) => mark.targetId === facts.me && mark.endsAt > now);
  if (meteor) lead.push(`Meteor on you ${DASH} move! ${((meteor.endsAt - now) / 1000).toFixed(1)} s`);
  if (state.bountyId) {
    lead.push(state.bountyId === facts.me ? `Bounty: on you ${DASH} everyone hunts you!` : `Bounty: ${facts.nameOf(state.bountyId) ?? `#${state.bountyId}`}`);
  }
  const rest = [];
  const wild = facts.wild;
  if (wild && wild.every > 0) rest.push(`Wild Hotbar: re-roll in ${counted(Math.max(1, wild.every - wild.deaths), 'death')}`);
  const fx = facts.fx;
  const flightEvent = state.events.some((event) => event.id === 'everyone-flies' && event.until > now);
  if (fx && now < fx.flyUntil && !flightEvent) rest.push(`Arena: everyone can fly ${DASH} ${clockText(fx.flyUntil - now)}`);
  if (fx && now < fx.pauseUntil) rest.push(`Arena: spells paused ${DASH} ${clockText(fx.pauseUntil - now)}`);
  const light = fx && fx.light ? lightLine({ mood: /** @type {1 | 2} */ (fx.light), until: fx.lightUntil, halloweenEvent: Boolean(fx.lightEvent) }, now) : null;
  if (light) rest.push(light);
  const figure = state.goblin && state.goblin.maxHp > 0 ? goblinBar(state.goblin.hp, state.goblin.maxHp, 10, eventFigure(state.theme).name) : null;
  return { lead, events: eventStatusLines(state, now, dash), rest, figure };
}

/**
 * The Modern display's status lines: the songs', then the arena's in their order.
 * @param {ArenaStatusFacts} facts @param {number} now the session's clock
 */
export function modernStatusLines(facts, now) {
  const { lead, events, rest, figure } = arenaStatusParts(facts, now);
  return [...facts.songs, ...lead, ...events, ...rest, ...(figure ? [figure] : [])];
}

/**
 * The facts of the status lines, read from the screen and its session.
 * @param {import('./arena-screen.js').ArenaScreen} screen
 * @returns {ArenaStatusFacts}
 */
export function arenaStatusFacts(screen) {
  const { session } = screen;
  return {
    me: session.arenaPlayerId,
    nameOf: (id) => session.players?.get(id)?.name ?? null,
    songs: screen.features?.songLines ?? [],
    events: session.arenaEvents,
    marks: session.eventMarks ?? [],
    wild: session.wildHotbar ?? null,
    fx: session.arenaFx ?? null,
  };
}
