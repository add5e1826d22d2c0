import { TEAM_NAMES } from '../hud/teams.js';
import { amountKind, biasOf } from './bias-steps.js';
import { knownOf, plainName, playerRef } from './line-words.js';
import { teamNumber } from './team-number.js';

/**
 * The words of the objectives: entering a shrine's reach or a pool, the changes of shrines
 * and pools, and the orbs of capture the flag, with the toasts and sounds they bring.
 *
 * @typedef {import('./line-words.js').Roster} Roster
 * @typedef {import('./line-words.js').Line} Line
 * @typedef {{ text: string, kind: 'good' | 'bad' | 'plain' }} Toast
 * @typedef {{ lines: Line[], toast: Toast | null, sounds: ('bias' | 'shrine' | 'orb')[] }} News
 */

const OWN_LINE_REPEAT_MS = 10000;
const ATTACK_ALERT_MS = 12000;
const NO_SHRINE = 255;
const ORB_EVENTS = Object.freeze({ pickedUp: 1, dropped: 2, returned: 3, returnedAlone: 4, captured: 5 });
export const ORB_STATES = Object.freeze({ home: 0, carried: 1, ground: 2, none: 255 });

/** @param {number} team */
const team = (team) => TEAM_NAMES[teamNumber(team)];
/** @param {string} text @returns {Line} */
const objective = (text, cls = 'sys') => ({ parts: [text], cls, category: 'objectives' });
/** @param {import('./line-words.js').LinePart[]} parts @returns {Line} */
const objectiveParts = (parts, cls = 'sys') => ({ parts, cls, category: 'objectives' });

/** The line on walking into a shrine's reach. @param {{ team: number, bias: number }} shrine */
export function shrineEnterLine(shrine) {
  const bias = biasOf(shrine.bias);
  const state = bias <= 0 ? 'has been destroyed' : bias >= 100 ? 'is fully powered' : 'is partially powered';
  return objective(`The ${team(shrine.team)} shrine ${state}.`);
}

/** The line on walking into a pool. @param {{ team: number, bias: number } | null | undefined} pool */
export function poolEnterLine(pool) {
  const owner = teamNumber(pool?.team);
  const bias = biasOf(pool?.bias);
  if (owner === 0 || bias <= 0) return objective('The pool is neutrally biased.');
  return objective(`The pool is ${bias >= 100 ? 'fully' : 'partially'} biased to ${team(owner)}.`);
}

/** @returns {News} */
const quiet = () => ({ lines: [], toast: null, sounds: [] });

export class ObjectiveNews {
  constructor() {
    this.ownShrineLineAt = -Infinity;
    this.attackAlertAt = -Infinity;
  }

  /**
   * A shrine change: `team` is the shrine's, `amount` the signed byte of the change.
   * @param {{ playerId: number, team: number, amount: number }} event
   * @param {Roster} roster
   * @param {number} now
   * @param {{ classicPrinted?: boolean }} [facts] the Classic interface already printed the fall
   * @returns {News}
   */
  shrine({ playerId, team: shrineTeam, amount }, roster, now, { classicPrinted = false } = {}) {
    const news = quiet();
    const own = playerId === roster.selfId;
    const kind = amountKind('shrine', amount);
    if (kind === 'failed') {
      if (own) news.lines.push(objective('Your bias attempt failed.', 'warn'));
      return news;
    }
    const shrine = team(shrineTeam);
    const selfTeam = teamNumber(roster.selfTeam ?? knownOf(roster, roster.selfId)?.team);
    const biaser = team(own ? selfTeam : teamNumber(knownOf(roster, playerId)?.team));
    const decisive = kind === 'full' || kind === 'destroyed';
    const who = playerRef(roster, playerId, true);
    const ownText = { damaged: `You damage the ${shrine} Shrine.`, destroyed: `You destroy the ${shrine} Shrine.`,
      restored: `You restore the ${shrine} Shrine.`, full: `You fully restore the Shrine towards ${biaser}.` }[kind];
    const othersText = { damaged: ` damages the ${shrine} Shrine.`, destroyed: ` destroys the ${shrine} Shrine.`,
      restored: ` restores the ${shrine} Shrine.`, full: ` fully restores a Shrine to ${biaser}.` }[kind];
    const ownShrine = teamNumber(shrineTeam) !== 0 && teamNumber(shrineTeam) === selfTeam;
    if (own) {
      if (decisive || now - this.ownShrineLineAt >= OWN_LINE_REPEAT_MS) {
        this.ownShrineLineAt = now;
        news.lines.push(objective(ownText, decisive ? 'good' : 'sys'));
      }
      if (decisive) {
        news.sounds.push('bias');
        news.toast = kind === 'destroyed' ? { text: `You destroy the ${shrine} shrine!`, kind: 'good' } : { text: 'Your shrine is fully restored', kind: 'good' };
      }
    } else if (decisive) {
      news.lines.push(objectiveParts([who, othersText], kind === 'destroyed' && ownShrine ? 'warn' : 'sys'));
      if (!classicPrinted) {
        if (ownShrine) news.toast = kind === 'destroyed' ? { text: 'Your shrine has fallen!', kind: 'bad' } : { text: 'Your shrine is fully restored', kind: 'good' };
        else if (kind === 'destroyed') news.toast = { text: `The ${shrine} shrine has fallen`, kind: 'plain' };
      }
    } else if (kind === 'damaged' && ownShrine && now - this.attackAlertAt >= ATTACK_ALERT_MS) {
      this.attackAlertAt = now;
      news.lines.push(objective('Your shrine is under attack!', 'warn'));
      news.toast = { text: 'Your shrine is under attack!', kind: 'bad' };
    }
    if (kind === 'destroyed') news.sounds.push('shrine');
    return news;
  }

  /**
   * A pool change: `team` is the pool's team after it, `previousTeam` before.
   * @param {{ playerId: number, team: number, previousTeam: number, amount: number }} event
   * @param {Roster} roster
   * @param {{ standingIn: boolean }} facts whether the player stands in that pool
   * @returns {News}
   */
  pool({ playerId, team: poolTeam, previousTeam, amount }, roster, { standingIn }) {
    const news = quiet();
    const own = playerId === roster.selfId;
    const kind = amountKind('pool', amount);
    const owner = team(poolTeam);
    const told = own || standingIn;
    const who = playerRef(roster, playerId, true);
    if (kind === 'failed') {
      if (own) news.lines.push(objective('Your bias attempt failed.', 'warn'));
      return news;
    }
    if (kind === 'full') {
      news.lines.push(own ? objective(`You fully bias the pool towards ${owner}.`, 'good') : objectiveParts([who, ` fully biases a pool to ${owner}!`]));
      if (told) news.toast = { text: `The pool is fully ${owner}`, kind: 'good' };
    } else if (kind === 'neutral') {
      const before = team(previousTeam);
      news.lines.push(own ? objective(`You eliminate the ${before} bias on the pool!`, 'good') : objectiveParts([who, ` eliminates the ${before} bias on a pool!`]));
      news.toast = { text: 'The pool is neutral', kind: 'plain' };
    } else if (teamNumber(previousTeam) === 0 && teamNumber(poolTeam) !== 0 && told) {
      news.lines.push(own ? objective(`You bias the pool from Neutral to ${owner}!`, 'good') : objectiveParts([who, ` biases the pool to ${owner}.`]));
      if (!own) news.toast = { text: `${owner} is biasing the pool`, kind: 'plain' };
    } else {
      return news;
    }
    if (own) news.sounds.push('bias');
    return news;
  }
}

/**
 * The lines, toasts and sounds of an orb event (the team named is the orb's); a capture whose
 * orb's shrine has fallen brings the shrine sound too.
 * @param {{ event: number, team: number, playerId: number }} orb
 * @param {Roster} roster
 * @param {readonly { id: number, team: number, bias: number }[]} [shrines] the match's shrines
 * @returns {News & { soundAtPlayer: boolean }}
 */
export function orbNews({ event, team: orbTeam, playerId }, roster, shrines = []) {
  const news = { ...quiet(), soundAtPlayer: false };
  const own = playerId === roster.selfId;
  const orb = team(orbTeam);
  const selfTeam = teamNumber(roster.selfTeam ?? knownOf(roster, roster.selfId)?.team);
  const ours = teamNumber(orbTeam) !== 0 && teamNumber(orbTeam) === selfTeam;
  const who = playerRef(roster, playerId, true);
  const name = plainName(roster, playerId);
  if (event === ORB_EVENTS.pickedUp) {
    news.lines.push(own ? objective(`You have picked up the ${orb} orb!`, 'good') : objectiveParts([who, ` has picked up the ${orb} orb!`]));
    news.toast = own ? { text: `You have the ${orb} orb!`, kind: 'good' } : ours ? { text: `${name} took your orb!`, kind: 'bad' } : { text: `${name} took the ${orb} orb`, kind: 'plain' };
    news.soundAtPlayer = true;
  } else if (event === ORB_EVENTS.dropped) {
    news.lines.push(own ? objective(`You have dropped the ${orb} orb!`) : objectiveParts([`The ${orb} orb has been dropped by `, playerRef(roster, playerId, false), '.']));
    news.toast = own ? { text: `You dropped the ${orb} orb`, kind: 'plain' } : { text: `The ${orb} orb was dropped`, kind: 'plain' };
  } else if (event === ORB_EVENTS.returned || event === ORB_EVENTS.returnedAlone) {
    news.lines.push(objective(`The ${orb} orb has been returned to its shrine.`));
    news.soundAtPlayer = true;
  } else if (event === ORB_EVENTS.captured) {
    news.lines.push(own ? objective(`You have captured the ${orb} orb!`, 'good') : objectiveParts([who, ` has captured the ${orb} orb!`]));
    const capturer = team(own ? selfTeam : teamNumber(knownOf(roster, playerId)?.team));
    news.toast = own ? { text: `You captured the ${orb} orb!`, kind: 'good' } : ours ? { text: 'Your orb was captured!', kind: 'bad' } : { text: `${capturer} captured the ${orb} orb`, kind: 'plain' };
    news.soundAtPlayer = true;
    if (shrines.some((shrine) => shrine && shrine.id !== NO_SHRINE && teamNumber(shrine.team) !== 0 && teamNumber(shrine.team) === teamNumber(orbTeam)
      && biasOf(shrine.bias) <= 0)) news.sounds.push('shrine');
  }
  if (news.soundAtPlayer) news.sounds.push('orb');
  return news;
}

/**
 * The state of an orb in words; `sinceListS` is how long ago the orb list was sent.
 * @param {{ state: number, carrier: number, returnS: number }} orb
 * @param {Roster} roster
 * @param {number} sinceListS
 */
export function orbWords(orb, roster, sinceListS) {
  if (orb.state === ORB_STATES.home) return 'at its shrine';
  if (orb.state === ORB_STATES.carried) return `carried by ${plainName(roster, orb.carrier)}`;
  if (orb.state === ORB_STATES.ground) return `dropped (${Math.max(0, Math.round(orb.returnS - sinceListS))} s)`;
  return 'none';
}

/** The heads-up line of the player carrying an orb. @param {number} orbTeam */
export const carryingOrbText = (orbTeam) => `Carrying the ${team(orbTeam)} Orb`;

/**
 * The site counts of the display: each team's shrine (bias and kind) and the pools by team.
 * @param {readonly { team: number, bias: number, kind?: number, power?: number }[]} shrines
 * @param {readonly { team: number, bias: number }[]} pools
 */
export function siteCounts(shrines, pools) {
  const shrineRows = [];
  for (const shrine of shrines) {
    const owner = teamNumber(shrine.team);
    if (owner === 0 || shrine.kind === 1) continue;
    const kind = shrine.kind === 2 || shrine.power === 0 ? 'indestructible' : 'normal';
    shrineRows.push({ team: owner, bias: biasOf(shrine.bias), kind });
  }
  const held = [0, 0, 0, 0];
  for (const pool of pools) held[biasOf(pool.bias) > 0 ? teamNumber(pool.team) : 0] += 1;
  return { shrines: shrineRows, pools: { neutral: held[0], chaos: held[1], order: held[2], balance: held[3] } };
}
