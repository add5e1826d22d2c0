// The community answers of the fake game server: boards, feats, the Chronicle, quests,
// private matches and voice, from a small world the test can change. Installed with the
// server's `handle`, so the fake's own answers stay as they are.

const DAY = 86400;

/** A quest as the `quests` record carries it. */
export function fakeQuest(label, overrides = {}) {
  return { kind: 0, flags: 0, class: 255, progress: 1, target: 5, points: 10, label, ...overrides };
}

/** A Chronicle entry. */
export function fakeEntry(id, overrides = {}) {
  return {
    id, at: 1790000000 + id * 3600, arenaId: 1, mode: 0, team: 1, result: 1, place: 2, of: 6, winner: 1, reason: 1, flags: 0, level: 12,
    match: 100 + id, kills: 4, deaths: 2, raises: 1, botKills: 1, pools: 1, shrinesDestroyed: 0, captures: 0, bests: 0, score: 12,
    damage: 1500, healing: 0, shrine: 0, exp: 420, duration: 900, played: 900, timeLimit: 1800, questPoints: 0, events: 0,
    arena: 'Fort Caldera', feats: '', quests: '', ...overrides,
  };
}

/**
 * @param {import('./fake-game-server.js').FakeGameServer} server
 */
export function answerCommunity(server) {
  const now = () => Math.floor(Date.now() / 1000);
  const world = {
    /** milliseconds to hold the answer of a board sort, or of a Chronicle entry */
    boardDelay: new Map(),
    matchDelay: new Map(),
    feats: [
      { id: 'kills-10', name: 'Ten Down', description: 'Make 10 kills', icon: 'image:kills', category: 0, tier: 1, flags: 1, class: 255, at: now() - DAY, value: 10, target: 10 },
      { id: 'kills-50', name: 'Fifty Down', description: 'Make 50 kills', icon: 'image:kills', category: 0, tier: 2, flags: 0, class: 255, at: 0, value: 12, target: 50 },
      { id: 'kills-100', name: 'A Hundred Down', description: 'Make 100 kills', icon: 'image:kills', category: 0, tier: 3, flags: 0, class: 255, at: 0, value: 12, target: 100 },
      { id: 'wins-5', name: 'Winner', description: 'Win 5 matches', icon: 'image:wins', category: 1, tier: 1, flags: 0, class: 255, at: 0, value: 4, target: 5 },
    ],
    quests: {
      flags: 1 | 2, rerolls: 1, rank: 2, ranks: 10, points: 150, rankPoints: 100, nextPoints: 300, resetAt: now() + 5 * 3600,
      weeklyResetAt: now() + 3 * DAY, seasonEnds: now() + 20 * DAY, season: 'Season of Embers', title: 'Spark', nextTitle: 'Adept',
      quests: [fakeQuest('Get 5 kills'), fakeQuest('Win 2 matches', { kind: 2, target: 2, progress: 0 }), fakeQuest('Take 3 pools', { kind: 6, flags: 1, progress: 3, target: 3 }),
        fakeQuest('Deal 5,000 damage', { kind: 4, flags: 2, target: 5000, progress: 1200, points: 40 })],
      titles: [{ rank: 1, flags: 1, points: 0, title: 'Spark' }, { rank: 2, flags: 1 | 2, points: 100, title: 'Kindled' }, { rank: 3, flags: 0, points: 300, title: 'Adept' }],
    },
    entries: [fakeEntry(1), fakeEntry(2, { result: 2, place: 5, winner: 2, bests: 1 }), fakeEntry(3, { flags: 1, mode: 3, result: 0, place: 1, of: 8, team: 0, played: 600 })],
    privateMine: null,
    voiceUrl: 'https://discord.com/channels/111/222',
    privateMaps: [{ arenaId: 181, modes: 0b11111, flags: 0, title: 'Fort Caldera' }, { arenaId: 182, modes: 0b01001, flags: 1, title: 'Moss Ring' }],
  };

  const later = (ms, run) => (ms > 0 ? setTimeout(run, ms) : run());

  server.handle('requestLeaderboard', (connection, message) => {
    const rows = Array.from({ length: 3 }, (_, i) => ({
      position: i + 1, name: `${['Level', 'Kills', 'KD', 'Wins', 'Rate', 'Bots'][message.sort]}${i}`, class: i % 4, level: 20 - i, team: 1 + (i % 3),
      flags: i === 1 ? 1 : 0, experience: 2500000 / (i + 1), kills: 30 - i, deaths: i, botKills: 5, matches: 10, wins: 6, losses: 3, draws: 1,
    }));
    later(world.boardDelay.get(message.sort) ?? 0, () => connection.send({ type: 'leaderboard', classId: message.classId, sort: message.sort, total: 40, rows }));
  });
  server.handle('requestMyStats', (connection) => {
    connection.send({ type: 'characterStats', rows: [
      { slot: 0, class: 0, level: 3, team: 1, name: connection.character || 'Ember', rank: 7, classRank: 2, since: 1780000000, experience: 700, kills: 12, deaths: 0, matches: 4, wins: 3, chaos: 3 },
      { slot: 2, class: 4, level: 30, team: 0, name: 'Elder' },
    ] });
  });
  server.handle('requestMatchRecords', (connection, message) => {
    connection.send({ type: 'matchRecords', flags: message.flags, classId: message.classId, weekStart: now() - 2 * DAY, weekEnd: now() + 5 * DAY,
      rows: [{ list: 0, place: 1, class: 0, level: 12, flags: 0, limit: 30, value: 22, at: now() - DAY, name: 'Zed', arena: 'Fort Caldera', mode: 'Conquest' }] });
  });
  server.handle('requestAscensionBoard', (connection, message) => {
    connection.send({ type: 'ascensionBoard', flags: message.flags, classId: message.classId, cap: 30, perAccount: 2, total: 0, rows: [] });
  });
  server.handle('requestFeats', (connection, message) => {
    connection.send({ type: 'feats', slot: message.slot, flags: 0, class: 0, level: 3, name: message.name || 'Ember', accountEarned: 1, accountTotal: 9, rows: world.feats });
  });
  server.handle('requestChronicle', (connection, message) => {
    if (message.action === 0) {
      connection.send({ type: 'chronicle', slot: message.slot, flags: 1, class: 3, level: 12, name: 'Ember', kept: 0, total: world.entries.length,
        bests: [{ stat: 1, value: 9, entry: 2, at: 1790007200 }, { stat: 10, value: 754, entry: 0, at: 1780000000 }], entries: world.entries });
      return;
    }
    const entry = world.entries.find((e) => e.id === message.entry);
    const ffa = (entry?.flags ?? 0) & 1;
    later(world.matchDelay.get(message.entry) ?? 0, () => connection.send({
      type: 'chronicleMatch', slot: message.slot, flags: ffa, mode: entry?.mode ?? 0, winner: ffa ? 0 : entry?.winner ?? 0, reason: entry?.reason ?? 1,
      arenaId: 1, match: entry?.match ?? 0, entry: message.entry, at: entry?.at ?? 0, duration: 900, timeLimit: 1800, me: 0, team: entry?.team ?? 1,
      result: entry?.result ?? 0, shrines: [{ team: 1, bias: 100, kind: 1 }, { team: 2, bias: 0, kind: 2 }, {}], arena: `Match ${message.entry} arena`,
      rows: [
        { name: 'Ember', team: 1, class: 3, level: 12, flags: 0, score: 12, kills: 4, deaths: 2, raises: 1, damage: 1500 },
        { name: 'Bot Ash', team: 2, class: 0, level: 11, flags: 2, score: 12, kills: 4, deaths: 1, damage: 900 },
        { name: 'Quinn', team: 2, class: 1, level: 13, flags: 0, score: 20, kills: 6, deaths: 3, damage: 2200 },
      ],
    }));
  });
  const questsTo = (connection, flags = 4) => connection.send({ type: 'quests', ...world.quests, flags: world.quests.flags | flags });
  server.handle('questAction', (connection, message) => {
    if (message.action === 3) {
      connection.send({ type: 'seasonBoard', flags: 1, total: 2, season: world.quests.season, rows: [
        { place: 1, rank: 4, flags: 0, points: 900, name: 'Quinn', title: 'Blaze' }, { place: 2, rank: 2, flags: 1, points: 150, name: 'Ayla', title: 'Kindled' },
      ] });
      return;
    }
    if (message.action === 1) {
      const dailies = world.quests.quests.filter((q) => !(q.flags & 2));
      const quest = dailies[message.index];
      if (quest) quest.label = `${quest.label} (new)`;
      world.quests.rerolls = 0;
    }
    if (message.action === 4) world.quests.flags = message.index ? world.quests.flags & ~32 : world.quests.flags | 32;
    questsTo(connection);
  });
  const privateTo = (connection, flags, extra = {}) => {
    const mine = world.privateMine ?? {};
    connection.send({
      type: 'privateState', flags, result: 0, canHost: 0, active: 1, maxActive: 6, maxBots: 8, maxHumans: 24, maxMinutes: 120, publicActive: 1, publicMax: 4,
      maps: world.privateMaps, ...mine, ...extra,
    });
  };
  server.handle('privateAction', (connection, message) => {
    switch (message.action) {
      case 0: privateTo(connection, 2); return;
      case 1:
        world.privateMine = { arenaId: 190, isHost: 1, mode: message.mode, bots: message.bots, endsAt: now() + 3600, code: 'K7QF3M', title: 'Ayla\'s match', host: 'Ayla', members: 'Ayla:5' };
        privateTo(connection, 1, { note: 'Your match is open.', arenaId: 190 });
        return;
      case 3:
        if (message.code === 'K7QF3M') privateTo(connection, 1, { note: 'You may enter Ayla\'s match.', arenaId: 190 });
        else privateTo(connection, 1, { result: 1, note: 'No match has that code.', arenaId: 0 });
        return;
      case 5:
        world.privateMine = null;
        privateTo(connection, 1, { note: 'Your match has ended.', arenaId: 0 });
        return;
      default: privateTo(connection, 1, { note: `${message.name} invited.` });
    }
  });
  server.handle('voiceAction', (connection, message) => {
    const url = world.voiceUrl;
    connection.send({ type: 'voiceState', flags: 1 | 4, json: JSON.stringify({ ok: Boolean(url), on: true, url, name: 'Tavern', invite: 'https://discord.gg/corv-1', note: url ? '' : 'Voice is resting.' }) });
  });
  return world;
}
