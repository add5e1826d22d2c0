// The world's dispatch on its own: (mirror, message, time) gives the mirror after and the
// callbacks to raise, with no socket and no client.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshSessionState, newRemotePlayer, spellCostFactor, track } from '../../../web/world/index.js';
import { featTiming } from '../../../web/hud/feat-queue.js';

const NOW = 50_000;

/**
 * A mirror inside arena 3 as player 1, with the given remote players.
 * @param {{ id: number, name: string }[]} [players]
 */
function inArena(players = []) {
  const mirror = freshSessionState();
  mirror.arenaId = 3;
  mirror.arenaPlayerId = 1;
  for (const { id, name } of players) mirror.players.set(id, { ...newRemotePlayer(id), name });
  return mirror;
}

/** A mirror outside any arena. */
const inTavern = () => freshSessionState();

/** The callbacks as names, with the first argument reduced to what `pick` takes of it. */
const named = (raised, pick = (value) => value) => raised.map(([name, value]) => [name, pick(value)]);

/**
 * Each row: the mirror before, the messages in order (each at NOW), what the mirror shows
 * after and the callbacks raised by all of them together.
 */
const cases = [
  {
    name: 'a moveState for the own arena id changes nothing and raises nothing',
    mirror: () => inArena([{ id: 5, name: 'Bo' }]),
    messages: [{ type: 'moveState', id: 1, x: 99, y: 99, status: 112 }],
    after: (m) => [m.players.get(5).placed, m.motion.tracks.size],
    expect: [false, 0],
    raised: [],
  },
  {
    name: 'a moveState of another player moves it, marks it dead at status 112 and keeps the stamped sample',
    mirror: () => {
      const mirror = inArena([{ id: 5, name: 'Bo' }]);
      mirror.motion.configure(true);
      return mirror;
    },
    messages: [{ type: 'moveState', id: 5, x: 640, y: -64, z: -3, direction: 1024, status: 112, speed: 4, unknown: 0x8007 }],
    after: (m) => {
      const bo = m.players.get(5);
      return [bo.x, bo.y, bo.dead, bo.deadSince, bo.seenAt, m.motion.tracks.get(5).snaps, m.motion.tracks.get(5).snapDistance];
    },
    expect: [640, -64, true, NOW, NOW, [{ t: 7, x: 640, y: -64, z: -3 }], 256],
    raised: [['playerMoved', 'Bo']],
    pick: (player) => player.name,
  },
  {
    name: 'a listing before the own arena id is known adds no players',
    mirror: () => {
      const mirror = inTavern();
      mirror.arenaId = 3;
      return mirror;
    },
    messages: [{ type: 'playerEnterLarge', players: [{ playerId: 5, worldId: 3, name: 'Bo' }] }],
    after: (m) => m.players.size,
    expect: 0,
    raised: [],
  },
  {
    name: 'a listing in the arena joins the others once and gives the own team and skin',
    mirror: () => inArena(),
    messages: [
      { type: 'playerEnterLarge', players: [{ playerId: 1, worldId: 3, team: 2, skin: 4 }, { playerId: 7, worldId: 3, name: 'Cy' }] },
      { type: 'playerJoin', playerId: 7, worldId: 3, name: 'Cy', level: 9 },
    ],
    after: (m) => [m.arenaTeam, m.arenaSkin, [...m.players.keys()], m.players.get(7).level],
    expect: [2, 4, [7], 9],
    raised: [['playerJoined', 'Cy']],
    pick: (player) => player.name,
  },
  {
    name: 'a leave in the arena forgets the player with its health and songs',
    mirror: () => {
      const mirror = inArena([{ id: 5, name: 'Bo' }]);
      mirror.teamHealth.set(5, 50);
      mirror.songs.set(5, {});
      return mirror;
    },
    messages: [{ type: 'playerLeave', playerId: 5 }],
    after: (m) => [m.players.size, m.teamHealth.size, m.songs.size],
    expect: [0, 0, 0],
    raised: [['playerLeft', 'Bo']],
    pick: (player) => player.name,
  },
  {
    name: 'outside an arena joins and leaves keep the lobby',
    mirror: inTavern,
    messages: [{ type: 'playerJoin', playerId: 300, name: 'Dee' }, { type: 'playerJoin', playerId: 301, name: 'Eve' }, { type: 'playerLeave', playerId: 300 }],
    after: (m) => [...m.lobby],
    expect: [[301, 'Eve']],
    raised: [],
  },
  {
    name: 'arena-only messages do nothing outside an arena',
    mirror: inTavern,
    messages: [{ type: 'matchStats', state: 1, players: [] }, { type: 'wallCount', walls: 3 }, { type: 'orbState', flags: 1, event: 1, orbs: [] }],
    after: (m) => [m.match, m.walls, m.orbs],
    expect: [null, null, null],
    raised: [],
  },
  {
    name: 'a matchStatsDelta before any matchStats is ignored',
    mirror: () => inArena(),
    messages: [{ type: 'matchStatsDelta', players: [{ id: 4 }] }],
    after: (m) => m.match,
    expect: null,
    raised: [],
  },
  {
    name: 'two matchEnd of one match raise matchEnd once; the delta replaces rows by id',
    mirror: () => inArena(),
    messages: [
      { type: 'matchStats', state: 1, players: [{ id: 4, kills: 0 }, { id: 5, kills: 0 }] },
      { type: 'matchStatsDelta', players: [{ id: 5, kills: 2 }, { id: 6, kills: 1 }] },
      { type: 'matchEnd', match: 12 },
      { type: 'matchEnd', match: 12 },
    ],
    after: (m) => [m.match.players.map((p) => [p.id, p.kills]), m.matchResult.match, m.lastEndedMatch, m.matchPhase],
    expect: [[[4, 0], [5, 2], [6, 1]], 12, 12, null],
    raised: [['match', 2], ['match', 3], ['matchEnd', 12]],
    pick: (value) => value.players?.length ?? value.match,
  },
  {
    name: 'a match phase counting down starts when its time is up; listeners hear it',
    mirror: () => inArena(),
    messages: [{ type: 'matchPhase', phase: 1, leftMs: 3000, guardMs: 500, match: 2 }],
    after: (m) => [m.matchPhase.startsAt, m.matchPhase.guardUntil],
    expect: [NOW + 3000, NOW + 500],
    raised: [['MatchPhase', 1]],
    pick: (phase) => phase.phase,
  },
  {
    name: 'a chat line goes to the chat callback when a screen listens, and into the tavern chat outside an arena',
    mirror: () => {
      const mirror = inTavern();
      mirror.listening.chat = true;
      mirror.lobby.set(8, 'Mo');
      return mirror;
    },
    messages: [{ type: 'chat', from: 8, chatType: 0, target: 0, text: 'hi' }],
    after: (m) => m.tavernChat.map((line) => [line.name, line.text, line.at]),
    expect: [['Mo', 'hi', NOW]],
    raised: [['chat', 'hi'], ['TavernLine', 'hi']],
    pick: (line) => line.text,
  },
  {
    name: 'in an arena a chat line nobody listens to waits in the early buffer',
    mirror: () => inArena([{ id: 5, name: 'Bo' }]),
    messages: [{ type: 'chat', from: 5, chatType: 0, target: 0, text: 'wait for me' }],
    after: (m) => m.earlyChat.map((line) => line.text),
    expect: ['wait for me'],
    raised: [],
  },
  {
    name: 'a chat line from an ignored name is neither shown nor kept',
    mirror: () => {
      const mirror = inTavern();
      mirror.listening.chat = true;
      mirror.lobby.set(8, 'Mo');
      mirror.ignoredNames.add('mo');
      return mirror;
    },
    messages: [{ type: 'chat', from: 8, chatType: 0, target: 0, text: 'spam' }],
    after: (m) => m.tavernChat.length,
    expect: 0,
    raised: [],
  },
  {
    name: 'a quest notice nobody listens to is kept for the first listener',
    mirror: inTavern,
    messages: [{ type: 'questNotice', text: 'first' }],
    after: (m) => m.questNotices.map((notice) => notice.text),
    expect: ['first'],
    raised: [],
  },
  {
    name: 'a quest notice with a listener is raised, not kept',
    mirror: () => {
      const mirror = inTavern();
      mirror.listening.questNotice = true;
      return mirror;
    },
    messages: [{ type: 'questNotice', text: 'second' }],
    after: (m) => m.questNotices.length,
    expect: 0,
    raised: [['QuestNotice', 'second']],
    pick: (notice) => notice.text,
  },
  {
    name: 'shrines and pools: pools with id 255 are not listed; a biased pool reports the team before',
    mirror: () => inArena(),
    messages: [
      { type: 'shrinePoolState', shrines: [{ id: 1, team: 1 }], pools: [{ id: 2, team: 3 }, { id: 255 }] },
      { type: 'biasedPool', id: 2, team: 1, bias: 4 },
    ],
    after: (m) => m.pools.map((pool) => [pool.id, pool.team, pool.bias]),
    expect: [[2, 1, 4]],
    raised: [['combat', { type: 'pool', previousTeam: 3 }]],
    pick: (record) => ({ type: record.type, previousTeam: record.previousTeam }),
  },
  {
    name: 'serverHello keeps the build and raises serverBuild; a resume token keeps its lifetime',
    mirror: inTavern,
    messages: [{ type: 'serverHello', build: 'abc-202612311200' }, { type: 'resumeToken', flags: 1, token: 'tok', ttl: 90 }],
    after: (m) => [m.serverBuild, m.resumeTok],
    expect: ['abc-202612311200', { token: 'tok', ttlMs: 90000, at: NOW, lostAt: 0 }],
    raised: [['serverBuild', 'abc-202612311200']],
  },
  {
    name: 'a refused resume forgets the arena only while a resume is under way',
    mirror: () => {
      const mirror = inArena([{ id: 5, name: 'Bo' }]);
      mirror.resuming = true;
      return mirror;
    },
    messages: [{ type: 'resumed', result: 0 }],
    after: (m) => [m.arenaId, m.arenaPlayerId, m.players.size],
    expect: [0, 0, 0],
    raised: [],
  },
  {
    name: 'an announcement and an incoming private line reach their single callbacks',
    mirror: inTavern,
    messages: [{ type: 'announcement', at: 12, text: 'restart soon' }, { type: 'directMessage', flags: 0, name: 'Mo', text: 'psst' }],
    after: (m) => m.tavernChat.map((line) => [line.channel, line.text]),
    expect: [['private', 'psst']],
    raised: [['announcement', 'restart soon'], ['TavernLine', 'psst'], ['directMessage', 'psst']],
    pick: (value) => value.text,
  },
  {
    name: 'vitals replace the own vitals with their flags',
    mirror: inTavern,
    messages: [{ type: 'vitals', hp: 30, maxHp: 40, flags: 1 | 16 }],
    after: (m) => [m.vitals.hp, m.vitals.dead, m.vitals.running, m.vitals.inCombat],
    expect: [30, true, true, false],
    raised: [['vitals', 30]],
    pick: (vitals) => vitals.hp,
  },
  {
    name: 'a message the mirror does not keep changes nothing',
    mirror: inTavern,
    messages: [{ type: 'loginConnected', flags: 1, username: 'Ayla' }],
    after: (m) => [m.username, m.isAdmin],
    expect: ['', false],
    raised: [],
  },
];

describe('world dispatch', () => {
  for (const { name, mirror: make, messages, after, expect, raised, pick } of cases) {
    test(name, () => {
      const mirror = make();
      const all = messages.flatMap((message) => track(mirror, message, NOW));
      assert.deepEqual(after(mirror), expect);
      assert.deepEqual(named(all, pick), raised);
    });
  }

  test('the feat timing the session keeps is the one the feat cards read', () => {
    const mirror = inTavern();
    assert.deepEqual(featTiming(mirror.featTiming, ''), { featMs: 4000, levelMs: 7000, stack: 3 }, 'before the stat rules');
    track(mirror, { type: 'statRules', flags: 0, featToastSec: 5, featLevelUpSec: 9, featMaxStacked: 2, spellCosts: [] }, NOW);
    assert.deepEqual(featTiming(mirror.featTiming, 'longer'), { featMs: 10000, levelMs: 18000, stack: 2 });
  });

  test("a spell's spell-point factor is the stat rules' overall factor times the spell's own", () => {
    const mirror = inTavern();
    assert.equal(spellCostFactor(mirror, 7), 1, 'before the stat rules');
    const rules = { type: 'statRules', flags: 0, featToastSec: 0, featLevelUpSec: 0, featMaxStacked: 0 };
    const cases = [
      { manaCostPct: 150, spellCosts: [{ spellId: 7, pct: 50 }], spell: 7, factor: 0.75 },
      { manaCostPct: 150, spellCosts: [{ spellId: 7, pct: 50 }], spell: 8, factor: 1.5 },
      { manaCostPct: 100, spellCosts: [{ spellId: 7, pct: 200 }], spell: 7, factor: 2 },
      { manaCostPct: 0, spellCosts: [{ spellId: 7, pct: 80 }], spell: 7, factor: 0.8 },
    ];
    for (const { manaCostPct, spellCosts, spell, factor } of cases) {
      track(mirror, { ...rules, manaCostPct, spellCosts }, NOW);
      assert.ok(Math.abs(spellCostFactor(mirror, spell) - factor) < 1e-9, `overall ${manaCostPct}, spell ${spell}`);
    }
  });

  test('time is the one given: the same message later gives later times', () => {
    const mirror = inArena([{ id: 5, name: 'Bo' }]);
    track(mirror, { type: 'effects', effects: [{ spellId: 3, remainingMs: 900 }] }, 1000);
    assert.deepEqual(mirror.effects, [{ spellId: 3, remainingMs: 900, at: 1000 }]);
    track(mirror, { type: 'effects', effects: [{ spellId: 3, remainingMs: 800 }] }, 2000);
    assert.deepEqual(mirror.effects, [{ spellId: 3, remainingMs: 800, at: 2000 }]);
  });
});
