// Cost of the arena's movement: walker steps per case, the move sender at several frame
// rates, Trigger.dat parsing and loading, and the remote smoothing of 64 players.
// Run: node benchmarks/web/movement.bench.js
import {
  ArenaMechanics, DoorSet, GridMap, MiscDat, MoveSender, OwnMovement, makeArena, movementModifiers, parseTriggerDat, walkerStep,
} from '../../web/arena/index.js';
import { RemoteMotion } from '../../web/world/index.js';
import { encodeGridMap } from '../../tests/fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../tests/fixtures/gamefiles/misc.js';
import { encodeTriggers } from '../../tests/fixtures/gamefiles/trigger.js';

const DT = 1 / 60;
const cell = (floorH = 0, water = 0) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH: 256, roofH: 32767, water });

function arenaOf(lines, legend, thins = []) {
  const grid = new GridMap(encodeGridMap(lines, legend));
  const misc = new MiscDat(encodeMisc({ thins: thins.map((thin, slot) => ({ slot, enabled: 1, height: 128, ...thin })) }));
  grid.setMisc(misc);
  const doors = new DoorSet();
  doors.load(misc.thins, grid.width, grid.height);
  return { grid, misc, doors, arena: makeArena({ grid, doors }) };
}

const size = 32;
const rows = Array.from({ length: size }, (_, y) => Array.from({ length: size }, (_, x) => {
  if (x === 0 || y === 0 || x === size - 1 || y === size - 1) return '#';
  return y > 20 && x < 12 ? 'w' : '.';
}).join(''));
const thins = Array.from({ length: 12 }, (_, i) => ({ kind: 2, x1: 300 + i * 100, y1: 200, x2: 200 + i * 100, y2: 300 }));
const world = arenaOf(rows, { '.': cell(), w: cell(0, 30) }, thins);

/** @param {number[]} values microseconds */
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
  return `p50 ${at(0.5).toFixed(2).padStart(8)}  p95 ${at(0.95).toFixed(2).padStart(8)}  max ${sorted.at(-1).toFixed(2).padStart(8)} µs`;
}

function stepCase(label, start, yaw, options, frames = 4000) {
  const times = [];
  let walker = start;
  for (let i = 0; i < frames; i++) {
    const began = process.hrtime.bigint();
    const answer = walkerStep(world.arena, walker, { forward: true }, yaw, DT, options);
    times.push(Number(process.hrtime.bigint() - began) / 1000);
    walker = answer.walker;
    if (i % 200 === 199) walker = start;
  }
  console.log(`walker step, ${label.padEnd(28)} ${summary(times.slice(200))}`);
}

const body = (x, y, z = 0) => ({ body: { x, y, z, vz: 0, grounded: true, peak: z, air: false, ladder: null }, gait: { forward: 110 }, crouching: false });
stepCase('open floor', body(900, 900), 0.3, {});
stepCase('diagonal slide', body(240, 220), Math.PI / 4 + 0.3, {});
stepCase('water', body(300, 1600, -30), 0, {});
const ghost = movementModifiers({ dead: true, ghostSpeed: 65535 });
stepCase('a ghost at the cap', { ...body(1000, 1000), gait: { forward: 65535 } }, 0.7, { mods: ghost }, 1000);

// A dry room: landings from falls force their reports, which would hide the spacing.
const dry = arenaOf(rows.map((line) => line.replaceAll('w', '.')), { '.': cell() });
for (const hz of [60, 144, 240]) {
  let lastSend = -Infinity;
  let smallestSend = Infinity;
  const link = { open: () => true, buffered: () => 0, send: () => {
    smallestSend = Math.min(smallestSend, now - lastSend);
    lastSend = now;
  } };
  let now = 0;
  const sender = new MoveSender(link);
  const movement = new OwnMovement({ arena: dry.arena, sender, spawn: { x: 900, y: 900, z: 0 }, yaw: 0 });
  let lastReport = -Infinity;
  let smallestReport = Infinity;
  let reports = 0;
  const seconds = 20;
  const dt = 1 / hz;
  for (let frame = 0; frame < seconds * hz; frame++) {
    now = frame * dt * 1000;
    sender.flush(now);
    movement.yaw = Math.sin(now / 700) * 3;
    const keys = { forward: frame % (hz * 4) < hz * 3, left: frame % (hz * 2) < hz / 2, run: true };
    movement.update(dt, now, keys);
    if (movement.lastSent?.at === now) {
      smallestReport = Math.min(smallestReport, now - lastReport);
      lastReport = now;
      reports += 1;
    }
  }
  console.log(`MoveSender at ${String(hz).padStart(3)} Hz: ${(sender.sent / seconds).toFixed(1)} sends/s, ${(sender.coalesced / seconds).toFixed(1)} coalesced/s, ${(reports / seconds).toFixed(1)} reports/s, smallest gap ${smallestSend.toFixed(1)} ms between sends, ${smallestReport.toFixed(1)} ms between reports`);
}

{
  const triggers = Array.from({ length: 255 }, (_, i) => ({
    n: i + 1,
    label: `control ${i + 1}`,
    keys: i % 2 === 0
      ? [['type', 'elevator'], ['x1', 1 + (i % 20)], ['y1', 1 + (i % 25)], ['x2', 2 + (i % 20)], ['y2', 2 + (i % 25)], ['on_height', 64], ['speed', 40], ['next_trigger', ((i + 1) % 255) + 1]]
      : [['type', 'door'], ['slide_axis', 2], ['slide_amount', 64], ['max_rate', 32], ['on_sound', 3]],
  }));
  const text = encodeTriggers(triggers);
  const walls = Array.from({ length: 250 }, (_, slot) => ({ kind: slot % 2 ? 1 : 3, x1: 64 + (slot % 28) * 64, y1: 64 + Math.floor(slot / 28) * 64, x2: 64 + (slot % 28) * 64, y2: 120 + Math.floor(slot / 28) * 64, trigger: slot + 1 }));
  const loaded = arenaOf(rows, { '.': cell(), w: cell(0, 30) }, walls);
  const rounds = 200;
  let began = process.hrtime.bigint();
  for (let i = 0; i < rounds; i++) parseTriggerDat(text);
  const parseMs = Number(process.hrtime.bigint() - began) / 1e6 / rounds;
  began = process.hrtime.bigint();
  let mechanics;
  for (let i = 0; i < rounds; i++) {
    mechanics = new ArenaMechanics();
    mechanics.load(text, loaded.grid, loaded.misc.enabledThins, loaded.doors);
  }
  const loadMs = Number(process.hrtime.bigint() - began) / 1e6 / rounds;
  console.log(`Trigger.dat of 255 triggers (${text.length} bytes): parse ${parseMs.toFixed(3)} ms, parse and load ${loadMs.toFixed(3)} ms (${mechanics.triggerIds.length} triggers)`);
}

{
  const motion = new RemoteMotion();
  motion.configure(true);
  const ahead = 10000;
  let server = 0;
  const times = [];
  for (let frame = 0; frame < 6000; frame++) {
    const t = frame * (1000 / 60) + ahead;
    while (server + ahead + 20 < t) {
      server += 50;
      for (let id = 1; id <= 64; id++) motion.push(id, id * 10 + server / 20, id * 7, 0, 0x8000 | (server & 0x1fff), server + ahead + ((id * server) % 37), 256);
    }
    const began = process.hrtime.bigint();
    motion.frame(t);
    for (let id = 1; id <= 64; id++) motion.sample(id, t, null);
    times.push(Number(process.hrtime.bigint() - began) / 1000);
  }
  console.log(`RemoteMotion frame + 64 samples:    ${summary(times.slice(600))} (${JSON.stringify(motion.stats().frames)})`);
}
