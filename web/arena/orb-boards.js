import { CELL } from './grid-constants.js';
import { ORB_STATES } from './objective-lines.js';
import { shrineCells } from './shrine-gap.js';
import { teamNumber } from './team-number.js';

/**
 * The orbs of capture the flag as billboards: the orb's image on the ground (4 above it) where
 * it was dropped, or at home in the middle of its team's shrine, or over its carrier (68 above
 * the carrier's feet); stepping every 90 ms, glowing, seen through its team's translucency
 * table. The player's own carried orb would stand over his eye, so it is left to the heads-up
 * display.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {{ team: number, state: number, carrier: number, x: number, y: number, z: number }} Orb
 * @typedef {{ x: number, y: number, z: number }} Place
 * @typedef {object} OrbPlaces
 * @property {(id: number) => Place | null} carrierAt where a carrier is shown, when it is
 * @property {(team: number) => Place | null} homeAt where a team's orb sits at home, when its shrine is known
 */

export const ORB_IMAGE = 206;
export const ORB_GROUND_LIFT = 4;
export const ORB_CARRIED_LIFT = 64 + 4;
const STEP_MS = 90;
const NO_SHRINE = 255;
const NONE = Object.freeze([]);
const GLOW = 31;
/** The translucency table of each team's orb (teams 0 to 3). */
export const ORB_TABLES = Object.freeze([0, 2, 4, 3]);

/** @param {Place} place */
const finitePlace = (place) => Number.isFinite(place.x) && Number.isFinite(place.y) && Number.isFinite(place.z);

/**
 * The middle of each shrine on its floor, by shrine id: the centre of its cells, at the floor of
 * its cell nearest that centre.
 * @param {import('./grid-map.js').GridMap} grid
 * @returns {Map<number, Place>}
 */
export function shrineMiddles(grid) {
  const middles = new Map();
  for (const [id, cells] of shrineCells(grid)) {
    const mx = cells.reduce((sum, cell) => sum + cell.cx + 0.5, 0) / cells.length;
    const my = cells.reduce((sum, cell) => sum + cell.cy + 0.5, 0) / cells.length;
    let nearest = cells[0];
    for (const cell of cells) if (Math.hypot(cell.cx + 0.5 - mx, cell.cy + 0.5 - my) < Math.hypot(nearest.cx + 0.5 - mx, nearest.cy + 0.5 - my)) nearest = cell;
    middles.set(id, { x: mx * CELL, y: my * CELL, z: grid.fields(nearest.cx, nearest.cy)[3] });
  }
  return middles;
}

/**
 * Where a team's orb sits at home: the middle of the team's shrine (shrine 255 is none; the
 * neutral side has no home).
 * @param {readonly ({ id: number, team: number } | null | undefined)[] | null | undefined} shrines the match's shrines
 * @param {ReadonlyMap<number, Place>} middles by shrine id
 * @param {number} team
 */
export function orbHome(shrines, middles, team) {
  if (teamNumber(team) === 0) return null;
  for (const shrine of shrines ?? NONE) {
    if (!shrine || shrine.id === NO_SHRINE || teamNumber(shrine.team) !== team) continue;
    const middle = middles.get(shrine.id);
    if (middle) return middle;
  }
  return null;
}

/**
 * Adds this frame's orbs to `out`; a home orb whose shrine is not known stands where the
 * server puts it, as does a carried one whose carrier is not shown.
 * @param {Billboard[]} out
 * @param {import('./billboard-pool.js').BillboardPool} pool
 * @param {readonly (Orb | null | undefined)[] | null | undefined} orbs
 * @param {OrbPlaces} places
 * @param {number} selfId the player himself
 * @param {number} now
 */
export function orbBoards(out, pool, orbs, places, selfId, now) {
  if (!orbs) return;
  for (const orb of orbs) {
    if (!orb) continue;
    let at = /** @type {Place} */ (orb);
    let lift = ORB_GROUND_LIFT;
    if (orb.state === ORB_STATES.carried) {
      if (orb.carrier === selfId) continue;
      at = places.carrierAt(orb.carrier) ?? orb;
      lift = ORB_CARRIED_LIFT;
    } else if (orb.state === ORB_STATES.home) {
      at = places.homeAt(teamNumber(orb.team)) ?? orb;
    } else if (orb.state !== ORB_STATES.ground) {
      continue;
    }
    if (!finitePlace(at)) continue;
    const board = pool.take();
    board.x = at.x;
    board.y = at.y;
    board.z = at.z + lift;
    board.imagenum = ORB_IMAGE;
    board.step = Math.floor(now / STEP_MS);
    board.glow = GLOW;
    board.translucencyTable = ORB_TABLES[teamNumber(orb.team)];
    board.noTarget = true;
    out.push(board);
  }
}
