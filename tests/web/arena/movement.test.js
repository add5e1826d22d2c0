import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  directionVector, floorAndCeilingAt, glideSpeed, ladderGrab, ladderStep, mostUnitsPerSecond, movementModifiers, ownSpeed,
  roomToStand, runningTest, statBonus, steppingWalk, walkerStep, waterSlowness, wireDirection,
} from '../../../web/arena/index.js';
import { DT, bodyAt, course, run, walkerAt } from './movement-course.js';

const open = (floorH = 0, ceilH = 256, water = 0) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH, roofH: 32767, water });
const near = (actual, expected, epsilon, label) => assert.ok(Math.abs(actual - expected) <= epsilon, `${label}: ${actual} is not ${expected} ± ${epsilon}`);

// Each feature sits in its own row of cells between solid rows; a body walks along +x.
const features = course([
  '############',
  '#....AAAAAA#',
  '############',
  '#....BBBBBB#',
  '############',
  '#CCCC......#',
  '############',
  '#DDDD......#',
  '############',
  '#wwwwwww...#',
  '############',
  '#WWWWWWW...#',
  '############',
  '#lllLLL....#',
  '############',
  '#..........#',
  '############',
], {
  '.': open(), A: open(32), B: open(33), C: open(4), D: open(5), w: open(0, 256, 30), W: open(0, 256, 60), l: open(0, 40), L: open(0, 64),
});
const row = (n) => n * 64 + 32;
const forward = { forward: true };

/** @type {{ name: string, start: object, frames: number, keys: object, yaw?: number, options?: object, arena?: object,
 *   expect: { x?: [number, number], y?: [number, number], z?: [number, number], grounded?: boolean, fell?: number, crouching?: boolean } }[]} */
const walks = [
  { name: 'a step of 32 is climbed', start: walkerAt(96, row(1)), frames: 150, keys: forward, expect: { z: [32, 0], grounded: true, x: [96 + 110 * 2.5 - 110 ** 2 / 500, 2] } },
  { name: 'a step of 33 is not: the body stops one radius short of it', start: walkerAt(96, row(3)), frames: 150, keys: forward, expect: { x: [320 - 28, 2], z: [0, 0] } },
  { name: 'a drop of 4 is followed at once', start: walkerAt(96, row(5), 4), frames: 200, keys: forward, expect: { z: [0, 0], grounded: true, fell: 0 } },
  { name: 'a step of 33 is not climbed from the other side either', start: walkerAt(200, row(7), 5), frames: 1, keys: {}, expect: { z: [5, 0], grounded: true } },
  { name: 'water 30 deep: the body wades at the bottom', start: walkerAt(96, row(9), -30), frames: 60, keys: forward, expect: { z: [-30, 0], grounded: true } },
  { name: 'water 60 deep: the body does not move', start: walkerAt(96, row(11), -38), frames: 60, keys: forward, expect: { x: [96, 0], z: [-38, 0] } },
  { name: 'a body under a ceiling 40 high crouches by itself', start: walkerAt(96, row(13)), frames: 1, keys: {}, expect: { crouching: true, z: [0, 0] } },
  { name: 'under a ceiling 64 high it stands', start: walkerAt(288, row(13)), frames: 1, keys: {}, expect: { crouching: false } },
  { name: 'a body 100 above the floor falls and reports 100', start: walkerAt(96, row(15), 100, { grounded: false, peak: 100 }), frames: 60, keys: {}, expect: { z: [0, 0], grounded: true } },
];

describe('walking a generated arena at 1/60 s', () => {
  for (const walk of walks) {
    test(walk.name, () => {
      const { walker, frames } = run(walk.arena ?? features.arena, walk.start, walk.frames, walk.keys, walk.yaw ?? 0, walk.options);
      const { body } = walker;
      for (const axis of ['x', 'y', 'z']) if (walk.expect[axis]) near(body[axis], walk.expect[axis][0], walk.expect[axis][1], axis);
      if (walk.expect.grounded !== undefined) assert.equal(body.grounded, walk.expect.grounded);
      if (walk.expect.crouching !== undefined) assert.equal(walker.crouching, walk.expect.crouching);
      for (const answer of frames) {
        for (const value of [answer.walker.body.x, answer.walker.body.y, answer.walker.body.z, answer.walker.body.vz]) assert.ok(Number.isFinite(value));
      }
    });
  }

  test('a drop of 5 makes the body fall, and it lands reporting 5', () => {
    const { frames } = run(features.arena, walkerAt(96, row(7), 5), 200, forward);
    const left = frames.findIndex((answer) => !answer.walker.body.grounded);
    assert.ok(left > 0, 'the body leaves the ledge');
    near(frames[left].walker.body.x, 320 + 28, 2, 'it leaves when its last edge does');
    const landed = frames.findIndex((answer) => answer.fell > 0);
    assert.ok(landed > left);
    near(frames[landed].fell, 5, 1e-9, 'fall height');
    assert.deepEqual([frames[landed].walker.body.z, frames[landed].walker.body.grounded], [0, true]);
    assert.equal(frames.filter((answer) => answer.fell > 0).length, 1, 'the fall is reported on the landing frame only');
  });

  test('the fall from 100 reports 100 on the frame it lands', () => {
    const { frames } = run(features.arena, walkerAt(96, row(15), 100, { grounded: false, peak: 100 }), 60, {});
    const landed = frames.filter((answer) => answer.fell > 0);
    assert.equal(landed.length, 1);
    assert.equal(landed[0].fell, 100);
    assert.ok(frames.every((answer) => answer.walker.body.vz >= -3000));
  });

  test('a walker in water 30 deep moves at half speed', () => {
    const { frames } = run(features.arena, walkerAt(96, row(9), -30), 90, forward);
    near(frames.at(-1).walker.gait.forward, 55, 1e-9, 'forward speed');
    near(frames.at(-1).walker.body.x - frames[59].walker.body.x, 55 * 30 * DT, 1e-6, 'distance in half a second');
    assert.equal(waterSlowness(features.arena, bodyAt(96, row(9), -30)), 0.5);
    assert.equal(waterSlowness(features.arena, bodyAt(96, row(11), -38)), 0);
    assert.equal(waterSlowness(features.arena, bodyAt(96, row(9), 10)), 1, 'above the surface');
  });

  test('a jump at strength 80 leaves at 159; at an arena jump factor of 1.5 at 238.5', () => {
    for (const [physics, speed] of [[undefined, 159], [{ gravity: 1, jump: 1.5 }, 238.5]]) {
      const { arena } = course(['###', '#.#', '###'], { '.': open() }, { physics });
      const first = walkerStep(arena, walkerAt(96, 96), { jump: true }, 0, DT);
      assert.equal(first.jumped, true);
      near(first.walker.body.vz, speed, 1e-9, 'launch speed');
      near(first.walker.body.z, speed * DT, 1e-9, 'no gravity in the frame of the jump');
      assert.equal(first.walker.body.air, true);
      const { frames } = run(arena, first.walker, 240, {});
      const landed = frames.find((answer) => answer.fell > 0);
      near(landed.fell, Math.max(...frames.map((answer) => answer.walker.body.z), first.walker.body.z), 1e-9, 'fall height of the jump');
    }
    const crouched = walkerStep(features.arena, walkerAt(96, row(15), 0, {}, true), { jump: true }, 0, DT);
    assert.equal(crouched.jumped, false, 'no jump while crouching');
  });

  test('walking into an axis-aligned wall at an angle keeps the movement along it', () => {
    const { arena } = course(['#####', '#...#', '#...#', '#...#', '#####'], { '.': open() });
    const { frames } = run(arena, walkerAt(96, 96), 120, forward, Math.PI / 6);
    const [before, after] = [frames[99].walker.body, frames[119].walker.body];
    near(after.x, 256 - 28, 2, 'at the wall');
    assert.ok(frames.every((answer) => answer.walker.body.x <= 256 - 28), 'never closer to the wall than its radius');
    near(after.y - before.y, 110 * Math.sin(Math.PI / 6) * 20 * DT, 1e-6, 'along the wall at the speed across it');
  });

  test('head-on into a diagonal thin wall stops; at an angle it slides along', () => {
    const thin = { kind: 2, x1: 64, y1: 256, x2: 256, y2: 64 };
    const { arena } = course(['######', '#....#', '#....#', '#....#', '#....#', '######'], { '.': open() }, { thins: [thin] });
    const headOn = run(arena, walkerAt(100, 100), 120, forward, Math.PI / 4);
    const stopped = headOn.frames.slice(-30).map((answer) => answer.walker.body);
    assert.ok(stopped.every((body) => body.x === stopped[0].x && body.y === stopped[0].y), 'no progress');
    const distance = (body) => (body.x + body.y - 320) / Math.SQRT2;
    assert.ok(distance(stopped[0]) < 0 && distance(stopped[0]) > -30, `stops short of the wall: ${distance(stopped[0])}`);
    const angled = run(arena, walkerAt(100, 100), 120, forward, Math.PI / 4 + 0.4);
    const end = angled.walker.body;
    assert.ok(distance(end) < 0, 'still on its side');
    assert.ok(end.y - end.x > 60, `moved along the wall: ${end.x}, ${end.y}`);
  });

  test('a ghost with a ghost speed of 0 flies at 1 unit a second', () => {
    const mods = movementModifiers({ dead: true, ghostSpeed: 0 });
    assert.deepEqual([mods.fly, mods.ghost], [1, true]);
    const { frames } = run(features.arena, walkerAt(96, row(15)), 120, forward, 0, { mods });
    near(frames.at(-1).walker.gait.forward, 1, 1e-9, 'ghost speed');
    near(frames.at(-1).walker.body.x - frames[59].walker.body.x, 1, 1e-6, 'one unit in the last second');
  });

  test('running needs forward and fast without strafing, and is reported above 115.5', () => {
    const { frames } = run(features.arena, walkerAt(96, row(15)), 60, { forward: true, fast: true });
    near(frames.at(-1).walker.gait.forward, 165 + statBonus(165, 80, 10), 1e-9, 'run speed at agility 80');
    assert.equal(frames.at(-1).running, true);
    const strafing = run(features.arena, walkerAt(96, row(15)), 60, { forward: true, fast: true, left: true });
    assert.equal(strafing.frames.at(-1).walker.gait.forward, 110);
    const back = run(features.arena, walkerAt(300, row(15)), 60, { back: true });
    assert.equal(back.frames.at(-1).walker.gait.forward, -110);
    assert.equal(back.frames.at(-1).running, false);
  });

  test('keys do nothing in the air; the forward speed decays slowly', () => {
    const jumped = walkerStep(features.arena, { ...walkerAt(96, row(15)), gait: { forward: 110 } }, { jump: true }, 0, DT);
    const next = walkerStep(features.arena, jumped.walker, { back: true }, 0, DT);
    near(next.walker.gait.forward, jumped.walker.gait.forward - (250 / 16) * DT, 1e-9, 'forward speed in the air');
    const backwards = walkerStep(features.arena, { ...jumped.walker, gait: { forward: -50 } }, { forward: true }, 0, DT);
    near(backwards.walker.gait.forward, -50 + (250 / 4) * DT, 1e-9, 'a backward speed in the air');
  });
});

describe('the queries of a place', () => {
  test('floor and ceiling at a point, with the neighbours one radius around', () => {
    assert.deepEqual(floorAndCeilingAt(features.arena, 96, row(1), 0), { floor: 0, ceil: 256 });
    assert.deepEqual(floorAndCeilingAt(features.arena, 300, row(1), 0), { floor: 32, ceil: 256 }, 'a neighbour on the step holds the body up');
    assert.equal(floorAndCeilingAt(features.arena, 300, row(3), 0, {}, 1, 0), null, 'the leading edge meets a step of 33');
    assert.deepEqual(floorAndCeilingAt(features.arena, 300, row(1), 0, { retailSteps: true }), { floor: 0, ceil: 256 });
    assert.equal(floorAndCeilingAt(features.arena, 96, 10, 0), null, 'inside a solid cell');
    assert.equal(floorAndCeilingAt(features.arena, -10, row(1), 0), null, 'outside the grid');
    assert.deepEqual(floorAndCeilingAt(features.arena, 96, row(9), -30), { floor: -30, ceil: 256 }, 'the bottom of water 30 deep');
    assert.deepEqual(floorAndCeilingAt(features.arena, 96, row(11), -38), { floor: -38, ceil: 256 }, 'the head 16 above water 60 deep');
    assert.equal(floorAndCeilingAt(features.arena, 96, row(13), 0), null, 'a standing body under 40');
    assert.deepEqual(floorAndCeilingAt(features.arena, 96, row(13), 0, { crouching: true }), { floor: 0, ceil: 40 });
    assert.equal(roomToStand(features.arena, bodyAt(96, row(13))), false);
    assert.equal(roomToStand(features.arena, bodyAt(288, row(13))), true);
  });

  test('a stepping walk stops where it is held back and tells whether it got there', () => {
    const climbed = steppingWalk(features.arena, bodyAt(280, row(1)), 300, row(1));
    assert.deepEqual([climbed.complete, climbed.place.z], [true, 32]);
    const held = steppingWalk(features.arena, bodyAt(280, row(3)), 300, row(3));
    assert.equal(held.complete, false);
    assert.ok(held.place.x <= 292);
    const crouched = steppingWalk(features.arena, bodyAt(300, row(13)), 200, row(13), { autoCrouch: true });
    assert.deepEqual([crouched.complete, crouched.place.crouching], [true, true]);
    assert.equal(steppingWalk(features.arena, bodyAt(300, row(13)), 200, row(13)).complete, false, 'without auto-crouch the low ceiling stops it');
  });

  test('a pool body takes no support from dry ground beyond the pool-edge reach', () => {
    const { arena } = course(['#######', '#.www.#', '#######'], { '.': open(), w: open(0, 256, 30) });
    assert.equal(floorAndCeilingAt(arena, 224, 96, -30).floor, -30, 'in the middle of the pool');
    assert.equal(floorAndCeilingAt(arena, 134, 96, -30).floor, 0, 'within 10 of the edge the dry ground holds it');
    assert.equal(floorAndCeilingAt(arena, 150, 96, -30).floor, -30, 'beyond the pool-edge reach');
  });
});

describe('facing, modifiers and speeds', () => {
  test('wire directions and their vectors', () => {
    const cases = [[Math.PI / 2, 0], [Math.PI, 1024], [0, 3072], [-Math.PI / 2, 2048], [Math.PI / 2 + 2 * Math.PI, 0], [NaN, 0]];
    for (const [yaw, d] of cases) assert.equal(wireDirection(yaw), d, `yaw ${yaw}`);
    for (const yaw of [0, 0.3, 2, -2.5]) {
      const v = directionVector(wireDirection(yaw), 0);
      near(v.x, Math.cos(yaw), 0.002, 'x');
      near(v.y, Math.sin(yaw), 0.002, 'y');
    }
    near(directionVector(0, 120).z, Math.sin((89 * Math.PI) / 180), 1e-12, 'pitch clamped to 89');
    assert.equal(directionVector(4096 + 1024, 0).x, directionVector(1024, 0).x, '12 bits');
  });

  const spells = { records: [] };
  const spell = (id, effect, level) => (spells.records[id - 1] = { index: id, type: 4, name: `s${id}`, effect, level });
  spell(1, 16, 50); spell(2, 11, 40); spell(3, 7, 50); spell(4, 20, 100); spell(5, 10, 90); spell(6, 8, 60); spell(7, 8, 30); spell(8, 16, 100);

  test('movement modifiers from active effects', () => {
    const table = [
      [{}, { speed: 1, jump: 159, fly: 0, levitate: false, leap: 0, launch: 0 }],
      [{ strength: 200 }, { jump: 150 + 45 }],
      [{ strength: undefined }, { jump: 159 }],
      [{ effects: [1, 2] }, { speed: 1.5 * 0.6 }],
      [{ effects: [3] }, { leap: 225, jump: 225 }],
      [{ effects: [4] }, { launch: 300, jump: 159 }],
      [{ effects: [6, 7] }, { fly: 60, levitate: true }],
      [{ effects: [6, 5] }, { fly: 90, levitate: false }],
      [{ effects: [1], physics: { speed: 2 } }, { speed: 3 }],
      [{ effects: new Array(5000).fill(8) }, { speed: 1 }],
      [{ dead: true, ghostSpeed: NaN }, { fly: 72, ghost: true }],
      [{ dead: true, effects: [1] }, { speed: 1, fly: 72 }],
    ];
    for (const [facts, expected] of table) {
      const mods = movementModifiers({ spells, ghostSpeed: 72, ...facts });
      for (const [key, value] of Object.entries(expected)) near(mods[key], value, 1e-9, `${JSON.stringify(facts).slice(0, 60)} ${key}`);
    }
  });

  test('own speed, running test, glide speed, fastest units', () => {
    const mods = movementModifiers({ spells, effects: [1], physics: { speed: 2 } });
    assert.equal(ownSpeed(mods, { speed: 2 }), 1.5);
    assert.equal(runningTest(116, null, 1), true);
    assert.equal(runningTest(115.5, null, 1), false);
    assert.equal(runningTest(170, null, 1.5), false);
    assert.equal(runningTest(200, { speed: 1.2 }, 1), false, 'never running when the arena is faster');
    assert.equal(glideSpeed({ speed: 2 }, 1.5), 330);
    assert.equal(mostUnitsPerSecond(movementModifiers({}), 0.5), 55);
    assert.equal(mostUnitsPerSecond(movementModifiers({ dead: true }), 1), Infinity);
  });

  test('stat bonus', () => {
    assert.equal(statBonus(150, 80, 10), 9);
    assert.equal(statBonus(150, 300, 10), 45);
    assert.equal(statBonus(150, -5, 10), -15);
    assert.equal(statBonus(150, NaN, 10), 9);
  });
});

describe('ladders', () => {
  const ladder = { kind: 6, x1: 128, y1: 64, x2: 128, y2: 128, z: 0, height: 300, thickness: 4 };
  const { arena } = course(['#####', '#...#', '#...#', '#####'], { '.': open(0, 512) }, { thins: [ladder] });

  test('a body facing a ladder close to it grabs it; facing away or too far it does not', () => {
    assert.equal(ladderGrab(arena, bodyAt(110, 96), 0), 0);
    assert.equal(ladderGrab(arena, bodyAt(110, 96), Math.PI), null);
    assert.equal(ladderGrab(arena, bodyAt(90, 96), 0), null);
  });

  test('climbing, holding, letting go', () => {
    let body = bodyAt(110, 96, 0, { ladder: 0 });
    for (let i = 0; i < 60; i++) body = ladderStep(arena, body, DT, { up: true }, 0).body;
    near(body.z, 100, 1e-6, 'a second up at 100');
    for (let i = 0; i < 600; i++) body = ladderStep(arena, body, DT, { up: true }, 0).body;
    near(body.z, 300 - 54, 1e-9, 'the top less the body');
    const held = ladderStep(arena, body, DT, { forward: true }, 0);
    assert.equal(held.left, null, 'forward towards the ladder keeps it');
    const away = ladderStep(arena, body, DT, { back: true }, 0);
    assert.deepEqual([away.left, away.body.ladder, away.body.vz], [{ forward: -165 }, null, 55]);
    const used = ladderStep(arena, body, DT, { use: true }, 0);
    assert.deepEqual([used.left, used.body.vz], [{ forward: 165 }, 75]);
    let down = body;
    for (let i = 0; i < 600; i++) down = ladderStep(arena, down, DT, { down: true }, 0).body;
    assert.equal(down.z, 0, 'never below the floor');
  });
});
