import { withoutType } from '../wire/message-fields.js';
import { NONE } from './raised.js';

/**
 * The match: tables, phases, results and the summaries of a stay.
 * @typedef {import('./session-state.js').Mirror} Mirror
 * @typedef {import('./raised.js').Raised} Raised
 */

const RUNNING = 1;

/** @type {Record<string, (mirror: Mirror, message: any, now: number) => Raised>} */
export const matchHandlers = {
  matchStats(mirror, message, now) {
    mirror.match = { ...withoutType(message), at: now };
    if (message.state !== RUNNING) mirror.matchResult = null;
    return [['match', mirror.match]];
  },
  matchStatsDelta(mirror, message) {
    if (!mirror.match) return NONE;
    const players = [...mirror.match.players];
    for (const row of message.players) {
      const at = players.findIndex((player) => player.id === row.id);
      if (at >= 0) players[at] = row;
      else players.push(row);
    }
    mirror.match = { ...mirror.match, players };
    return [['match', mirror.match]];
  },
  matchPhase(mirror, message, now) {
    if (message.phase === 0) {
      mirror.matchPhase = null;
    } else {
      const before = mirror.matchPhase;
      let startsAt = now;
      if (message.phase === 1 || message.phase === 2) startsAt = now + message.leftMs;
      else if (message.phase === 3 && before && before.match === message.match && before.startsAt < now) {
        startsAt = before.startsAt;
      }
      mirror.matchPhase = {
        phase: message.phase,
        waitS: message.waitS,
        countS: message.countS,
        leftMs: message.leftMs,
        match: message.match,
        startsAt,
        guardUntil: now + message.guardMs,
      };
    }
    return [['MatchPhase', mirror.matchPhase]];
  },
  matchEnd(mirror, message, now) {
    if (!mirror.match) return NONE;
    mirror.matchPhase = null;
    mirror.matchResult = { ...withoutType(message), table: mirror.match, at: now };
    if (mirror.lastEndedMatch === message.match) return NONE;
    mirror.lastEndedMatch = message.match;
    return [['matchEnd', mirror.matchResult]];
  },
  stayWrapup(mirror, message, now) {
    mirror.stayWrapup = { ...withoutType(message), at: now };
    return [['wrapup', mirror.stayWrapup]];
  },
  funExp(mirror, message, now) {
    mirror.funExp = { ...withoutType(message), at: now };
    return [['FunExp', mirror.funExp]];
  },
  funExpResults(mirror, message) {
    mirror.funResults = withoutType(message);
    return [['funResults', mirror.funResults]];
  },
  personalBest(mirror, message) {
    mirror.personalBest = withoutType(message);
    return [['personalBest', mirror.personalBest]];
  },
  characterWeek(mirror, message) {
    mirror.characterWeek = {
      weekEnd: message.weekEnd,
      rows: new Map(message.rows.map((/** @type {any} */ row) => [row.slot, row])),
    };
    return NONE;
  },
};

export const arenaOnlyMatch = new Set(['matchStats', 'matchStatsDelta', 'matchPhase', 'matchEnd', 'funExp']);
