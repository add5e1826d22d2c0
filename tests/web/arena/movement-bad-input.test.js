import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { MoveSender, OwnMovement, movementModifiers, walkerStep } from '../../../web/arena/index.js';
import { DT, course, walkerAt } from './movement-course.js';

const open = (floorH = 0, ceilH = 256) => ({ wallTex: 1, floorTex: 1, ceilTex: 1, floorH, ceilH, roofH: 32767 });
const room = course(['##########', '#........#', '#...ll...#', '#...LL...#', '#........#', '##########'], { '.': open(), l: open(0, 40), L: open(0, 64) });
const finiteBody = (body) => [body.x, body.y, body.z, body.vz, body.peak].every(Number.isFinite);

describe('movement with bad input', () => {
  test('unbounded speeds move a body at most 8192 units a frame, in bounded time', () => {
    const spells = { records: [{ index: 1, type: 4, name: 'Speed', effect: 16, level: 1000 }] };
    const table = [
      { mods: movementModifiers({ spells, effects: new Array(300).fill(1) }) },
      { mods: { ...movementModifiers({}), speed: Infinity, jump: NaN, launch: Infinity } },
      { mods: movementModifiers({ dead: true, ghostSpeed: 65535, physics: { speed: 65.535 } }) },
      { mods: { speed: 1e300, fly: 1e300, ghost: true } },
    ];
    for (const options of table) {
      const started = process.hrtime.bigint();
      const start = { ...walkerAt(96, 96), gait: { forward: 1e300 } };
      const answer = walkerStep(room.arena, start, { forward: true, jump: true }, 0.3, 0.1, options);
      assert.ok(Number(process.hrtime.bigint() - started) < 2e9, 'bounded time');
      const { body } = answer.walker;
      assert.ok(finiteBody(body) && Number.isFinite(answer.walker.gait.forward), JSON.stringify(options.mods));
      assert.ok(Math.hypot(body.x - 96, body.y - 96) <= 8192);
      assert.ok(room.grid.cell(Math.floor(body.x / 64), Math.floor(body.y / 64)).floorH < room.grid.cell(Math.floor(body.x / 64), Math.floor(body.y / 64)).ceilH);
    }
  });

  test('NaN and Infinity in the options of a step', () => {
    const options = [
      { agility: NaN, canRun: true, opts: { radius: NaN, stepBonus: Infinity, poolEdgeSupport: NaN }, launch: Infinity },
      { agility: Infinity, opts: { radius: -5, stepBonus: -Infinity }, launch: NaN },
      { mods: { speed: NaN, jump: Infinity, fly: NaN, ghost: false, levitate: true, leap: NaN, launch: NaN, glide: NaN } },
    ];
    for (const option of options) {
      let walker = walkerAt(200, 200);
      for (let i = 0; i < 30; i++) walker = walkerStep(room.arena, walker, { forward: true, jump: i % 2 === 0, left: true }, NaN, i === 5 ? NaN : DT, option).walker;
      assert.ok(finiteBody(walker.body), JSON.stringify(option));
    }
  });
});

describe('standing up', () => {
  test('a crouched player letting go of crouch stands only with room: not under 40, under 64 yes', () => {
    for (const [y, crouched] of [[160, true], [224, false]]) {
      const sender = new MoveSender({ open: () => true, buffered: () => 0, send: () => {} });
      const movement = new OwnMovement({ arena: room.arena, sender, spawn: { x: 288, y, z: 0 } });
      movement.update(DT, 16, { crouch: true });
      assert.equal(movement.crouching, true);
      for (let frame = 2; frame < 10; frame++) movement.update(DT, frame * 16, {});
      assert.equal(movement.crouching, crouched, `ceiling at y ${y}`);
    }
  });
});
