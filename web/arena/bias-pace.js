import { biasOf, poolBiasStep, shrineBiasStep } from './bias-steps.js';
import { teamNumber } from './team-number.js';

/**
 * How long biasing a shrine or a pool alone takes at the server's pace, and the meter's hint
 * about it. A fractional step carries over from tick to tick; only whole points apply.
 *
 * @typedef {import('./bias-steps.js').Site} Site
 * @typedef {{ kind: 'shrine' | 'pool', site: Site, team: number, step: number, tickS: number }} PaceQuestion
 */

const MOST_TICKS = 10000;
const FULL = 100;
const MINUTES_FROM_S = 120;
// A carried fraction that should add up to a whole point may fall short by rounding.
const CARRY_SLACK = 1e-9;

/** @param {PaceQuestion['kind']} kind @param {Site} site @param {number} team */
function reached(kind, site, team) {
  if (kind === 'pool') return teamNumber(site.team) === team && biasOf(site.bias) >= FULL;
  return teamNumber(site.team) === team ? biasOf(site.bias) >= FULL : biasOf(site.bias) <= 0;
}

/**
 * Seconds until the goal (a pool: the biasing team's at 100; the own shrine: 100; an enemy
 * shrine: 0), or Infinity when it is never reached within 10000 ticks.
 * @param {PaceQuestion} question
 */
export function biasPace({ kind, site, team, step, tickS }) {
  const t = teamNumber(team);
  let state = { team: teamNumber(site.team), bias: biasOf(site.bias) };
  if (t > 0 && reached(kind, state, t)) return 0;
  const usable = (value) => typeof value === 'number' && Number.isFinite(value) && value > 0;
  if (t <= 0 || !usable(step) || !usable(tickS)) return Infinity;
  let carry = 0;
  for (let tick = 1; tick <= MOST_TICKS; tick++) {
    carry += step;
    const whole = Math.floor(carry + CARRY_SLACK);
    carry -= whole;
    if (whole > 0) {
      const next = kind === 'pool' ? poolBiasStep(state, t, whole) : shrineBiasStep(state, t, whole);
      state = { team: kind === 'pool' ? next.team : state.team, bias: next.bias };
    }
    if (reached(kind, state, t)) return tick * tickS;
  }
  return Infinity;
}

/**
 * @param {PaceQuestion['kind']} kind @param {Site} site @param {number} team
 * @returns {string}
 */
function goalWords(kind, site, team) {
  const owner = teamNumber(site.team);
  if (kind === 'pool') {
    return owner === team || owner === 0 || biasOf(site.bias) <= 0 ? 'to bias it fully' : 'to drain it and bias it fully';
  }
  return owner === team ? 'to restore it' : 'to bring it down';
}

/**
 * The meter's pace hint and its title; none for an unbounded or already reached goal.
 * @param {{ kind: PaceQuestion['kind'], site: Site, team: number, seconds: number, classPace?: boolean,
 *   belowAverage?: boolean, average?: number }} pace
 * @returns {{ text: string, title: string } | null}
 */
export function paceHint({ kind, site, team, seconds, classPace = false, belowAverage = false, average = 0 }) {
  if (!Number.isFinite(seconds) || seconds <= 0) return null;
  const text = seconds >= MINUTES_FROM_S ? `~${Math.round(seconds / 60)} min for you` : `~${Math.round(seconds)} s for you`;
  const pace = classPace ? "at your class's pace" : "at the arena's pace";
  const below = belowAverage ? ` Your level is below the arena's average (${average}): slower.` : '';
  const title = `About ${Math.round(seconds)} s alone ${goalWords(kind, site, teamNumber(team))}, ${pace}; teammates beside you add theirs.${below}`;
  return { text, title };
}
