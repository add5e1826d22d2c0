// Cost of the arena screen's pure work per frame: the own movement and its reports, the
// smoothing of N remote players, SpellFx with M flights, the event marks and the billboards
// (players, marks, pool labels); then one event-mark mask built at radius 64, 256 and 1024,
// the player billboards of 64 players alone, and the orbs with the players' roles (the goblin,
// the bounty, the carriers) and their title facts (titles rows, kept tavern lines, the match
// table's bots) among 64 players.
// Run: node benchmarks/web/arena-screen.bench.js
import {
  BillboardPool, DEFAULT_VIEW_COLOURS, DoorSet, GridMap, MarkBoards, MarkMasks, MiscDat, MoveSender, OwnMovement, PlayerBoards,
  PoolLabels, RemoteWalk, SpellFx, buildMask, frameSeconds, makeArena, orbBoards, orbHome, poolSites, seededRandom, shrineMiddles,
} from '../../web/arena/index.js';
import { PlateTitles } from '../../web/arena-screen/plate-titles.js';
import { PlayerRoles } from '../../web/arena-screen/player-roles.js';
import { RemoteMotion } from '../../web/world/index.js';
import { SpellLists } from '../../web/spells/index.js';
import { encodeGridMap } from '../../tests/fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../tests/fixtures/gamefiles/misc.js';
import { PROJECTILE, SpellFileBuilder } from '../../tests/fixtures/spells/spell-file-builder.js';

const SIZE = 40;
const FRAME_MS = 1000 / 60;
const random = seededRandom(0xa7e4a);
const open = (floorH, ceilH, mark = 0) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH, roofH: 32767, mark });

// A 40 × 40 arena: a border, pillars, raised and low cells, two pools, thin walls and doors.
const legend = { '.': open(0, 256), r: open(24, 256), l: open(0, 60), p: open(0, 256, 121), q: open(0, 256, 122) };
const lines = Array.from({ length: SIZE }, (_, y) => Array.from({ length: SIZE }, (_, x) => {
  if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1) return '#';
  if (x % 7 === 3 && y % 7 === 3) return '#';
  if (x >= 5 && x <= 7 && y >= 30 && y <= 32) return 'p';
  if (x >= 30 && x <= 32 && y >= 5 && y <= 7) return 'q';
  const roll = random();
  return roll < 0.08 ? 'r' : roll < 0.14 ? 'l' : '.';
}).join(''));
const grid = new GridMap(encodeGridMap(lines, legend));
const thins = Array.from({ length: 24 }, (_, i) => ({ slot: i, enabled: 1, kind: i % 3 === 0 ? 1 : 2, height: 200, thickness: 4,
  x1: 200 + (i % 6) * 400, y1: 200 + Math.floor(i / 6) * 500, x2: 260 + (i % 6) * 400, y2: 320 + Math.floor(i / 6) * 500 }));
const misc = new MiscDat(encodeMisc({ thins }));
grid.setMisc(misc);
const doors = new DoorSet();
doors.load(misc.thins, grid.width, grid.height);
const arena = makeArena({ grid, doors });
const sites = poolSites(grid, { pools: [{ index: 1 }, { index: 2 }] });
const poolStates = new Map([[1, { team: 1, bias: 40 }], [2, { team: 0, bias: 0 }]]);

const builder = new SpellFileBuilder(4, 1);
builder.record(1, 'Spark', PROJECTILE, { velocity: 460, width: 8, tall: 8, duration_timer: 60000, death_imagenum: 31 });
const spells = new SpellLists(builder.build());

const somewhere = () => ({ x: 100 + random() * (SIZE * 64 - 200), y: 100 + random() * (SIZE * 64 - 200) });

/** @param {number[]} values milliseconds */
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
  const over = (ms) => values.filter((value) => value > ms).length;
  const share = (ms) => `${((over(ms) / values.length) * 100).toFixed(2)}%`;
  return `p50 ${at(0.5).toFixed(3)}  p95 ${at(0.95).toFixed(3)}  p99 ${at(0.99).toFixed(3)}  max ${sorted.at(-1).toFixed(3)} ms;`
    + `  over 50 ms: ${over(50)}, over 14.2 ms: ${share(14.2)}, over 18.2 ms: ${share(18.2)}`;
}

const viewer = { characterClass: 3, team: 1, freeForAll: false, teamMarks: true, allyBars: true, guildDisplay: 'tag', alive: true, translucency: true };
const markArt = { ready: () => false, want() {}, hasPart: () => false, ringImage: 31 };

/** One match of 30 s at 60 Hz with N remote players and M flights. */
function frames(n, m) {
  const link = { open: () => true, buffered: () => 0, send() {} };
  const sender = new MoveSender(link);
  const movement = new OwnMovement({ arena, sender, spawn: { x: 900, y: 900, z: 0 }, yaw: 0 });
  const motion = new RemoteMotion();
  motion.configure(true);
  const walk = new RemoteWalk();
  const boards = new PlayerBoards(walk);
  const masks = new MarkMasks({ arena });
  const markBoards = new MarkBoards(markArt);
  const labels = new PoolLabels();
  const pool = new BillboardPool();
  const self = { id: 1, x: 900, y: 900, z: 0, height: 54 };
  const fx = new SpellFx({ arena, spells, self: () => self, seed: 11 });
  const players = Array.from({ length: n }, (_, i) => ({
    id: i + 2, name: `Player${i + 2}`, team: 1 + (i % 3), characterClass: i % 4, dead: false, status: 0, direction: 0, speed: 60,
    diedAt: null, health: 80, ...somewhere(), z: 0, heading: random() * 2 * Math.PI,
  }));
  const bodies = [{ id: 1, x: 900, y: 900, z: 0, half: 22, height: 64, dead: false },
    ...players.map((player) => ({ id: player.id, x: player.x, y: player.y, z: 0, half: 22, height: 64, dead: false }))];
  /** @type {import('../../web/arena/event-marks.js').EventMark[]} */
  let marks = [];
  let group = 0;
  const cast = (now) => {
    const from = bodies[group % bodies.length];
    fx.projectile({ id: from.id, spellId: 1, x: from.x, y: from.y, z: 0, direction: Math.floor(random() * 4096), pitch: 0, group: group++ & 0xffff, speed: 460 }, now);
  };
  const out = [];
  const times = [];
  const ahead = 10000;
  let server = 0;
  let last = -Infinity;
  for (let frame = 0; frame < 1800; frame++) {
    const now = ahead + frame * FRAME_MS;
    // What the session does between frames: move reports every 50 ms, new marks every 3 s.
    while (server + ahead + 20 < now) {
      server += 50;
      for (const player of players) {
        player.heading += (random() - 0.5) * 0.4;
        player.x = Math.min(SIZE * 64 - 100, Math.max(100, player.x + Math.cos(player.heading) * 6));
        player.y = Math.min(SIZE * 64 - 100, Math.max(100, player.y + Math.sin(player.heading) * 6));
        motion.push(player.id, player.x, player.y, 0, 0x8000 | (server & 0x1fff), now, 256);
        walk.note(player.id, now);
      }
    }
    if (frame % 180 === 0) marks = Array.from({ length: 8 }, () => ({ kind: 1, ...somewhere(), z: 0, radius: 128, endsAt: now + 2500, targetId: 0 }));
    while (fx.flights.size < m) cast(now);

    const began = process.hrtime.bigint();
    const dt = frameSeconds(last, now);
    last = now;
    sender.flush(now);
    movement.yaw = Math.sin(now / 700) * 3;
    movement.update(dt, now, { forward: frame % 240 < 180, left: frame % 120 < 30, run: true });
    self.x = movement.body.x;
    self.y = movement.body.y;
    bodies[0].x = self.x;
    bodies[0].y = self.y;
    motion.frame(now);
    for (let i = 0; i < players.length; i++) {
      const shown = players[i];
      const place = motion.sample(shown.id, now, null);
      if (place) {
        shown.x = place.x;
        shown.y = place.y;
      }
      bodies[i + 1].x = shown.x;
      bodies[i + 1].y = shown.y;
    }
    fx.update(dt, now, bodies);
    doors.update(now);
    pool.reset();
    out.length = 0;
    boards.build(out, pool, players, viewer, DEFAULT_VIEW_COLOURS, now);
    markBoards.build(out, pool, masks.frame(now, marks), now);
    labels.build(out, pool, sites, poolStates, { x: self.x, y: self.y, standingId: -1, overridden: false }, DEFAULT_VIEW_COLOURS);
    times.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  return times.slice(120);
}

for (const n of [0, 16, 64]) {
  for (const m of [0, 50, 400]) {
    console.log(`frame, N = ${String(n).padEnd(2)} players, M = ${String(m).padEnd(3)} flights  ${summary(frames(n, m))}`);
  }
}

for (const radius of [64, 256, 1024]) {
  const times = [];
  const mask = new Uint8Array(24 * 24);
  for (let i = 0; i < 60; i++) {
    const place = somewhere();
    const began = process.hrtime.bigint();
    buildMask(arena, { kind: 1, x: place.x, y: place.y, z: 0, radius, endsAt: 0 }, mask);
    times.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  const sorted = times.slice(5).sort((a, b) => a - b);
  console.log(`mask rebuild, radius ${String(radius).padEnd(4)}  p50 ${sorted[Math.floor(sorted.length / 2)].toFixed(3)}  max ${sorted.at(-1).toFixed(3)} ms`);
}

{
  const walk = new RemoteWalk();
  const boards = new PlayerBoards(walk);
  const pool = new BillboardPool();
  const players = Array.from({ length: 64 }, (_, i) => ({ id: i + 2, name: `Player${i + 2}`, team: 1 + (i % 3), characterClass: i % 4, dead: i % 9 === 0,
    diedAt: i % 9 === 0 ? 0 : null, status: i % 5 === 0 ? 16 : 0, direction: i * 64, speed: 60, health: 50, ...somewhere(), z: 0 }));
  for (const player of players) walk.note(player.id, 0);
  const out = [];
  const steady = [];
  const changing = [];
  for (let frame = 0; frame < 6000; frame++) {
    const now = frame * FRAME_MS;
    if (frame % 2 === 1) for (const player of players) player.health = (player.health + 1) % 100;
    pool.reset();
    out.length = 0;
    const began = process.hrtime.bigint();
    boards.build(out, pool, players, viewer, DEFAULT_VIEW_COLOURS, now);
    (frame % 2 === 1 ? changing : steady).push(Number(process.hrtime.bigint() - began) / 1000);
  }
  const p = (values, share) => values.slice(300).sort((a, b) => a - b)[Math.ceil(share * (values.length - 300)) - 1].toFixed(1);
  console.log(`billboards, 64 players: p50 ${p(steady, 0.5)}  p95 ${p(steady, 0.95)} µs with the plates unchanged; p50 ${p(changing, 0.5)}  p95 ${p(changing, 0.95)} µs with every health bar changing`);
}

{
  const roles = new PlayerRoles();
  const titles = new PlateTitles();
  const pool = new BillboardPool();
  const middles = shrineMiddles(grid);
  const players = Array.from({ length: 64 }, (_, i) => ({ id: i + 2, ...somewhere(), z: 0, goblin: null, bounty: false, orbTeam: 0, lowerName: `mage${i}` }));
  const session = {
    titles: new Map(players.filter((_, i) => i % 2 === 0).map((player, i) => [player.lowerName, { rank: i % 9, honour: i % 3, title: `Title ${i}` }])),
    tavernChat: Array.from({ length: 500 }, (_, i) => ({ name: `Mage${i % 64}`, developer: i % 50 === 0, communityManager: i % 70 === 0 })),
    match: { players: players.map((player, i) => ({ id: player.id, flags: i % 8 === 0 ? 1 : 0 })) },
  };
  const shown = new Map(players.map((player) => [player.id, player]));
  const shrines = [{ id: 0, team: 1, bias: 100 }, { id: 1, team: 2, bias: 40 }, { id: 255, team: 3, bias: 0 }];
  const events = { goblin: { id: 40, hp: 300, maxHp: 1000 }, bountyId: 12 };
  const orbs = [{ team: 1, state: 0, carrier: 0, x: 0, y: 0, z: 0 }, { team: 2, state: 1, carrier: 9, x: 0, y: 0, z: 0 }, { team: 3, state: 2, carrier: 0, x: 900, y: 900, z: 0 }];
  const places = { carrierAt: (id) => shown.get(id) ?? null, homeAt: (team) => orbHome(shrines, middles, team) };
  const out = [];
  const times = [];
  for (let frame = 0; frame < 6000; frame++) {
    const now = frame * FRAME_MS;
    pool.reset();
    out.length = 0;
    const began = process.hrtime.bigint();
    roles.take(events, orbs);
    titles.take(session);
    for (const player of players) {
      roles.apply(player);
      titles.apply(player, player.lowerName, false);
    }
    orbBoards(out, pool, orbs, places, 1, now);
    times.push(Number(process.hrtime.bigint() - began) / 1000);
  }
  const p = (share) => times.slice(300).sort((a, b) => a - b)[Math.ceil(share * (times.length - 300)) - 1].toFixed(1);
  console.log(`orbs, roles and title facts, 3 orbs and 64 players: p50 ${p(0.5)}  p95 ${p(0.95)} µs`);
}
