import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { boxPick, conePick, lineOfSight, linePick, pointClass, screenPick } from '../../../web/arena/index.js';
import { bodyAt, cellMiddle, near, open, room, seeded, spellArena } from './spell-kit.js';

const EAST = 3072;

describe('point classes', () => {
  const world = spellArena(['#####', '#.cf ', '#####'], { c: open(0, 40), f: open(30, 200) });
  const cases = [
    [-10, 96, 10, 'outside'], [96, 96, 10, null], [32, 96, 10, 'wall'], [4 * 64 + 10, 96, 10, 'outside'],
    [cellMiddle(2), 96, 10, null], [cellMiddle(2), 96, 50, 'ceiling'], [cellMiddle(3), 96, 10, 'floor'], [cellMiddle(3), 96, 40, null],
  ];
  for (const [x, y, z, expected] of cases) {
    test(`(${x}, ${y}, ${z}) is ${expected ?? 'open'}`, () => assert.equal(pointClass(world.arena, x, y, z), expected));
  }
});

describe('line of sight', () => {
  // A solid row with a window (an open cell from 40 to 80 high) and a door.
  const world = spellArena([
    '#######',
    '#.....#',
    '##W####',
    '#.....#',
    '#######',
  ], { W: open(40, 80) }, { thins: [{ kind: 1, x1: 256, y1: 64, x2: 256, y2: 128, thickness: 6 }] });
  const a = { x: cellMiddle(2), y: cellMiddle(1), z: 60 };
  const b = { x: cellMiddle(2), y: cellMiddle(3), z: 60 };

  test('through a window in an otherwise solid wall it is true; below the window false', () => {
    assert.equal(lineOfSight(world.arena, a, b), true);
    assert.equal(lineOfSight(world.arena, { ...a, z: 20 }, { ...b, z: 20 }), false);
    assert.equal(lineOfSight(world.arena, { ...a, x: cellMiddle(4) }, { ...b, x: cellMiddle(4) }), false, 'through the solid row');
  });

  test('through a closed door leaf with thickness it is false; open it is true; doors not solid let sight by', () => {
    const left = { x: 200, y: 96, z: 40 };
    const right = { x: 320, y: 96, z: 40 };
    assert.equal(lineOfSight(world.arena, left, right, true), false);
    assert.equal(lineOfSight(world.arena, left, right, false), true);
    const door = world.doors.doors.get(0);
    door.openness = 1;
    assert.equal(lineOfSight(world.arena, left, right, true), true);
    door.openness = 0;
  });

  test('spell walls block it by the mode', () => {
    const walls = room(8, 4);
    const base = { z: 0, direction: EAST, length: 128, thick: 8, startHeight: 100, maxHeight: 100, bornAt: 0 };
    const from = { x: 100, y: 128, z: 40 };
    const to = { x: 400, y: 128, z: 40 };
    const cases = [
      [{ cv: 0, seeThrough: false }, { solid: false, opaque: false, all: false, none: true }],
      [{ cv: 0, seeThrough: true }, { solid: false, opaque: true, all: false, none: true }],
      [{ cv: 50, seeThrough: false }, { solid: true, opaque: true, all: false, none: true }],
    ];
    for (const [kind, expected] of cases) {
      walls.walls.clear();
      walls.walls.add({ id: 1, x: 250, y: 128, ...base, ...kind });
      for (const [mode, sight] of Object.entries(expected)) {
        assert.equal(lineOfSight(walls.arena, from, to, true, mode), sight, `${JSON.stringify(kind)} in mode ${mode}`);
      }
      assert.equal(lineOfSight(walls.arena, { ...from, z: 140 }, { ...to, z: 140 }, true, 'all'), true, 'over the wall');
    }
  });

  test('a segment with numbers that are not finite is never in sight', () => {
    assert.equal(lineOfSight(world.arena, { x: NaN, y: 96, z: 40 }, b), false);
  });
});

describe('picks', () => {
  const world = spellArena([
    '##########',
    '#........#',
    '#........#',
    '#........#',
    '#...#....#',
    '#........#',
    '##########',
  ], {}, { thins: [{ kind: 1, x1: 420, y1: 64, x2: 420, y2: 384, thickness: 4 }] });
  const from = { x: 100, y: cellMiddle(2), z: 54 };
  const aim = { from, direction: EAST, pitch: 0 };

  test('a line pick takes the nearest body on the aim, not one behind a wall or a door', () => {
    const bodies = [bodyAt(1, 350, cellMiddle(2)), bodyAt(2, 250, cellMiddle(2)), bodyAt(3, 300, cellMiddle(1))];
    const pick = linePick(world.arena, { ...aim, bodies, length: 1000 });
    assert.equal(pick?.id, 2);
    near(pick.distance, 250 - 11 - 100, 1e-6, 'distance');
    assert.equal(pick.direction, EAST);
    assert.equal(linePick(world.arena, { ...aim, bodies: [bodyAt(4, 500, cellMiddle(2))], length: 1000 }), null, 'behind the door');
    const behindWall = { from: { x: 100, y: cellMiddle(4), z: 54 }, direction: EAST, pitch: 0 };
    assert.equal(linePick(world.arena, { ...behindWall, bodies: [bodyAt(5, 350, cellMiddle(4))], length: 1000 }), null);
    assert.equal(linePick(world.arena, { ...aim, bodies: [bodyAt(6, 350, cellMiddle(2) + 20)], length: 1000 }), null, 'beside the line');
    assert.equal(linePick(world.arena, { ...aim, bodies: [bodyAt(6, 350, cellMiddle(2) + 20)], length: 1000, widen: 10 })?.id, 6);
  });

  test('a cone pick with two bodies at the same angle keeps the first listed', () => {
    for (let seed = 1; seed <= 20; seed++) {
      seeded(seed, (random) => {
        const offset = random.int(-20, 20);
        const first = bodyAt(random.int(10, 99), 300, cellMiddle(2) + offset);
        const second = bodyAt(first.id + 100, 300, cellMiddle(2) + offset);
        const pick = conePick(world.arena, { ...aim, bodies: [first, second], range: 1000 });
        assert.equal(pick?.id, first.id);
      });
    }
    const ahead = bodyAt(1, 300, cellMiddle(2) + 30);
    const better = bodyAt(2, 300, cellMiddle(2) + 10);
    assert.equal(conePick(world.arena, { ...aim, bodies: [ahead, better], range: 1000 })?.id, 2, 'the best cosine');
    assert.equal(conePick(world.arena, { ...aim, bodies: [bodyAt(3, 300, cellMiddle(2) + 60)], range: 1000 }), null, 'outside 10 degrees');
    assert.equal(conePick(world.arena, { ...aim, bodies: [better], range: 150 }), null, 'beyond the range');
    const pick = conePick(world.arena, { ...aim, bodies: [better], range: 1000 });
    near(pick.pitchDeg, (Math.atan2(27 - 54, Math.hypot(200, 10)) * 180) / Math.PI, 1e-9, 'pitch to the middle');
  });

  test('a screen pick takes the box nearest the crosshair, ties to the nearer, and skips what is outside the view', () => {
    const far = bodyAt(1, 400, cellMiddle(2) + 40);
    const close = bodyAt(2, 250, cellMiddle(2) - 40);
    const view = { ...aim, range: 1000, halfWidthDeg: 45, halfHeightDeg: 30 };
    assert.equal(screenPick(world.arena, { ...view, bodies: [far, close] })?.id, 1);
    const twin = bodyAt(3, 300, cellMiddle(2));
    const twinFar = bodyAt(4, 380, cellMiddle(2));
    assert.equal(screenPick(world.arena, { ...view, bodies: [twinFar, twin] })?.id, 3);
    assert.equal(screenPick(world.arena, { ...view, bodies: [bodyAt(5, 80, cellMiddle(2))] }), null, 'behind');
    assert.equal(screenPick(world.arena, { ...view, bodies: [bodyAt(6, 150, cellMiddle(2) + 200)] }), null, 'outside the half width');
    const projected = screenPick(world.arena, { ...view, bodies: [far, close], project: (point) => ({ h: point.y < cellMiddle(2) ? 0 : 5, v: 0 }) });
    assert.equal(projected?.id, 2, 'the renderer projection decides when given');
  });

  test('a box pick takes the smallest angle to the box within the cone, ties to the nearer', () => {
    const beside = bodyAt(1, 300, cellMiddle(2) + 25);
    const farBeside = bodyAt(2, 380, cellMiddle(2) + 35);
    assert.equal(boxPick(world.arena, { ...aim, bodies: [farBeside, beside], range: 1000, coneDeg: 6 })?.id, 1);
    assert.equal(boxPick(world.arena, { ...aim, bodies: [beside], range: 1000, coneDeg: 1 }), null, 'outside the cone');
    const onAim = bodyAt(3, 350, cellMiddle(2));
    const onAimNear = bodyAt(4, 250, cellMiddle(2));
    assert.equal(boxPick(world.arena, { ...aim, bodies: [onAim, onAimNear], range: 1000, coneDeg: 1 })?.id, 4);
    assert.equal(boxPick(world.arena, { ...aim, bodies: [beside], range: 1000, coneDeg: 3, toMiddle: true }), null, 'to the middle');
  });
});
