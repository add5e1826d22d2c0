// A short match that the fake game server drives from its side for the player who enters an
// arena: the table with its players once the page asks for them, and when the page casts, a hit
// on a bot, its death and the player's kill, then the match's end with the results. Leaving
// afterwards gets the stay's wrap-up with the match in it. Installed with the server's `handle`.

// The match table's states: 0 the match runs, 1 it has ended.
const RUNNING = 0;
const ENDED = 1;
const MATCH = 7;

/** A row of the match table. */
function tableRow(id, team, { kills = 0, deaths = 0, score = 0, damage = 0, exp = 0 } = {}) {
  return { id, team, class: 0, level: 3, flags: 0, realLevel: 3, ping: 20, kills, deaths, raises: 0, score, damage, healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, exp };
}

/** The match table as the fake keeps it: the player and the arena's bots. */
function matchTable(state, players) {
  return {
    type: 'matchStats', state, winner: state === ENDED ? 1 : 0, countdown: 0, flags: 0, timeLimit: 600, remaining: state === ENDED ? 0 : 540, killLimit: 1,
    nextMatch: state === ENDED ? 30 : 0, match: MATCH, godLevel: 0, godMinLevel: 0, shrines: [{ team: 1, bias: 100, kind: 1 }, { team: 2, bias: 0, kind: 2 }, { team: 0, bias: 0, kind: 0 }], players,
  };
}

/**
 * @param {import('./fake-game-server.js').FakeGameServer} server
 * @param {{ victimId: number }} options the bot that the player's cast hits and kills
 * @returns {{ played: Promise<void> }} settles once the match's end is sent
 */
export function driveShortMatch(server, { victimId }) {
  let ended;
  const played = new Promise((resolve) => { ended = resolve; });
  const rows = (connection, finished) => server.arenaPlayers(connection).map((player) => {
    const own = player.playerId === connection.arenaPlayerId;
    if (!finished) return tableRow(player.playerId, player.team);
    if (own) return tableRow(player.playerId, player.team, { kills: 1, score: 10, damage: 34, exp: 120 });
    return tableRow(player.playerId, player.team, { deaths: player.playerId === victimId ? 1 : 0 });
  });

  server.handle('requestAllPlayers', (connection, message) => {
    server.answer(connection, message);
    connection.send(matchTable(RUNNING, rows(connection, false)),
      { type: 'vitals', hp: 34, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
  });
  server.handle('castProjectile', (connection) => {
    if (!connection.arena || connection.matchPlayed) return;
    connection.matchPlayed = true;
    const own = connection.arenaPlayerId;
    connection.send(
      { type: 'playerHit', victimId },
      { type: 'playerDeath', victimId, killerId: own },
      { type: 'kill', victimId, killerId: own, spellId: 1, cause: 0, spree: 0, credit: null },
    );
    setTimeout(() => {
      if (!connection.open) return;
      connection.send(matchTable(ENDED, rows(connection, true)), {
        type: 'matchEnd', winner: connection.team, reason: 1, team: connection.team, flags: 0, nextMatch: 30, match: MATCH, secondsPlayed: 60,
        timeLimit: 600, level: 3, ffaCutPct: 0, combat: 80, objective: 30, bonus: 10, total: 120, experience: 820, nextLevel: 1200, levelGap: 0,
        victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0, bestHit: 34, bestStreak: 1, victoryAward: null, manaRestored: [],
      });
      ended();
    }, 300);
  });
  server.handle('exitWorld', (connection) => {
    const arena = connection.arena;
    connection.arena = null;
    if (!arena) return;
    const players = connection.matchPlayed
      ? [{ id: connection.arenaPlayerId, team: connection.team, class: 0, level: 3, flags: 0, kills: 1, deaths: 0, raises: 0, score: 10, damage: 34, healing: 0, exp: 120, seconds: 60, name: connection.character }]
      : [];
    connection.send({
      type: 'stayWrapup', flags: 0, arenaId: arena.arenaId, team: connection.team, class: 0, levelFrom: 3, level: 3, matches: connection.matchPlayed ? 1 : 0,
      wins: connection.matchPlayed ? 1 : 0, seconds: 60, experience: 120, combat: 80, objective: 30, bonus: 10, total: 120, nextLevel: 1200,
      kills: players.length, deaths: 0, raises: 0, score: 10, botKills: players.length, botDeaths: 0, damage: 34, damageTaken: 0, healing: 0, shrineBias: 0,
      shrinesDestroyed: 0, pools: 0, orbs: 0, arenaName: arena.gameName, players,
    });
  });
  return { played };
}
