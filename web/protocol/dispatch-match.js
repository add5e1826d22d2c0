import { withoutType } from './message-fields.js';
/**
 * The match: tables, phases, results and the summaries of a stay.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const RUNNING = 1;

/** @type {Record<string, (client: GameClient, message: any) => void>} */
export const matchHandlers = {
  matchStats(client, message) {
    client.match = { ...withoutType(message), at: client.now() };
    if (message.state !== RUNNING) client.matchResult = null;
    client.raise('match', client.match);
  },
  matchStatsDelta(client, message) {
    if (!client.match) return;
    const players = [...client.match.players];
    for (const row of message.players) {
      const at = players.findIndex((player) => player.id === row.id);
      if (at >= 0) players[at] = row;
      else players.push(row);
    }
    client.match = { ...client.match, players };
    client.raise('match', client.match);
  },
  matchPhase(client, message) {
    const now = client.now();
    if (message.phase === 0) {
      client.matchPhase = null;
    } else {
      const before = client.matchPhase;
      let startsAt = now;
      if (message.phase === 1 || message.phase === 2) startsAt = now + message.leftMs;
      else if (message.phase === 3 && before && before.match === message.match && before.startsAt < now) {
        startsAt = before.startsAt;
      }
      client.matchPhase = {
        phase: message.phase,
        waitS: message.waitS,
        countS: message.countS,
        leftMs: message.leftMs,
        match: message.match,
        startsAt,
        guardUntil: now + message.guardMs,
      };
    }
    client.notify('MatchPhase', client.matchPhase);
  },
  matchEnd(client, message) {
    if (!client.match) return;
    client.matchPhase = null;
    client.matchResult = { ...withoutType(message), table: client.match, at: client.now() };
    if (client.lastEndedMatch === message.match) return;
    client.lastEndedMatch = message.match;
    client.raise('matchEnd', client.matchResult);
  },
  stayWrapup(client, message) {
    client.stayWrapup = { ...withoutType(message), at: client.now() };
    client.raise('wrapup', client.stayWrapup);
  },
  funExp(client, message) {
    client.funExp = { ...withoutType(message), at: client.now() };
    client.notify('FunExp', client.funExp);
  },
  funExpResults(client, message) {
    client.funResults = withoutType(message);
    client.raise('funResults', client.funResults);
  },
  personalBest(client, message) {
    client.personalBest = withoutType(message);
    client.raise('personalBest', client.personalBest);
  },
  characterWeek(client, message) {
    client.characterWeek = {
      weekEnd: message.weekEnd,
      rows: new Map(message.rows.map((/** @type {any} */ row) => [row.slot, row])),
    };
  },
};

export const arenaOnlyMatch = new Set(['matchStats', 'matchStatsDelta', 'matchPhase', 'matchEnd', 'funExp']);
