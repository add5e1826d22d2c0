import { biasOf } from './bias-steps.js';
import { biasPace, paceHint } from './bias-pace.js';
import { teamNumber } from './team-number.js';

/**
 * The shrine and pool meter of the heads-up display: which site, how far along, whether the
 * player is biasing it, why it cannot be biased, and the pace hint.
 *
 * @typedef {{ id: number, team: number, bias: number, power: number }} SiteState
 * @typedef {{ step: number, tickS: number, classPace?: boolean, belowAverage?: boolean, average?: number }} Pace
 * @typedef {{ kind: 'shrine' | 'pool', id: number, team: number, myTeam: number, bias: number, power: number,
 *   inside: boolean, biasing: boolean, inert: boolean, cannot?: string, pace?: string, paceTitle?: string }} SiteMeter
 */

export const METER_MARGIN = 96;
const CLOSED = 1;
const INDESTRUCTIBLE = 2;
const SHRINES_OFF = 16;
const POOLS_OFF = 8;
const ARCANIST = 1;

/** @param {SiteMeter} meter @param {Pace | null | undefined} pace */
function withPace(meter, pace) {
  if (meter.cannot || !pace) return meter;
  const site = { team: meter.team, bias: meter.bias };
  const seconds = biasPace({ kind: meter.kind, site, team: meter.myTeam, step: pace.step, tickS: pace.tickS });
  const hint = paceHint({ kind: meter.kind, site, team: meter.myTeam, seconds, classPace: pace.classPace,
    belowAverage: pace.belowAverage, average: pace.average });
  return hint ? { ...meter, pace: hint.text, paceTitle: hint.title } : meter;
}

/** @param {number} ms */
const timeLeft = (ms) => {
  const seconds = Math.max(1, Math.ceil(ms / 1000));
  return seconds >= 60 ? `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}` : `${seconds} s`;
};

/**
 * The shrine meter, shown from the reach + 96.
 * @param {{ shrine: SiteState, gap: number | null, reach: number, myTeam: number, kind?: number, biasingFlag?: boolean,
 *   inPool?: boolean, dead?: boolean, captureTheFlag?: boolean, ruleBits?: number, guardLeftMs?: number, pace?: Pace | null }} facts
 * @returns {SiteMeter | null}
 */
export function shrineMeter({ shrine, gap, reach, myTeam, kind = 0, biasingFlag = false, inPool = false, dead = false,
  captureTheFlag = false, ruleBits = 0, guardLeftMs = 0, pace = null }) {
  if (gap === null || !Number.isFinite(gap) || gap > reach + METER_MARGIN) return null;
  const team = teamNumber(shrine.team);
  const mine = teamNumber(myTeam);
  const inside = gap <= reach;
  let cannot;
  if (captureTheFlag) cannot = team === mine ? 'Capture the flag: bring an enemy orb here' : 'Capture the flag: stand here to take their orb';
  else if (ruleBits & SHRINES_OFF) cannot = 'Shrines cannot be biased in this arena';
  else if (kind === CLOSED) cannot = 'Closed';
  else if (kind === INDESTRUCTIBLE) cannot = 'Indestructible';
  else if (dead) cannot = 'Ghosts cannot bias shrines';
  else if (team !== mine && guardLeftMs > 0) cannot = `Protected for ${timeLeft(guardLeftMs)}`;
  /** @type {SiteMeter} */
  const meter = { kind: 'shrine', id: shrine.id, team, myTeam: mine, bias: biasOf(shrine.bias), power: shrine.power,
    inside, biasing: inside && biasingFlag && !inPool, inert: false };
  if (cannot) meter.cannot = cannot;
  return withPace(meter, pace);
}

/**
 * The pool meter of a pool the body stands in (inside) or is near.
 * @param {{ pool: SiteState | null, id: number, inert: boolean, inside: boolean, myTeam: number, biasingFlag?: boolean,
 *   dead?: boolean, characterClass?: number, ruleBits?: number, pace?: Pace | null }} facts
 * @returns {SiteMeter}
 */
export function poolMeter({ pool, id, inert, inside, myTeam, biasingFlag = false, dead = false, characterClass = 0,
  ruleBits = 0, pace = null }) {
  const team = pool ? teamNumber(pool.team) : 0;
  const bias = pool ? biasOf(pool.bias) : 0;
  /** @type {SiteMeter} */
  const meter = { kind: 'pool', id, team, myTeam: teamNumber(myTeam), bias, power: pool?.power ?? 0, inside,
    biasing: inside && !inert && biasingFlag, inert };
  if (inert) return meter;
  let cannot;
  if (dead) cannot = 'Ghosts cannot bias pools';
  else if (characterClass === ARCANIST) cannot = 'Arcanists cannot bias pools';
  else if (ruleBits & POOLS_OFF) cannot = 'Pools cannot be biased in this arena';
  if (cannot) meter.cannot = cannot;
  return withPace(meter, pace);
}

/**
 * The one meter shown: the pool stood in, else a shrine whose reach the player is inside,
 * else the decoration pool stood in, else the nearest pool, else the shrine nearby.
 * @param {SiteMeter | null} standing the meter of the pool stood in (inert for decoration)
 * @param {SiteMeter | null} shrine
 * @param {SiteMeter | null} near the meter of the nearest pool cell
 * @returns {SiteMeter | null}
 */
export function siteMeter(standing, shrine, near) {
  if (standing && !standing.inert) return standing;
  if (shrine?.inside) return shrine;
  return standing ?? near ?? shrine ?? null;
}
