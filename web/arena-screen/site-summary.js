import { orbWords, siteCounts } from '../arena/index.js';

/**
 * The shrine and orb summary of the heads-up display from the session's state: each team's
 * shrine with its bias and kind (closed ones left out; the kinds from the match table), the
 * pools, and in capture the flag each orb in words with its captures and the orb the player
 * carries. A dropped orb's return time counts down from when its list came.
 *
 * @typedef {import('../arena/line-words.js').Roster} Roster
 * @typedef {import('../hud/sites-texts.js').ShrineSite} ShrineSite
 * @typedef {import('../hud/sites-texts.js').OrbSummary} OrbSummary
 */

const NO_SHRINE = 255;
const CARRIED = 1;

/**
 * The pools each side holds, neutral first: a pool with bias above 0 counts for its team 1 to 3.
 * @param {readonly any[] | null | undefined} pools the session's pools
 * @returns {number[]}
 */
export function poolCounts(pools) {
  const held = [0, 0, 0, 0];
  for (const pool of pools ?? []) {
    if (!pool) continue;
    const team = Number(pool.bias) > 0 && pool.team >= 1 && pool.team <= 3 ? pool.team : 0;
    held[team] += 1;
  }
  return held;
}

export class SiteSummary {
  /** @type {readonly any[] | null} the orb list last seen */
  #orbs = null;
  #orbsAt = 0;

  /** @param {Roster} roster */
  constructor(roster) {
    this.roster = roster;
  }

  /**
   * @param {any} session
   * @param {number} myTeam
   * @param {number} now the session's clock
   * @returns {[ShrineSite[], { team: number, bias: number }[], OrbSummary | null]}
   */
  view(session, myTeam, now) {
    const kinds = new Map();
    for (const row of session.match?.shrines ?? []) if (row && !kinds.has(row.team)) kinds.set(row.team, row.kind);
    const listed = (session.shrines ?? []).filter((/** @type {any} */ shrine) => shrine && shrine.id !== NO_SHRINE);
    const shrines = listed.length > 0
      ? listed.map((/** @type {any} */ shrine) => ({ team: shrine.team, bias: shrine.bias, power: shrine.power, kind: kinds.get(shrine.team) ?? 0 }))
      : (session.match?.shrines ?? []).filter(Boolean);
    const pools = (session.pools ?? []).filter(Boolean).map((/** @type {any} */ pool) => ({ team: pool.team, bias: pool.bias }));
    const counted = siteCounts(shrines, pools).shrines.map((shrine) => ({ ...shrine, mine: shrine.team === myTeam }));
    return [counted, pools, this.#orbSummary(session, now)];
  }

  /** @param {any} session @param {number} now */
  #orbSummary(session, now) {
    const orbs = session.orbs;
    if (!Array.isArray(orbs)) {
      this.#orbs = null;
      return null;
    }
    if (orbs !== this.#orbs) {
      this.#orbs = orbs;
      this.#orbsAt = now;
    }
    const since = Math.max(0, (now - this.#orbsAt) / 1000);
    let carrying = 0;
    const list = [];
    for (const orb of orbs) {
      if (!orb) continue;
      if (orb.state === CARRIED && orb.carrier === session.arenaPlayerId) carrying = orb.team;
      list.push({ team: orb.team, words: orbWords(orb, this.roster, since), captures: Number(orb.captures) || 0 });
    }
    return { carrying, list };
  }
}
