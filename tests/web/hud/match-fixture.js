// A made-up match for the HUD's tests, the harness page and the benchmarks: a Conquest table
// with two bots on Chaos, and the context the arena screen would give.

export const AT = 1_700_000_000_000;

/** A table row; flags 1 bot, 2 dead, 32 god, a bot's skill in bits 2 to 4. */
export function player(id, team, fields = {}) {
  return {
    id, team, class: 0, level: 10, realLevel: 10, score: 0, kills: 0, deaths: 0, raises: 0,
    damage: 0, healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, ping: 40, flags: 0, exp: 0,
    ...fields,
  };
}

export const NAMES = new Map([
  [1, ['Ann', 'Cleric']], [2, ['Brogan', 'Magician']], [3, ['Cass', 'Mentalist']], [4, ['Dorn', 'Arcanist']],
  [5, ['Grub', 'Magician']], [6, ['Snik', 'Druid']], [7, ['Ember', 'Bard']], [8, ['Fell', 'Arch Magus']],
]);

export function table(fields = {}) {
  return {
    match: 12, state: 0, winner: 0, countdown: 0, nextMatch: 30, remaining: 754, at: AT,
    timeLimit: 1200, killLimit: 0, flags: 0,
    shrines: [{ team: 1, kind: 0, bias: 100 }, { team: 2, kind: 0, bias: 62 }, { team: 3, kind: 1, bias: 0 }],
    players: [
      player(1, 1, { score: 7, kills: 8, deaths: 2, raises: 2, damage: 1840, healing: 920, shrine: 30, pools: 1, class: 3 }),
      player(2, 1, { score: 3, kills: 4, deaths: 1, damage: 900 }),
      player(5, 1, { score: 5, kills: 5, deaths: 0, damage: 700, flags: 1 | (2 << 2), ping: 0 }),
      player(6, 1, { score: 2, kills: 3, deaths: 1, damage: 400, flags: 1 | 2, ping: 0, class: 5 }),
      player(3, 2, { score: 3, kills: 4, deaths: 3, damage: 1200, class: 2 }),
      player(4, 2, { score: 3, kills: 4, deaths: 2, damage: 1100, shrine: 55, shrinesDestroyed: 1, class: 1, level: 12, realLevel: 30 }),
    ],
    ...fields,
  };
}

export function context(fields = {}) {
  return {
    now: AT + 1000,
    me: 2,
    mode: 0,
    arena: 'Eastmarch',
    pools: [2, 1, 0, 0],
    showBots: false,
    labelOf: (id) => (NAMES.has(id) ? { name: NAMES.get(id)[0], cls: NAMES.get(id)[1] } : null),
    markOf: () => '',
    ascensionOf: () => '',
    ...fields,
  };
}

export function matchResult(fields = {}) {
  return {
    winner: 1, reason: 1, team: 1, flags: 0, nextMatch: 30, match: 12, secondsPlayed: 1150,
    timeLimit: 1200, level: 10, ffaCutPct: 0, combat: 420, objective: 180, bonus: 60, total: 660,
    experience: 12400, nextLevel: 14000, levelGap: 0, victoryCut: 0, companionDamage: 0,
    selfHealing: 0, damageTaken: 760, bestHit: 64, bestStreak: 3, victoryAward: { amount: 60 },
    manaRestored: [], table: table({ state: 1, winner: 1 }), at: AT,
    ...fields,
  };
}

/** `count` players over three teams, a quarter of them bots, for the benchmarks. */
export function bigTable(count) {
  const players = [];
  for (let id = 1; id <= count; id++) {
    players.push(player(id, 1 + (id % 3), {
      score: (id * 7) % 23, kills: (id * 5) % 17, deaths: (id * 3) % 11, damage: id * 97, healing: id * 13,
      flags: id % 4 === 0 ? 1 | ((id % 5) << 2) : 0, class: id % 7,
    }));
  }
  return table({ players });
}
