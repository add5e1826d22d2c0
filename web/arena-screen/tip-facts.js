import { arenaEventsState } from '../catalogue/index.js';
import { modeDescription } from '../hud/match-table.js';

/**
 * What the arena's tips read of the session and the screen: the conditions the scheduler
 * watches, and the facts the tip texts name.
 * @typedef {import('../hud/tip-scheduler.js').TipArenaState} TipArenaState
 * @typedef {import('../hud/tip-catalogue.js').TipContext} TipContext
 * @typedef {import('../hud/tip-catalogue.js').TipId} TipId
 *
 * @typedef {object} TipScreenFacts
 * @property {any} session the game client
 * @property {number} level the player's level now
 * @property {number} statPointsOnEntry
 * @property {{ width: number, height: number }} window the window's size in CSS pixels
 *
 * @typedef {object} TipTextFacts
 * @property {any} session
 * @property {any} character
 * @property {Record<string, string[]>} bindings the player's key bindings
 * @property {(code: string) => string} keyName
 * @property {boolean} touch the touch controls are shown
 * @property {boolean} freeForAll
 * @property {number} mode the match mode
 * @property {string} arenaTitle
 */

const MATCH_ENDED = 1;
const CLERIC = 3;
/** From this size on a screen is big enough that a bigger HUD helps. */
const BIG_SCREEN = Object.freeze({ width: 2400, height: 1300 });
const CHAOS_ARENA = /\bchaos arena\b/i;
const TEXT_KEYS = /** @type {const} */ (['use', 'scoreboard', 'chat', 'forward', 'strafeLeft', 'back', 'strafeRight', 'cast']);

/** What the simulation's output names a tip, in the catalogue's ids. @type {Readonly<Record<string, TipId>>} */
export const OUTPUT_TIPS = Object.freeze({ outOfPower: 'nopower', levelUp: 'levelup' });

/** A record the scheduler reads, to be filled again at each tick. @returns {TipArenaState} */
export const tipArenaState = () => ({
  level: 1, dead: false, matchRunning: false, ownShrineBias: null, monsters: false, wildHotbar: false,
  arenaEvent: false, inPool: false, statPointsOnEntry: 0, bigScreen: false,
});

/**
 * Fills the state the scheduler's conditions read.
 * @param {TipArenaState} state
 * @param {TipScreenFacts} facts
 */
export function fillTipArenaState(state, { session, level, statPointsOnEntry, window }) {
  const vitals = session.vitals;
  const ownShrine = (session.shrines ?? []).find((/** @type {any} */ shrine) => shrine && shrine.team === session.arenaTeam) ?? null;
  state.level = level;
  state.dead = Boolean(vitals?.dead);
  state.matchRunning = (session.matchResult ?? null) === null && session.match?.state !== MATCH_ENDED;
  state.ownShrineBias = ownShrine && Number.isFinite(ownShrine.bias) ? ownShrine.bias : null;
  state.monsters = (session.monsters?.length ?? 0) > 0;
  state.wildHotbar = Boolean(session.wildHotbar);
  state.arenaEvent = arenaEventsState(session.arenaEvents).events.length > 0;
  state.inPool = Boolean(vitals?.inPool);
  state.statPointsOnEntry = statPointsOnEntry;
  state.bigScreen = window.width >= BIG_SCREEN.width && window.height >= BIG_SCREEN.height;
  return state;
}

/**
 * The facts the tip texts name: the keys bound, the mode, the class, the shrine.
 * @param {TipTextFacts} facts
 * @returns {TipContext}
 */
export function tipContext({ session, character, bindings, keyName, touch, freeForAll, mode, arenaTitle }) {
  const keys = /** @type {TipContext['keys']} */ ({});
  for (const action of TEXT_KEYS) {
    const first = bindings[action]?.[0];
    keys[action] = first ? keyName(first) : '-';
  }
  const cls = Number(character?.class) || 0;
  const rules = session.rules ?? {};
  const refillS = Number((cls === CLERIC && rules.ffaRefillClericS) || rules.ffaRefillS) || 0;
  const ownShrine = (session.shrines ?? []).find((/** @type {any} */ shrine) => shrine && shrine.team === session.arenaTeam) ?? null;
  return {
    keys,
    touch,
    // Without the server's refill time the free-for-all text would name none: the class's text says enough.
    freeForAll: freeForAll && refillS > 0,
    mode,
    modeDescription: modeDescription(mode),
    cls,
    ownShrineFallen: Boolean(ownShrine && ownShrine.id !== 255 && ownShrine.bias <= 0),
    refillS,
    wildEvery: Number(session.wildHotbar?.every) || 0,
    chaosArena: CHAOS_ARENA.test(arenaTitle),
    statPoints: Number(character?.statPoints) || 0,
  };
}
