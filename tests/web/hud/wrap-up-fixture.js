// A made-up stay for the wrap-up's tests and the harness page.

export function stayPlayer(name, team, fields = {}) {
  return { id: 0, name, team, class: 0, level: 10, score: 0, kills: 0, deaths: 0, raises: 0, damage: 0, healing: 0, exp: 0, seconds: 600, flags: 0, ...fields };
}

export function stay(fields = {}) {
  return {
    flags: 0, arenaId: 3, arenaName: 'Eastmarch', team: 1, class: 3, levelFrom: 9, level: 11, seconds: 3725, matches: 3, wins: 2,
    experience: 2400, combat: 1500, objective: 700, bonus: 200, total: 15_000, nextLevel: 16_500, score: 14, kills: 17,
    botKills: 5, deaths: 6, botDeaths: 2, raises: 6, damage: 5200, damageTaken: 4100, healing: 2300, shrineBias: 140,
    shrinesDestroyed: 1, pools: 4, orbs: 0,
    players: [
      stayPlayer('Ann', 1, { class: 3, level: 11, score: 14, kills: 17, deaths: 6, raises: 6, damage: 5200, healing: 2300, exp: 2400, seconds: 3725, flags: 4 }),
      stayPlayer('Grub [bot]', 1, { score: 9, kills: 10, deaths: 4, damage: 3100, exp: 900, flags: 1 }),
      stayPlayer('Cass', 2, { class: 2, score: 9, kills: 11, deaths: 7, damage: 3900, exp: 1800, seconds: 2400, flags: 2 }),
      stayPlayer('Dorn', 2, { class: 1, score: 9, kills: 11, deaths: 5, raises: 0, damage: 3500, exp: 1700, seconds: 3725 }),
    ],
    ...fields,
  };
}
