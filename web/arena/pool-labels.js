import { TEAM_NAMES } from '../hud/teams.js';
import { biasOf } from './bias-steps.js';
import { teamNumber } from './team-number.js';

/**
 * The labels over the pools in sight: "◆ <Team> pool <bias>%" in the team's colour for a pool
 * a team holds, else "◇ Neutral pool" in the muted colour; none over the pool the player
 * stands in, none beyond 1400 and none while the view is overridden.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./pool-sites.js').PoolSite} PoolSite
 */

export const POOL_LABEL_RANGE = 1400;

/**
 * The plate of a pool label.
 * @param {{ team: number, bias: number } | null | undefined} state
 * @param {import('./view-colours.js').ViewColours} colours
 */
export function poolLabelPlate(state, colours) {
  const team = teamNumber(state?.team);
  const bias = biasOf(state?.bias);
  return team !== 0 && bias > 0
    ? { text: `◆ ${TEAM_NAMES[team]} pool ${bias}%`, color: colours.team[team] }
    : { text: '◇ Neutral pool', color: colours.muted };
}

export class PoolLabels {
  constructor() {
    /** @type {Map<number, { team: number, bias: number, colours: object | null, plate: { text: string, color: string } }>} */
    this.plates = new Map();
  }

  /**
   * @param {Billboard[]} out
   * @param {import('./billboard-pool.js').BillboardPool} pool
   * @param {readonly PoolSite[]} sites
   * @param {ReadonlyMap<number, { team: number, bias: number }>} states by pool id
   * @param {{ x: number, y: number, standingId: number, overridden: boolean }} view
   * @param {import('./view-colours.js').ViewColours} colours
   */
  build(out, pool, sites, states, view, colours) {
    if (view.overridden) return;
    for (const site of sites) {
      if (site.id === view.standingId) continue;
      const { point } = site;
      if (Math.hypot(point.x - view.x, point.y - view.y) > POOL_LABEL_RANGE) continue;
      const state = states.get(site.id);
      const team = teamNumber(state?.team);
      const bias = biasOf(state?.bias);
      let cached = this.plates.get(site.id);
      if (!cached || cached.team !== team || cached.bias !== bias || cached.colours !== colours) {
        cached = { team, bias, colours, plate: poolLabelPlate(state, colours) };
        this.plates.set(site.id, cached);
      }
      const label = pool.take();
      label.x = point.x;
      label.y = point.y;
      label.z = point.z;
      label.labelOnly = true;
      label.noTarget = true;
      label.nameplate = cached.plate;
      out.push(label);
    }
  }
}
