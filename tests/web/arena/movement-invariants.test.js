import assert from 'node:assert/strict';
import { test } from 'node:test';
import { movementModifiers, walkerStep } from '../../../web/arena/index.js';
import { makeRandom } from '../wire/prng.js';
import { DT, course, walkerAt } from './movement-course.js';

const SIZE = 10;
const RUNS = 24;
const FRAMES = 600;

/** A random arena: a solid border, cells of random floors, ceilings, water and solid blocks, and thin walls inside. */
function randomArena(random) {
  const legend = {};
  const lines = [];
  for (let y = 0; y < SIZE; y++) {
    let line = '';
    for (let x = 0; x < SIZE; x++) {
      if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1 || random.next() < 0.12) {
        line += '#';
        continue;
      }
      const mark = String.fromCharCode(0x100 + y * SIZE + x);
      const floorH = random.pick([0, 0, 0, 4, 5, 16, 32, 33, 48]);
      legend[mark] = {
        wallTex: 1, floorTex: 1, ceilTex: 1, roofH: 32767, floorH,
        ceilH: floorH + random.pick([40, 64, 100, 200, 32767 - floorH]),
        water: random.next() < 0.15 ? random.pick([20, 30, 60]) : 0,
      };
      line += mark;
    }
    lines.push(line);
  }
  const thins = [];
  for (let i = 0; i < 6; i++) {
    const x1 = random.int(64, (SIZE - 1) * 64);
    const y1 = random.int(64, (SIZE - 1) * 64);
    const angle = random.next() * Math.PI * 2;
    const length = random.int(20, 200);
    thins.push({ kind: random.pick([2, 2, 1]), x1, y1, x2: Math.round(x1 + Math.cos(angle) * length), y2: Math.round(y1 + Math.sin(angle) * length), z: -64, height: 512 });
  }
  return { ...course(lines, legend, { thins }), lines };
}

/** An open place to start from: the middle of a cell whose floor holds a body. */
function startPlace(setup, random) {
  for (let tries = 0; tries < 200; tries++) {
    const cx = random.int(1, SIZE - 2);
    const cy = random.int(1, SIZE - 2);
    if (setup.lines[cy][cx] === '#') continue;
    const cell = setup.grid.cell(cx, cy);
    if (cell.ceilH - cell.floorH < 64) continue;
    const x = cx * 64 + 32;
    const y = cy * 64 + 32;
    if (setup.doors.blocksAt(x, y, cell.floorH + 1, 30)) continue;
    return walkerAt(x, y, cell.floorH + 20, { grounded: false, peak: cell.floorH + 20 });
  }
  return null;
}

test('bodies driven at random never end inside a solid cell or across a thin wall', () => {
  const seeds = Array.from({ length: RUNS }, (_, i) => 0x5eed + i * 7919);
  let travelled = 0;
  for (const seed of seeds) {
    const random = makeRandom(seed);
    const setup = randomArena(random);
    let walker = startPlace(setup, random);
    if (!walker) continue;
    const ghost = random.next() < 0.2;
    const mods = ghost ? movementModifiers({ dead: true, ghostSpeed: random.pick([0, 72, 400, 65535]) }) : movementModifiers({ strength: random.int(0, 200) });
    let yaw = random.next() * Math.PI * 2;
    let keys = {};
    for (let frame = 0; frame < FRAMES; frame++) {
      if (frame % 20 === 0) {
        keys = { forward: random.next() < 0.7, back: random.next() < 0.15, left: random.next() < 0.2, right: random.next() < 0.2,
          fast: random.next() < 0.5, jump: random.next() < 0.1, down: random.next() < 0.1 };
      }
      yaw += (random.next() - 0.5) * 0.3;
      const before = walker.body;
      const dt = random.next() < 0.05 ? 0.1 : DT;
      walker = walkerStep(setup.arena, walker, keys, yaw, dt, { mods, agility: random.int(0, 200) }).walker;
      const { body } = walker;
      travelled += Math.hypot(body.x - before.x, body.y - before.y);
      const where = `seed ${seed}, frame ${frame}, from (${before.x}, ${before.y}, ${before.z}) to (${body.x}, ${body.y}, ${body.z})`;
      assert.ok([body.x, body.y, body.z, body.vz, walker.gait.forward].every(Number.isFinite), `finite body: ${where}`);
      const cx = Math.floor(body.x / 64);
      const cy = Math.floor(body.y / 64);
      assert.ok(!setup.grid.isVoid(cx, cy) && !setup.grid.isSolid(cx, cy), `inside a solid cell: ${where}`);
      const crossed = setup.doors.blocksSegment(before.x, before.y, body.x, body.y, Math.max(before.z, body.z) + 1);
      assert.ok(!crossed, `across a thin wall: ${where}`);
    }
  }
  assert.ok(travelled > RUNS * 100, `the bodies moved (${travelled} units in all)`);
});
