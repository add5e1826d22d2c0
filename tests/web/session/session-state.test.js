// The session's mirror, driven by server messages through the socket's decoding.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { dispatchHandlers } from '../../../web/world/index.js';
import { feed, inArena, signedInClient } from './session-harness.js';

/** Records every callback of `events` as [name, ...arguments]. */
function recordEvents(client) {
  const raised = [];
  for (const name of ['playerJoined', 'playerLeft', 'playerMoved', 'combat', 'match', 'matchEnd', 'chat', 'bardSong', 'spellObjects', 'yanked', 'vitals', 'wallCount']) {
    client.events[name] = (...args) => raised.push([name, ...args]);
  }
  return raised;
}

describe('players and movement', () => {
  test('a moveState for the own arena id changes nothing; others move, and status 112 is dead', async () => {
    const { client, clock } = await inArena([{ playerId: 5, name: 'Bo' }]);
    const raised = recordEvents(client);
    client.motion.configure(true);
    feed(client, { type: 'moveState', id: 1, x: 99, y: 99, status: 112 });
    assert.deepEqual(raised, []);
    feed(client, { type: 'moveState', id: 5, x: 640, y: -64, z: -3, direction: 1024, status: 112, speed: 4, unknown: 0x8123 });
    const bo = client.players.get(5);
    assert.deepEqual([bo.x, bo.y, bo.z, bo.direction, bo.dead, bo.deadSince, bo.placed], [640, -64, -3, 1024, true, clock.now(), true]);
    assert.deepEqual(client.motion.tracks.get(5).snaps, [{ t: 0x123, x: 640, y: -64, z: -3 }]);
    assert.deepEqual(raised.map(([name]) => name), ['playerMoved']);
  });

  test('the event goblin moves with the long cut distance', async () => {
    const { client } = await inArena([{ playerId: 9, name: 'Goblin' }]);
    feed(client, { type: 'arenaEvents', goblinId: 9, goblinHp: 10, goblinMaxHp: 20 });
    client.motion.configure(true);
    feed(client, { type: 'moveState', id: 9, x: 1, unknown: 0x8000 });
    assert.equal(client.motion.tracks.get(9).snapDistance, 1024);
  });

  test('a listing received while joining, before the own id is known, adds no players', async () => {
    const { client } = await signedInClient();
    client.arenaId = 3;
    feed(client, { type: 'playerEnterLarge', players: [{ playerId: 5, worldId: 3, name: 'Bo' }] });
    assert.equal(client.players.size, 0);
  });

  test('the own entry gives only team and skin; entries of other worlds are skipped', async () => {
    const { client } = await inArena();
    const raised = recordEvents(client);
    feed(client, { type: 'playerEnterLarge', players: [
      { playerId: 1, worldId: 3, team: 2, skin: 7, name: 'Me' },
      { playerId: 6, worldId: 4, name: 'Elsewhere' },
      { playerId: 7, worldId: 3, team: 1, class: 3, level: 9, name: 'Cy' },
    ] });
    assert.deepEqual([client.arenaTeam, client.arenaSkin], [2, 7]);
    assert.deepEqual([...client.players.keys()], [7]);
    assert.deepEqual(raised.map(([name, player]) => [name, player.name, player.class, player.level]), [['playerJoined', 'Cy', 3, 9]]);
    feed(client, { type: 'playerJoin', id: 7, playerId: 7, worldId: 3, name: 'Cy', level: 10 });
    assert.equal(raised.length, 1, 'a known player is updated, not joined again');
    assert.equal(client.players.get(7).level, 10);
  });

  test('a leave removes the player with its health, resist, songs and hush', async () => {
    const { client } = await inArena([{ playerId: 5, name: 'Bo' }]);
    feed(client,
      { type: 'teamHealth', full: 1, rows: [{ id: 5, pct: 50 }] },
      { type: 'resists', full: 1, rows: [{ id: 5, resist: 3, target: 4 }] },
      { type: 'bardSong', bardId: 5, kind: 0, songId: 530, stacks: 1, radius: 100 },
      { type: 'bardSong', bardId: 2, kind: 2, songId: 539, durationMs: 900, targets: [{ id: 5 }] },
    );
    assert.deepEqual([client.teamHealth.size, client.resists.size, client.songs.size, client.hushedUntil.size], [1, 1, 1, 1]);
    const raised = recordEvents(client);
    feed(client, { type: 'playerLeave', id: 5, playerId: 5 });
    assert.deepEqual([client.players.size, client.teamHealth.size, client.resists.size, client.songs.size, client.hushedUntil.size], [0, 0, 0, 0, 0]);
    assert.deepEqual(raised.map(([name, player]) => [name, player.name]), [['playerLeft', 'Bo']]);
  });

  test('outside an arena joins and leaves keep the lobby', async () => {
    const { client } = await signedInClient();
    feed(client, { type: 'playerJoin', id: 0, playerId: 300, name: 'Dee' }, { type: 'playerJoin', playerId: 301, name: 'Eve' }, { type: 'playerLeave', playerId: 300 });
    assert.deepEqual([...client.lobby], [[301, 'Eve']]);
  });
});

describe('arena-only messages', () => {
  test('are ignored outside an arena', async () => {
    const { client } = await signedInClient();
    const raised = recordEvents(client);
    feed(client,
      { type: 'matchStats', state: 1, players: [{ id: 4, team: 1 }] },
      { type: 'wallCount', walls: 3 },
      { type: 'teamHealth', full: 1, rows: [{ id: 2, pct: 9 }] },
      { type: 'orbState', flags: 1, event: 1 },
      { type: 'spellObjects', objects: [{ id: 3, kind: 1 }] },
      { type: 'bardSong', bardId: 2, songId: 5 },
    );
    assert.deepEqual([client.match, client.walls, client.teamHealth.size, client.orbs, client.spellObjects.size, client.songs.size], [null, null, 0, null, 0, 0]);
    assert.deepEqual(raised, []);
  });

  test('the dispatcher knows 96 server messages', () => {
    assert.equal(Object.keys(dispatchHandlers).length, 96);
  });
});

describe('own character and rules', () => {
  test('vitals flags and song rates', async () => {
    const { client } = await signedInClient();
    feed(client, { type: 'vitals', hp: 30, maxHp: 40, flags: 1 | 16 | 128, songRates: { mana: -2, fatigue: 3 } });
    const v = client.vitals;
    assert.deepEqual([v.hp, v.dead, v.inCombat, v.running, v.god, v.songRates], [30, true, false, true, true, { mana: -2, fatigue: 3 }]);
    feed(client, { type: 'vitals', hp: 31 });
    assert.equal(client.vitals.songRates, null);
    feed(client, { type: 'progress', level: 7, spellLevel: 0 });
    assert.equal(client.progress.spellLevel, 7, 'spell level 0 means the level');
  });

  test('arena rules: defaults, pool edge, look pitch and physics factors kept only when they differ', () => {
    const cases = [
      [{}, { ghostSpeed: 0, poolEdge: 28, lookPitchDeg: 30, boltLead: false, physics: null }],
      [{ ghostSpeed: 80, poolEdge1: 11, lookPitchDeg: 45, flags: 32 | 64 }, { ghostSpeed: 80, poolEdge: 10, lookPitchDeg: 45, boltLead: true, physics: null }],
      [{ gravityPm: 1000, jumpPm: 1000, projectileGravityPm: 1000, speedPm: 1000 }, { physics: null }],
      [{ gravityPm: 500, jumpPm: 1200, projectileGravityPm: 1000, speedPm: 0 }, { physics: { gravity: 0.5, jump: 1.2, projectileGravity: 1, speed: 1 } }],
      [{ gravityPm: 0, jumpPm: 900, speedPm: 1500 }, { physics: { gravity: 1, jump: 1, projectileGravity: 1, speed: 1.5 } }],
    ];
    return Promise.all(cases.map(async ([message, expected]) => {
      const { client } = await signedInClient();
      assert.deepEqual([client.rules.ghostSpeed, client.rules.shrineRange, client.rules.boltLead, client.rules.boltPierce, client.rules.aimAssist], [72, 56, true, true, false]);
      feed(client, { type: 'arenaRules', ...message });
      for (const [key, value] of Object.entries(expected)) assert.deepEqual(client.rules[key], value, `${key} of ${JSON.stringify(message)}`);
    }));
  });

  test('a wild hotbar is dealt, rerolled and taken away', async () => {
    const { client } = await signedInClient();
    const seen = [];
    client.events.wildHotbar = (why) => seen.push(why);
    feed(client,
      { type: 'wildHotbar', flags: 0 },
      { type: 'wildHotbar', flags: 1 | 4, slots: [{ spell: 12, level: 2 }] },
      { type: 'wildHotbar', flags: 1 | 2, slots: [{ spell: 13, level: 1 }] },
      { type: 'wildHotbar', flags: 0 },
    );
    assert.deepEqual(seen, ['dealt', 'rerolled', 'off']);
  });
});

describe('combat events', () => {
  test('records by type, with the derived fields', async () => {
    const { client } = await inArena([{ playerId: 5, name: 'Bo' }]);
    const raised = recordEvents(client);
    feed(client,
      { type: 'kill', victimId: 5, killerId: 1, credit: { id: 8 } },
      { type: 'kill', victimId: 5, killerId: 1 },
      { type: 'castTargeted', id: 2, targetId: 0x1ff, resisted: 3 },
      { type: 'castBolt', id: 2, pitch: 250 },
      { type: 'castProjectile', id: 2, angle: 200, unknown0: Uint8Array.of(1, 2), unknown1: Uint8Array.of(0, 9, 1) },
      { type: 'playerDeath', victimId: 5, killerId: 1 },
      { type: 'playerResurrect', targetId: 5, flag: 255, sourceId: 3 },
    );
    const combat = raised.filter(([name]) => name === 'combat').map(([, record]) => record);
    assert.deepEqual(combat.map((r) => r.type), ['kill', 'kill', 'targeted', 'bolt', 'projectile', 'death', 'raised']);
    assert.deepEqual([combat[0].creditedId, combat[1].creditedId], [8, 1]);
    assert.deepEqual([combat[2].targetId, combat[2].resisted], [255, true]);
    assert.equal(combat[3].pitch, -6);
    assert.deepEqual([combat[4].group, combat[4].speed, combat[4].crouching, combat[4].pitch], [258, 9, true, -56]);
    assert.equal(client.players.get(5).dead, true, 'a raise with flag 255 from another source leaves the player dead');
    feed(client, { type: 'playerResurrect', targetId: 5, flag: 255, sourceId: 254 });
    assert.equal(client.players.get(5).dead, false);
  });

  test('quest and feat experience carries the reward name of the last 30 s', async () => {
    const { client, clock } = await signedInClient();
    const gains = [];
    client.events.combat = (record) => gains.push(record.reward);
    feed(client, { type: 'questDone', label: 'Slay three' }, { type: 'featEarned', name: 'First blood' });
    feed(client, { type: 'expGain', amount: 50, kind: 11 }, { type: 'expGain', amount: 50, kind: 12 }, { type: 'expGain', amount: 5, kind: 0 });
    await clock.advance(30001);
    feed(client, { type: 'expGain', amount: 50, kind: 11 });
    assert.deepEqual(gains, ['Slay three', 'First blood', undefined, undefined]);
  });

  test('a bard song keeps its start while it continues and ends with the stop flag', async () => {
    const { client, clock } = await inArena();
    feed(client, { type: 'bardSong', bardId: 4, kind: 0, songId: 530, stacks: 1 });
    const started = client.songs.get(4).startedAt;
    await clock.advance(500);
    feed(client, { type: 'bardSong', bardId: 4, kind: 0, songId: 530, stacks: 2 }, { type: 'bardSong', bardId: 4, kind: 0, songId: 531, flags: 16 });
    assert.deepEqual([client.songs.get(4).startedAt, client.songs.get(4).stacks, client.songs2.get(4).startedAt], [started, 2, clock.now()]);
    feed(client, { type: 'bardSong', bardId: 4, kind: 0, songId: 530, flags: 2 }, { type: 'bardSong', bardId: 4, kind: 5, flags: 1, stacks: 3, durationMs: 700 });
    assert.equal(client.songs.has(4), false);
    assert.deepEqual(client.echo, { on: true, charges: 3, cap: 0, next: clock.now() + 700 });
  });
});

describe('arena objectives', () => {
  test('pools with id 255 are not listed; a biased pool reports its previous owner', async () => {
    const { client } = await signedInClient();
    const pools = Array.from({ length: 20 }, (_, i) => ({ id: i < 2 ? i + 1 : 255, team: 1, bias: 10 }));
    feed(client, { type: 'shrinePoolState', shrines: [{ id: 0, team: 1 }, { id: 1, team: 2 }, { id: 2, team: 3 }], pools });
    assert.deepEqual(client.pools.map((pool) => pool.id), [1, 2]);
    const records = [];
    client.events.combat = (record) => records.push(record);
    feed(client, { type: 'biasedPool', id: 2, team: 3, bias: 40 });
    assert.deepEqual([client.pools[1].team, records[0].type, records[0].previousTeam, records[0].previousBias], [3, 'pool', 1, 10]);
  });

  test('a spell object listing removes the objects it does not name', async () => {
    const { client } = await inArena();
    const raised = recordEvents(client);
    feed(client, { type: 'spellObjects', objects: [{ id: 1, kind: 1 }, { id: 2, kind: 1 }, { id: 3, kind: 2 }] });
    feed(client, { type: 'spellObjectsList', flags: 1 }, { type: 'spellObjects', objects: [{ id: 2, kind: 1 }, { id: 3, state: 4, kind: 2 }] }, { type: 'spellObjectsList', flags: 2 });
    assert.deepEqual([...client.spellObjects.keys()], [2]);
    const removed = raised.at(-1)[1];
    assert.deepEqual(removed.map((o) => [o.id, o.state]), [[1, 5]]);
  });

  test('walls keep the times of earlier events', async () => {
    const { client, clock } = await inArena();
    feed(client, { type: 'wallCount', walls: 1, flags: 1 });
    const castAt = clock.now();
    await clock.advance(100);
    feed(client, { type: 'wallCount', walls: 2, flags: 2, replaced: 1 });
    assert.deepEqual([client.walls.castAt, client.walls.replacedAt, client.walls.replaced, client.walls.fellAt], [castAt, clock.now(), 1, 0]);
  });
});

describe('the match', () => {
  test('a delta before any full table is ignored; after one it replaces players by id', async () => {
    const { client } = await inArena();
    feed(client, { type: 'matchStatsDelta', state: 1, players: [{ id: 4, kills: 9 }] });
    assert.equal(client.match, null);
    feed(client, { type: 'matchStats', state: 1, match: 3, players: [{ id: 4, team: 1 }, { id: 5, team: 2 }] });
    feed(client, { type: 'matchStatsDelta', state: 1, players: [{ id: 5, team: 2, kills: 2 }] });
    assert.deepEqual(client.match.players.map((p) => [p.id, p.kills]), [[4, 0], [5, 2]]);
  });

  test('two ends of the same match raise matchEnd once', async () => {
    const { client } = await inArena();
    const raised = recordEvents(client);
    feed(client, { type: 'matchEnd', match: 3 });
    assert.equal(raised.length, 0, 'an end without a table is ignored');
    feed(client, { type: 'matchStats', state: 1, match: 3, players: [{ id: 4 }] }, { type: 'matchEnd', match: 3, winner: 1 }, { type: 'matchEnd', match: 3, winner: 1 });
    assert.deepEqual(raised.filter(([name]) => name === 'matchEnd').length, 1);
    assert.equal(client.matchResult.table.match, 3);
  });

  test('match phases: start times by phase', async () => {
    const { client, clock } = await inArena();
    const phases = [];
    client.onMatchPhase((phase) => phases.push(phase && phase.startsAt - clock.now()));
    feed(client, { type: 'matchPhase', phase: 2, leftMs: 5000, match: 8 });
    await clock.advance(6000);
    feed(client, { type: 'matchPhase', phase: 3, match: 8 }, { type: 'matchPhase', phase: 3, match: 9 }, { type: 'matchPhase', phase: 4 }, { type: 'matchPhase', phase: 0 });
    assert.deepEqual(phases, [5000, -1000, 0, 0, null]);
  });
});

describe('chat and tavern', () => {
  test('a line from an ignored name is neither shown nor kept', async () => {
    const store = new Map([['cv.ignore', '["grief"]']]);
    const { client } = await signedInClient({ storage: { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => store.set(k, v) } });
    feed(client, { type: 'online', players: [{ playerId: 77, name: 'Grief' }, { playerId: 78, name: 'Kind', class: 3, level: 4 }] });
    const shown = [];
    client.events.chat = (line) => shown.push(line.text);
    feed(client, { type: 'chat', from: 77, text: 'spam' }, { type: 'chat', from: 78, text: 'hello' }, { type: 'chat', from: 0, text: '[System] Welcome' });
    assert.deepEqual(shown, ['hello', 'Welcome']);
    assert.deepEqual(client.tavernChat.map((line) => [line.name, line.text, line.class, line.level]), [['Kind', 'hello', 3, 4], ['System', 'Welcome', 0, 0]]);
  });

  test('names of senders', async () => {
    const { client } = await inArena([{ playerId: 5, name: 'Bo' }]);
    const names = [];
    client.events.chat = (line) => names.push(line.name);
    feed(client, { type: 'chat', from: 0, text: 'x' }, { type: 'chat', from: 1, text: 'x' }, { type: 'chat', from: 5, text: 'x' }, { type: 'chat', from: 9, text: 'x' });
    assert.deepEqual(names, ['System', 'you', 'Bo', '#9']);
  });

  test('arena chat before a screen listens waits in a buffer of 20 lines', async () => {
    const { client } = await inArena();
    for (let i = 0; i < 25; i += 1) feed(client, { type: 'chat', from: 0, text: `n${i}` });
    const early = client.takeEarlyChat();
    assert.deepEqual([early.length, early[0].text], [20, 'n5']);
    assert.equal(client.takeEarlyChat().length, 0);
  });

  test('tavern lines: admin lines become system lines, times are seconds', async () => {
    const { client } = await signedInClient();
    feed(client, { type: 'tavernLine', at: 100, flags: 1, name: 'Mod', text: 'Be kind' }, { type: 'tavernLine', at: 101, flags: 2 | 4, name: 'Dev', text: 'hi', rank: 3 });
    assert.deepEqual(client.tavernChat.map((l) => [l.name, l.text, l.at, Boolean(l.developer), Boolean(l.communityManager)]), [
      ['System', '[Admin] Be kind', 100000, false, false],
      ['Dev', 'hi', 101000, true, true],
    ]);
  });

  test('incoming private lines also reach onDirectMessage; outgoing ones do not', async () => {
    const { client } = await signedInClient();
    const direct = [];
    client.onDirectMessage = (line) => direct.push([line.name, line.text]);
    feed(client, { type: 'directMessage', flags: 0, name: 'Bo', text: 'psst' }, { type: 'directMessage', flags: 1, name: 'Bo', text: 'back' }, { type: 'guildChat', flags: 0, name: 'Cy', text: 'guild' });
    assert.deepEqual(direct, [['Bo', 'psst']]);
    assert.deepEqual(client.tavernChat.map((l) => [l.channel, l.direction]), [['private', 'in'], ['private', 'out'], ['guild', 'in']]);
  });
});

describe('account and session messages', () => {
  test('quest notices wait for their first listener, at most 4', async () => {
    const { client } = await signedInClient();
    for (let i = 0; i < 6; i += 1) feed(client, { type: 'questNotice', count: i, text: `q${i}` });
    const heard = [];
    client.onQuestNotice((notice) => heard.push(notice.text));
    feed(client, { type: 'questNotice', text: 'live' });
    assert.deepEqual(heard, ['q2', 'q3', 'q4', 'q5', 'live']);
  });

  test('JSON states: unreadable JSON is null, settings only when pushed, voice by flag', async () => {
    const { client } = await signedInClient();
    feed(client, { type: 'accountState', flags: 1, json: '{"username":"Ayla2","level":3}' });
    assert.deepEqual([client.username, client.account.level], ['Ayla2', 3]);
    feed(client, { type: 'banners', json: '<b>not json' });
    assert.equal(client.banners, null);
    feed(client, { type: 'prefsState', flags: 0, json: '{"keys":{"cv.chat":"a"}}' });
    assert.equal(client.prefs, null);
    feed(client, { type: 'prefsState', flags: 1 | 2, json: '' });
    assert.deepEqual(client.prefs, { state: { keys: {}, chars: [] }, none: true });
    feed(client, { type: 'voiceState', flags: 4, json: '{"on":true}' });
    assert.equal(client.voiceOn, true);
  });

  test('resume tokens are kept with their lifetime, replaced, and dropped when empty', async () => {
    const { client, clock } = await signedInClient();
    feed(client, { type: 'resumeToken', flags: 1, ttl: 30, token: 'a' });
    assert.deepEqual(client.resumeTok, { token: 'a', ttlMs: 30000, at: clock.now(), lostAt: 0 });
    feed(client, { type: 'resumeToken', flags: 0, ttl: 30, token: 'refusal' });
    assert.equal(client.resumeTok.token, 'a', 'a refusal is an answer, not a grant');
    feed(client, { type: 'resumeToken', flags: 1, ttl: 0, token: '' });
    assert.equal(client.resumeTok, null);
  });

  test('resumed with result 1 takes the arena identity and waits for a new full table', async () => {
    const { client } = await inArena();
    feed(client, { type: 'matchStats', state: 1, players: [{ id: 1 }] });
    feed(client, { type: 'resumed', result: 1, arenaId: 6, arenaPlayerId: 4, playerId: 77 });
    assert.deepEqual([client.arenaId, client.arenaPlayerId, client.playerId, client.match], [6, 4, 77, null]);
    feed(client, { type: 'matchStatsDelta', players: [{ id: 4 }] });
    assert.equal(client.match, null);
  });
});
