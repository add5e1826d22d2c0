import { LIGHTNING_RANKS, lifegivingRules } from '../spells/index.js';
import { spellCostFactor } from '../world/index.js';

const LIGHTNING_SPELLS = new Set(LIGHTNING_RANKS.map((rank) => rank.spell));

/**
 * What the server's rules add to a cast's costs: the spell-point and fatigue factors by spell
 * and the Lifegiving rules' shares.
 * @param {{ statRules?: { manaCostPct?: number } | null, spellCosts?: Map<number, number>,
 *   lightningRules?: { fatiguePct?: number } | null }} session
 */
export function castRules(session) {
  return {
    costFactor: (/** @type {{ id: number }} */ spell) => spellCostFactor(session, spell.id),
    // The Lightning rules' fatigue share (a fraction in the session) once the server sent them.
    fatigueFactor: (/** @type {{ id: number }} */ spell) => (LIGHTNING_SPELLS.has(spell.id) ? session.lightningRules?.fatiguePct ?? 1 : 1),
    lifegiving: lifegivingRules(),
  };
}

/**
 * What the arena's state forbids or says of a cast now: spells paused by the arena effects,
 * the player hushed, and the own songs playing.
 * @param {{ arenaPlayerId?: number, arenaFx?: { pauseUntil?: number } | null, hushedUntil?: Map<number, number>,
 *   songs?: Map<number, { songId: number }>, songs2?: Map<number, { songId: number }> }} session
 * @param {number} clock the session's time in milliseconds
 */
export function castState(session, clock) {
  const self = session.arenaPlayerId ?? 0;
  const songs = [session.songs?.get(self)?.songId ?? 0, session.songs2?.get(self)?.songId ?? 0].filter((id) => id > 0);
  return {
    spellsPaused: clock < (session.arenaFx?.pauseUntil ?? 0),
    hushed: clock < (session.hushedUntil?.get(self) ?? 0),
    songs,
  };
}
