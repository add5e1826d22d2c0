// Cost of spells in the arena: missile parts stepped per second, line-of-sight samples per
// call, the wall faces of 50 walls, and one frame of SpellFx.update with 8 players and 50,
// 400 and 2048 flights.
// Run: node benchmarks/web/spells-arena.bench.js
import {
  DoorSet, GridMap, MiscDat, SpellFx, SpellObjectSet, SpellWallSet, launchFlights, lineOfSight, makeArena, resetSightStats, seededRandom,
  sightStats, stepFlight,
} from '../../web/arena/index.js';
import { SpellLists } from '../../web/spells/index.js';
import { encodeGridMap } from '../../tests/fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../tests/fixtures/gamefiles/misc.js';
import { PROJECTILE, SpellFileBuilder, WALL } from '../../tests/fixtures/spells/spell-file-builder.js';

const DT = 1 / 60;
const SIZE = 40;
const random = seededRandom(0x5eed);
const open = (floorH, ceilH) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH, roofH: 32767 });

// A 40 × 40 arena: a solid border, pillars, raised and low cells, and thin walls.
const legend = { '.': open(0, 256), r: open(24, 256), l: open(0, 60) };
const lines = Array.from({ length: SIZE }, (_, y) => Array.from({ length: SIZE }, (_, x) => {
  if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1) return '#';
  if (x % 7 === 3 && y % 7 === 3) return '#';
  const roll = random();
  return roll < 0.08 ? 'r' : roll < 0.14 ? 'l' : '.';
}).join(''));
const grid = new GridMap(encodeGridMap(lines, legend));
const thins = Array.from({ length: 24 }, (_, i) => ({ slot: i, enabled: 1, kind: 2, height: 200, thickness: 4,
  x1: 200 + (i % 6) * 400, y1: 200 + Math.floor(i / 6) * 500, x2: 260 + (i % 6) * 400, y2: 320 + Math.floor(i / 6) * 500 }));
const misc = new MiscDat(encodeMisc({ thins }));
grid.setMisc(misc);
const doors = new DoorSet();
doors.load(misc.thins, grid.width, grid.height);
const clock = { now: 0 };
const walls = new SpellWallSet({ now: () => clock.now });
const arena = makeArena({ grid, doors, spellWalls: walls });

const builder = new SpellFileBuilder(4, 1);
builder.record(1, 'Spark', PROJECTILE, { velocity: 460, width: 8, tall: 8, duration_timer: 60000, death_imagenum: 31 });
builder.record(2, 'Stone Wall', WALL, { thick: 8, length: 128, texturenum: 905 });
const spells = new SpellLists(builder.build());
const spark = spells.get(1);

/** @param {number[]} values milliseconds */
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
  return `p50 ${at(0.5).toFixed(3)}  p95 ${at(0.95).toFixed(3)}  max ${sorted.at(-1).toFixed(3)} ms`;
}

const somewhere = () => ({ x: 100 + random() * (SIZE * 64 - 200), y: 100 + random() * (SIZE * 64 - 200) });

// Missile parts: flights in every direction stepped until they stop, relaunched.
{
  const bodies = Array.from({ length: 8 }, (_, i) => ({ id: i + 1, ...somewhere(), z: 0, half: 11, height: 54, dead: false }));
  let parts = 0;
  const began = process.hrtime.bigint();
  for (let cast = 0; cast < 4000; cast++) {
    const [flight] = launchFlights(spark, { ...somewhere(), z: 0, eye: 40, direction: Math.floor(random() * 4096), pitch: (random() - 0.5) * 10 });
    for (let frame = 0; frame < 600; frame++) {
      const before = Math.hypot(flight.vx, flight.vy, flight.vz) * DT;
      parts += Math.max(1, Math.ceil(before / 2));
      if (stepFlight(arena, flight, DT, bodies, true)) break;
    }
  }
  const seconds = Number(process.hrtime.bigint() - began) / 1e9;
  console.log(`missile parts per second          ${(parts / seconds / 1e6).toFixed(2)} million (${parts} parts in ${seconds.toFixed(2)} s)`);
}

// Line of sight between random points at body heights.
{
  resetSightStats();
  const began = process.hrtime.bigint();
  let seen = 0;
  const calls = 20000;
  for (let i = 0; i < calls; i++) {
    const a = somewhere();
    const b = somewhere();
    if (lineOfSight(arena, { ...a, z: 40 }, { ...b, z: 30 + random() * 40 }, true, 'solid')) seen += 1;
  }
  const ms = Number(process.hrtime.bigint() - began) / 1e6;
  const { samples } = sightStats();
  console.log(`line of sight                     ${(samples / calls).toFixed(1)} samples per call, ${((ms * 1000) / calls).toFixed(2)} µs per call, ${seen} of ${calls} in sight`);
}

// The faces of 50 walls.
{
  const objects = new SpellObjectSet({ arena, spells });
  const rows = Array.from({ length: 50 }, (_, i) => ({
    id: i + 1, kind: 1, state: 0, spellId: 2, ownerId: 1, team: i % 4, ...somewhere(), z: 0, direction: Math.floor(random() * 4096),
    height: 120, startHeight: 10, ageMs: 0, lifeMs: 60000, otherId: 0,
  }));
  const applied = process.hrtime.bigint();
  objects.apply(rows.map((row) => ({ ...row, x: Math.round(row.x), y: Math.round(row.y) })), 1000, 0);
  const applyMs = Number(process.hrtime.bigint() - applied) / 1e6;
  const times = [];
  let faces = 0;
  for (let i = 0; i < 5000; i++) {
    const began = process.hrtime.bigint();
    faces = objects.faces(1000 + i * 16).length;
    times.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  console.log(`faces of 50 walls (${faces} faces)       ${summary(times.slice(500))}; apply with trims and seals ${applyMs.toFixed(2)} ms`);
}

// SpellFx.update with 8 players and M flights.
for (const m of [50, 400, 2048]) {
  const self = { id: 1, x: 1280, y: 1280, z: 0, height: 54 };
  const fx = new SpellFx({ arena, spells, self: () => self, seed: 7 });
  const players = Array.from({ length: 8 }, (_, i) => ({ id: i + 1, ...somewhere(), z: 0, half: 11, height: 54, dead: false }));
  let group = 0;
  const cast = (now) => {
    const caster = players[group % 8];
    fx.projectile({ id: caster.id, spellId: 1, x: caster.x, y: caster.y, z: 0, direction: Math.floor(random() * 4096), pitch: 0, group: group++ & 0xffff, speed: 460 }, now);
  };
  let now = 0;
  for (let i = 0; i < m; i++) cast(now);
  const times = [];
  for (let frame = 0; frame < 900; frame++) {
    now += DT * 1000;
    for (const player of players) {
      player.x = Math.min(SIZE * 64 - 100, Math.max(100, player.x + (random() - 0.5) * 6));
      player.y = Math.min(SIZE * 64 - 100, Math.max(100, player.y + (random() - 0.5) * 6));
    }
    while (fx.flights.size < m) cast(now);
    const began = process.hrtime.bigint();
    fx.update(DT, now, players);
    times.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  console.log(`SpellFx.update, 8 players, M = ${String(m).padEnd(4)}  ${summary(times.slice(60))}`);
}
