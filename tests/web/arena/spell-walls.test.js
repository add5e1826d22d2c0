import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  runePlacementCheck, runeShape, sealWall, trimWall, walkerStep, wallHeight, wallPlacement,
} from '../../../web/arena/index.js';
import { RUNE, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { DT, cellMiddle, near, open, room, seeded, spellArena, spellsOf } from './spell-kit.js';

const EAST = 3072;
const NORTH = 0;
const spells = spellsOf([
  [1, 'Stone Wall', WALL, { cast_distance: 40, thick: 8, length: 96, wallheight: 20, max_wallheight: 100 }],
  [2, 'Low Hedge', WALL, { cast_distance: 40, thick: 0, length: 64, wallheight: 200, max_wallheight: 200, hug_floor: 1 }],
  [3, 'Endless Wall', WALL, { cast_distance: 1e9, thick: 1e9, length: 1e9, wallheight: 50, max_wallheight: 50 }],
  [4, 'Web', WALL, { cast_distance: 40, length: 128, wallheight: 100, max_wallheight: 100, collision_velocity: 30, transparent: 1 }],
  [5, 'Sigil', RUNE, { cast_distance: 40, elevation: 8, width: 24, tall: 16 }],
]);
const spell = (id) => spells.get(id);
const wallOf = (extra) => ({ id: 1, x: 300, y: 200, z: 0, direction: NORTH, length: 120, thick: 8, startHeight: 100, maxHeight: 100, bornAt: 0, cv: 0, seeThrough: false, ...extra });
const walkerAt = (x, y, z = 0) => ({ body: { x, y, z, vz: 0, grounded: true, peak: z, air: false, ladder: null }, gait: { forward: 0 }, crouching: false });

/** Walks a body forward along a yaw for some frames. */
function walk(arena, walker, yaw, frames) {
  let current = walker;
  for (let i = 0; i < frames; i++) current = walkerStep(arena, current, { forward: true }, yaw, DT).walker;
  return current.body;
}

describe('wall placement', () => {
  test('a wall stands ahead at the cast distance plus half its thickness, with heights from the room over it', () => {
    const world = room(10, 10);
    const placed = wallPlacement(world.arena, { x: 200, y: 300, feet: 0, direction: EAST }, spell(1));
    assert.ok('shape' in placed, JSON.stringify(placed));
    const { shape } = placed;
    near(shape.x, 244, 1e-9, 'x');
    near(shape.y, 300, 1e-9, 'y');
    assert.deepEqual([shape.z, shape.direction, shape.length, shape.thick, shape.startHeight, shape.maxHeight, shape.cv], [0, EAST, 96, 8, 20, 100, 0]);
    assert.equal(shape.cut, null);
  });

  test('a wall cast under a ceiling lower than its base is refused with "room"', () => {
    const world = spellArena(['#####', '#.LL#', '#####'], { L: open(0, 40), '.': open(0, 256) });
    assert.deepEqual(wallPlacement(world.arena, { x: 96, y: 96, feet: 60, direction: EAST }, spell(1)), { block: 'room' });
    const low = wallPlacement(world.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(1));
    assert.equal(low.shape?.maxHeight, 40, 'the room over its base caps it');
  });

  const blocks = [
    { label: 'a solid cell on the way', lines: ['######', '#.#..#', '######'], legend: {}, x: 96, expected: 'solid', far: true },
    { label: 'a rise of more than 16', lines: ['#####', '#.S.#', '#####'], legend: { S: open(200) }, x: 96, expected: 'step' },
    { label: 'a rise of 16', lines: ['#####', '#.S.#', '#####'], legend: { S: open(16) }, x: 96, expected: null },
    { label: 'a door leaf', lines: ['#####', '#...#', '#####'], thins: [{ kind: 1, x1: 124, y1: 64, x2: 124, y2: 128 }], x: 96, expected: 'door' },
    { label: 'another thin wall', lines: ['#####', '#...#', '#####'], thins: [{ kind: 2, x1: 124, y1: 64, x2: 124, y2: 128, thickness: 4 }], x: 96, expected: 'thin' },
  ];
  for (const { label, lines, legend = {}, thins = [], x, expected, far = false } of blocks) {
    test(`the path to the wall: ${label}`, () => {
      const world = spellArena(lines, { '.': open(0, 256), ...legend }, { thins });
      const rec = { ...spell(1).rec, thick: 0, cast_distance: far ? 100 : 40 };
      const placed = wallPlacement(world.arena, { x, y: 96, feet: 0, direction: EAST }, { ...spell(1), rec });
      if (expected === null) assert.ok('shape' in placed);
      else if ('block' in placed) assert.equal(placed.block, expected);
      else assert.fail(`${label} let the wall stand at ${placed.shape.x}`);
    });
  }

  test('a blocked path still places a wall whose top the caster sees', () => {
    const sheet = { ...spell(1), rec: { ...spell(1).rec, thick: 0 } };
    const fence = (thin) => spellArena(['######', '#....#', '######'], {}, { thins: [{ kind: 2, x1: 124, y1: 64, x2: 124, y2: 128, ...thin }] });
    const place = (world) => wallPlacement(world.arena, { x: 96, y: 96, feet: 0, direction: EAST }, sheet);
    assert.ok('shape' in place(fence({ height: 20, thickness: 4 })), 'seen over a low fence');
    assert.equal(place(fence({ thickness: 4 })).block, 'thin', 'a fence with thickness hides it');
    assert.ok('shape' in place(fence({ thickness: 0 })), 'seen through a fence without thickness');
  });

  test('a wall that hugs the floor takes the floor ahead within 32', () => {
    const near = spellArena(['#####', '#.AA#', '#####'], { A: open(10) });
    assert.equal(wallPlacement(near.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(2)).shape?.z, 10);
    const high = spellArena(['#####', '#.AA#', '#####'], { A: open(40) });
    assert.equal(wallPlacement(high.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(2)).shape?.z, 0);
  });

  test('a wall with huge numbers stops at the grid edge', () => {
    const world = spellArena(['......', '......', '......', '......', '......', '......']);
    const placed = wallPlacement(world.arena, { x: 100, y: 100, feet: 0, direction: EAST }, spell(3));
    assert.ok('shape' in placed, JSON.stringify(placed));
    const { shape } = placed;
    assert.ok(shape.x <= 6 * 64 && shape.x >= 0, `x ${shape.x}`);
    assert.ok(shape.length <= 6 * 64 && shape.thick <= 6 * 64, `length ${shape.length}, thick ${shape.thick}`);
    assert.ok(Object.values(shape).every((value) => typeof value !== 'number' || Number.isFinite(value)));
  });
});

describe('runes', () => {
  test('a rune lies at the cast distance with its box', () => {
    const shape = runeShape(spell(5), { x: 100, y: 100, feet: 10, direction: EAST });
    near(shape.x, 140, 1e-9, 'x');
    near(shape.y, 100, 1e-9, 'y');
    assert.deepEqual([shape.z, shape.half, shape.tall], [14, 12, 16]);
  });

  const checks = [
    { label: 'open floor', lines: ['#####', '#...#', '#####'], expected: null },
    { label: 'a wall ahead', lines: ['####', '#.##', '####'], expected: 'solid' },
    { label: 'a high step', lines: ['#####', '#.S.#', '#####'], legend: { S: open(30) }, expected: 'step' },
    { label: 'a low ceiling', lines: ['#####', '#.L.#', '#####'], legend: { L: open(0, 8) }, expected: 'solid' },
    { label: 'a door', lines: ['#####', '#...#', '#####'], thins: [{ kind: 1, x1: 120, y1: 64, x2: 120, y2: 128 }], expected: 'door' },
    { label: 'a thin wall', lines: ['#####', '#...#', '#####'], thins: [{ kind: 2, x1: 120, y1: 64, x2: 120, y2: 128 }], expected: 'thin' },
  ];
  for (const { label, lines, legend = {}, thins = [], expected } of checks) {
    test(`the rune check: ${label}`, () => {
      const world = spellArena(lines, legend, { thins });
      assert.equal(runePlacementCheck(world.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(5)), expected);
    });
  }

  test('the rune check meets a solid spell wall but not one bodies may cross', () => {
    const world = room(6, 4);
    world.walls.add(wallOf({ x: 116, y: 96, direction: EAST, length: 64 }));
    assert.equal(runePlacementCheck(world.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(5)), 'wall');
    world.walls.clear();
    world.walls.add(wallOf({ x: 116, y: 96, direction: EAST, length: 64, cv: 30 }));
    assert.equal(runePlacementCheck(world.arena, { x: 96, y: 96, feet: 0, direction: EAST }, spell(5)), null);
  });
});

describe('the spell-wall set', () => {
  test('a wall grows from its start height by its full height a second', () => {
    const wall = wallOf({ startHeight: 10, maxHeight: 100, bornAt: 1000 });
    assert.deepEqual([500, 1000, 1500, 1900, 5000].map((t) => wallHeight(wall, t)), [10, 10, 60, 100, 100]);
  });

  test('a solid wall stops a walking body; a body may still walk out of one', () => {
    const world = room(10, 8);
    world.walls.add(wallOf());
    const stopped = walk(world.arena, walkerAt(300, 100), Math.PI / 2, 120);
    assert.ok(stopped.y < 200 - 4 - 28 + 1, `reached ${stopped.y}`);
    assert.ok(stopped.y > 150, 'walked up to it');
    const inside = walk(world.arena, walkerAt(300, 190), -Math.PI / 2, 30);
    assert.ok(inside.y < 190, 'left it');
  });

  test('a body over a wall\'s top walks past it; a young wall is low', () => {
    const world = spellArena(['#######', '#.....#', '#.....#', '#.....#', '#.....#', '#######'], { '.': open(0, 256) });
    world.walls.add(wallOf({ startHeight: 0, maxHeight: 100, bornAt: 0 }));
    world.clock.now = 2000;
    assert.equal(world.walls.blocks(300, 160, 300, 170, 0, 54), true);
    assert.equal(world.walls.blocks(300, 160, 300, 170, 120, 54), false, 'above its top');
    world.clock.now = 0;
    assert.equal(world.walls.blocks(300, 160, 300, 170, 20, 54), false, 'born a moment ago, not yet risen');
  });

  test('a wall that bodies may cross caps their speed and costs them time', () => {
    const world = room(10, 8);
    world.walls.add(wallOf({ cv: 30 }));
    assert.equal(world.walls.crossCap(300, 160, 300, 200, 0), 30);
    assert.equal(world.walls.crossCap(100, 100, 100, 120, 0), Infinity);
    near(world.walls.slowCost(300, 100, 300, 300, 0), (8 + 56) / 30, 1e-9, 'seconds inside');
    const start = walkerAt(300, 120);
    const slowed = walk(world.arena, start, Math.PI / 2, 120);
    const free = walk(room(10, 8).arena, start, Math.PI / 2, 120);
    assert.ok(slowed.y > 200, 'crossed it');
    assert.ok(slowed.y < free.y - 20, `slowed: ${slowed.y} against ${free.y}`);
  });

  test('outOf pushes a body out along the nearest face; slideNormal names that face', () => {
    const world = room(10, 8);
    world.walls.add(wallOf());
    const out = world.walls.outOf(300, 190, 0, 28, 54);
    assert.deepEqual([out.nx, out.ny].map((v) => Math.round(v)), [0, -1]);
    near(out.overlap, 28 - 6, 1e-9, 'overlap');
    const normal = world.walls.slideNormal(365, 200, 0, 20);
    assert.deepEqual([normal.nx, normal.ny].map((v) => Math.round(v)), [1, 0]);
    assert.equal(world.walls.slideNormal(300, 100, 0, 20), null);
    assert.equal(world.walls.outOf(300, 190, 200, 28, 54), null, 'above it');
    assert.deepEqual(world.walls.touching(300, 210, 0, 24).map((wall) => wall.id), [1]);
  });

  test('a full set takes no more walls, and deleting frees the place', () => {
    const world = room(4, 4);
    for (let id = 1; id <= 1024; id++) assert.equal(world.walls.add(wallOf({ id })), true);
    assert.equal(world.walls.add(wallOf({ id: 5000 })), false);
    assert.equal(world.walls.add(wallOf({ id: 7, x: 100 })), true, 'a wall again replaces its old self');
    world.walls.delete(3);
    assert.equal(world.walls.add(wallOf({ id: 5000 })), true);
    assert.equal(world.walls.size, 1024);
  });
});

describe('trims and seals', () => {
  test('a wall cast through a thin wall (not a door) is cut back so that it ends at the thin wall', () => {
    for (let seed = 1; seed <= 10; seed++) {
      seeded(seed, (random) => {
        const fence = 300 + random.int(10, 50);
        const world = room(10, 8, {}, { thins: [{ kind: 2, x1: fence, y1: 100, x2: fence, y2: 300, thickness: 4 }] });
        const wall = wallOf({ x: 300, length: 120 });
        const cut = trimWall(world.arena, wall);
        assert.ok(cut.cut, 'a cut record');
        const end = cut.x + cut.length / 2;
        assert.ok(end <= fence && end >= fence - 3, `ends at ${end} for a fence at ${fence}`);
        near(cut.x - cut.length / 2, 240, 1e-9, 'the other end stays');
        near(cut.cut.u0, 0, 1e-9, 'u0');
        near(cut.cut.u1, (end - 240) / 120, 1e-9, 'u1');
      });
    }
    const doors = room(10, 8, {}, { thins: [{ kind: 1, x1: 330, y1: 100, x2: 330, y2: 300, thickness: 4 }] });
    assert.equal(trimWall(doors.arena, wallOf()).cut, undefined, 'a door does not cut it');
  });

  test('a wall whose end is 30 units from a solid wall gets a seal that stops a walking body between them', () => {
    // The solid cell starts at x 320.
    const lines = ['#######', '#.....#', '#.....#', '#....##', '#.....#', '#.....#', '#######'];
    for (const gap of [30, 44]) {
      const wall = wallOf({ x: 320 - gap - 60, y: 224, length: 120 });
      const start = walkerAt(320 - 8, 120);
      const bare = spellArena(lines, { '.': open(0, 256) });
      bare.walls.add(wall);
      const passed = walk(bare.arena, start, Math.PI / 2, 180);
      const sealed = spellArena(lines, { '.': open(0, 256) });
      const seals = sealWall(sealed.arena, wall);
      assert.equal(seals.length, 1, `gap ${gap}: only the end near the solid wall`);
      const [seal] = seals;
      near(seal.x1, 320 - gap - 2, 1e-9, 'from 2 inside the end');
      assert.ok(seal.x2 >= 320 && seal.x2 <= 326, `gap ${gap}: to the solid wall and 4 on (${seal.x2})`);
      sealed.walls.add({ ...wall, seals });
      const stopped = walk(sealed.arena, start, Math.PI / 2, 180);
      assert.ok(stopped.y < 224 - 20, `gap ${gap}: stopped at ${stopped.y}`);
      if (gap === 44) assert.ok(passed.y > 260, `without its seal a body slips through the gap of 44 (${passed.y})`);
    }
  });

  test('a seal reaches a thin wall beside the end; walls bodies may cross get none', () => {
    const world = room(10, 8, {}, { thins: [{ kind: 2, x1: 320, y1: 150, x2: 320, y2: 300 }] });
    const [seal] = sealWall(world.arena, wallOf({ x: 230, y: 224 }));
    near(seal.x2, 320, 0.1, 'ends at the thin wall');
    assert.deepEqual(sealWall(world.arena, wallOf({ x: 230, y: 224, cv: 20 })), []);
  });
});
