import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ArenaMechanics, parseTriggerDat, readInt, walkerStep } from '../../../web/arena/index.js';
import { encodeTriggerDat, encodeTriggers } from '../../fixtures/gamefiles/trigger.js';
import { DT, course, walkerAt } from './movement-course.js';

const near = (actual, expected, epsilon, label) => assert.ok(Math.abs(actual - expected) <= epsilon, `${label}: ${actual} is not ${expected} ± ${epsilon}`);
const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 400, roofH: 32767 };

describe('Trigger.dat text', () => {
  test('sections, labels, keys, comments and letter case', () => {
    const text = [
      'numtriggers=9 ; before any section: ignored',
      '[TriggerDefs]',
      'NumTriggers = 3',
      '[trigger01]:Main gate ; a comment',
      'Type = DOOR',
      'speed=12abc',
      'speed=99',
      'reset_timer = -40',
      'no equals sign here',
      '[trigger03];the lift',
      'type=elevator',
      '\tx1 =\t2\x0b',
      'on_height=  +64',
      'text=caf\xe9 \xff',
      '[trigger01]',
      'type=teleport',
      '[trigger3]',
      'type=enable',
    ].join('\r\n');
    const file = parseTriggerDat(text);
    assert.equal(file.numtriggers, 3);
    assert.deepEqual([...file.triggers.keys()], [1, 3]);
    assert.deepEqual(file.missing, [2]);
    const gate = file.triggers.get(1);
    assert.deepEqual([gate.label, gate.type, gate.int('speed'), gate.int('reset_timer'), gate.int('absent', 7)], ['Main gate', 'door', 12, -40, 7]);
    assert.equal(gate.keys.has('no equals sign here'), false);
    const lift = file.triggers.get(3);
    assert.deepEqual([lift.label, lift.type, lift.int('x1'), lift.int('on_height'), lift.keys.get('text')], ['the lift', 'elevator', 2, 64, 'caf\xe9 \xff']);
  });

  test('integers: sign, digits, what follows; 0 otherwise; clamped to 32 bits', () => {
    const table = [
      ['42', 42], ['  -7', -7], ['+5x', 5], ['x5', 0], ['', 0], ['- 5', 0], ['0012', 12],
      ['9'.repeat(400), 2147483647], ['-' + '9'.repeat(400), -2147483648], ['1000000000000', 2147483647], ['3.9', 3],
    ];
    for (const [value, expected] of table) assert.equal(readInt(value), expected, JSON.stringify(value));
    assert.equal(readInt(undefined, 100), 100);
  });

  test('declared counts beyond reason are bounded: only triggers 1 to 255', () => {
    for (const numtriggers of ['1000000000000', '9'.repeat(400)]) {
      const text = encodeTriggers([{ n: 1, keys: [['type', 'door']] }, { n: 255, keys: [['type', 'door']] }, { n: 300, keys: [['type', 'door']] }], { numtriggers });
      const started = process.hrtime.bigint();
      const file = parseTriggerDat(text);
      assert.ok(Number(process.hrtime.bigint() - started) < 1e9);
      assert.deepEqual([...file.triggers.keys()], [1, 255]);
      assert.equal(file.missing.length, 253);
    }
    assert.equal(parseTriggerDat('').triggers.size, 0);
    assert.equal(parseTriggerDat(encodeTriggers([{ n: 1, keys: [] }], { numtriggers: -3 })).triggers.size, 0);
  });
});

/** An arena 8 × 6 with a lift over cells (2..3, 2..3), a sliding door, a swinging door and a switch. */
function mechanicsArena(triggers, thins, options = {}) {
  const setup = course(['########', '#......#', '#......#', '#......#', '#......#', '########'], { '.': open }, { thins });
  const mechanics = new ArenaMechanics(options);
  mechanics.load(encodeTriggers(triggers), setup.grid, setup.misc.enabledThins, setup.doors);
  return { ...setup, mechanics };
}

/** The first of a key counts, so the extra keys come first. */
const liftKeys = (extra = []) => [...extra, ['type', 'elevator'], ['x1', 2], ['y1', 2], ['x2', 3], ['y2', 3], ['off_height', 0], ['on_height', 64], ['speed', 32]];
const switchThin = (trigger) => ({ kind: 3, x1: 64, y1: 64, x2: 64, y2: 120, trigger, texture: 9 });

describe('arena mechanics', () => {
  test('only triggers a thin wall reaches are loaded, through next, activating and enable links, loops included', () => {
    const { mechanics } = mechanicsArena([
      { n: 1, keys: [['type', 'enable'], ['which', 4], ['next_trigger', 2]] },
      { n: 2, keys: [['type', 'null'], ['next_trigger', 1]] },
      { n: 3, keys: [['type', 'door']] },
      { n: 4, keys: [['type', 'toggle'], ['activating_trigger', 5]] },
      { n: 5, keys: [['type', 'toggle'], ['next_trigger', 5]] },
      { n: 6, keys: liftKeys([['x2', 40]]) },
    ], [switchThin(1), { ...switchThin(6), y1: 200, y2: 240 }]);
    assert.deepEqual(mechanics.triggerIds, [1, 2, 4, 5]);
    assert.equal(mechanics.typeOf(4), 'toggle');
    assert.equal(mechanics.elevator(6), undefined, 'a lift past the grid is dropped');
  });

  test('a lift rises at its speed, at 1 with speed 0 and at 100 without one, and carries a body within 2 of it', () => {
    for (const [keys, rate] of [[liftKeys(), 32], [liftKeys([['speed', 0]]), 1], [liftKeys().filter(([key]) => key !== 'speed'), 100]]) {
      const { mechanics, grid } = mechanicsArena([{ n: 1, keys }], [switchThin(1)]);
      assert.deepEqual(mechanics.elevator(1), { x1: 128, y1: 128, x2: 256, y2: 256, off: 0, on: 64 });
      mechanics.reconcileMechanics([{ id: 1, on: true, moving: true, enabled: true, height: 0, position: 0, hold: 0 }]);
      const changes = mechanics.update(0.5, false);
      near(mechanics.heightOf(1), Math.min(64, rate * 0.5), 1e-9, `height at rate ${rate}`);
      assert.equal(grid.cell(2, 2).floorH, Math.round(Math.min(64, rate * 0.5)));
      assert.equal(grid.cell(1, 2).floorH, 0);
      if (rate > 1) assert.deepEqual(changes, [{ x1: 128, y1: 128, x2: 256, y2: 256, before: 0, delta: Math.round(Math.min(64, rate * 0.5)) }]);
    }
    const { mechanics } = mechanicsArena([{ n: 1, keys: liftKeys() }], [switchThin(1)]);
    const change = [{ x1: 128, y1: 128, x2: 256, y2: 256, before: 10, delta: 6 }];
    assert.equal(mechanics.carry({ x: 150, y: 150, z: 12 }, change).z, 18, 'feet 2 above: carried');
    assert.equal(mechanics.carry({ x: 150, y: 150, z: 13 }, change).z, 13, 'feet 3 above: not');
    assert.equal(mechanics.carry({ x: 256, y: 150, z: 10 }, change).z, 10, 'the far edge is outside');
  });

  test('a body rides a lift to the top and stays standing on it', () => {
    const { mechanics, arena } = mechanicsArena([{ n: 1, keys: liftKeys() }], [switchThin(1)]);
    mechanics.reconcileMechanics([{ id: 1, on: true, moving: true }]);
    let walker = walkerAt(192, 192);
    for (let frame = 0; frame < 150; frame++) {
      walker = walkerStep(arena, walker, {}, 0, DT).walker;
      walker = { ...walker, body: mechanics.carry(walker.body, mechanics.update(DT)) };
    }
    assert.deepEqual([mechanics.heightOf(1), walker.body.z, walker.body.grounded, mechanics.anyMoving], [64, 64, true, false]);
  });

  test('doors slide and swing by their position; a swing of -90 closes and opens within 0..1', () => {
    const slide = { kind: 1, x1: 320, y1: 64, x2: 320, y2: 128, trigger: 1 };
    const swing = { kind: 1, x1: 128, y1: 256, x2: 192, y2: 256, trigger: 2 };
    const { mechanics, doors } = mechanicsArena([
      { n: 1, keys: [['type', 'door'], ['slide_axis', 2], ['slide_amount', 64], ['max_rate', 16]] },
      { n: 2, keys: [['type', 'door'], ['slide_axis', 0], ['start_angle', 0], ['end_angle', 270], ['max_angle_rate', -45]] },
    ], [slide, swing]);
    assert.equal(mechanics.trigger(2).swing, -90);
    assert.equal(doors.doors.get(0).managed, true);
    mechanics.reconcileMechanics([{ id: 1, on: true, moving: true }, { id: 2, on: true, moving: true }]);
    mechanics.update(1);
    const leaf = doors.thins.get(0);
    assert.deepEqual([leaf.y1, leaf.y2, doors.doors.get(0).openness, doors.doors.get(0).state], [64 + 16, 128 + 16, 0.25, 'opening']);
    assert.deepEqual(doors.inCell(5, 2), [0], 're-indexed where it now stands');
    const door = doors.thins.get(1);
    near(door.x2, 128 + 64 * Math.cos((-45 * Math.PI) / 180), 1e-9, 'half of -90 degrees');
    near(door.y2, 256 + 64 * Math.sin((-45 * Math.PI) / 180), 1e-9, 'half of -90 degrees');
    mechanics.update(1.5);
    near(door.x2, 128, 1e-9, 'fully swung');
    near(door.y2, 256 - 64, 1e-9, 'fully swung');
    assert.equal(mechanics.trigger(2).position, 1);
    assert.equal(mechanics.anyMoving, true, 'the sliding door still moves');
    mechanics.update(10);
    assert.deepEqual([mechanics.trigger(1).position, doors.doors.get(0).state, mechanics.anyMoving], [1, 'open', false]);
    const seen = mechanics.withDoorsAt(0, () => [doors.thins.get(0).y1, doors.doors.get(0).openness]);
    assert.deepEqual(seen, [64, 0]);
    assert.deepEqual([doors.thins.get(0).y1, doors.doors.get(0).openness], [128, 1], 'put back');
  });

  test('switches show their textures; nearest control within 96 and the eye height', () => {
    const { mechanics, misc } = mechanicsArena([{ n: 1, keys: [['type', 'toggle'], ['texture_on', 4], ['texture_off', 0]] }], [switchThin(1)]);
    const thin = misc.thins[0];
    assert.equal(thin.texture, 9, 'texture_off 0 keeps the loaded texture');
    mechanics.reconcileMechanics(new Map([[1, { id: 1, on: true }]]));
    assert.equal(thin.texture, 4);
    assert.deepEqual(mechanics.nearestControl(100, 92, 54), { thin, trigger: 1 });
    assert.equal(mechanics.nearestControl(200, 92, 54), null, 'beyond 96');
    assert.equal(mechanics.nearestControl(100, 92, 200), null, 'eye above the top + 48');
    assert.equal(mechanics.nearestControl(100, 92, 54, () => false), null);
  });

  test('server states: unknown ids, positions past 1 and heights past 16 bits; sounds when on changes', () => {
    const sounds = [];
    const { mechanics, grid } = mechanicsArena([
      { n: 1, keys: liftKeys([['on_sound', 7], ['off_sound', 8]]) },
      { n: 2, keys: [['type', 'door'], ['slide_axis', 1], ['slide_amount', 64]] },
    ], [switchThin(1), { kind: 1, x1: 300, y1: 64, x2: 300, y2: 128, trigger: 2 }], { onSound: (...args) => sounds.push(args) });
    const changes = mechanics.reconcileMechanics([
      { id: 99, on: true }, { id: 1, on: true, height: 32768 }, { id: 2, position: 6.5, moving: false }, null,
    ]);
    assert.deepEqual(sounds, [[7, 64, 92, 'elevator']]);
    assert.equal(mechanics.heightOf(1), 32766);
    assert.equal(grid.cell(2, 2).floorH, 32766);
    assert.equal(changes[0].delta, 32766);
    assert.equal(mechanics.trigger(2).position, 1);
    mechanics.reconcileMechanics([{ id: 1, on: false, height: -32768 }]);
    assert.deepEqual([mechanics.heightOf(1), grid.cell(2, 2).floorH, sounds.at(-1)[0]], [-32768, -32768, 8]);
    assert.deepEqual(mechanics.mechanicsSnapshot.map((state) => state.id), [1, 2]);
    mechanics.withLiftAt(1, 40, () => assert.equal(grid.cell(3, 3).floorH, 40));
    assert.equal(grid.cell(3, 3).floorH, -32768);
  });

  test('lift keys: ceiling and roof move with the floor; a roof lift moves the roof', () => {
    const { mechanics, grid } = mechanicsArena([
      { n: 1, keys: liftKeys([['move_ceiling', 1], ['x2', 2], ['y2', 2]]) },
      { n: 2, keys: liftKeys([['move_floor', 0], ['move_rooftop', 1], ['x1', 4], ['x2', 4], ['y2', 2], ['off_height', 200]]) },
    ], [switchThin(1), { ...switchThin(2), y1: 200, y2: 240 }]);
    mechanics.reconcileMechanics([{ id: 1, height: 30 }, { id: 2, height: 250 }]);
    assert.deepEqual([grid.cell(2, 2).floorH, grid.cell(2, 2).ceilH], [30, 430]);
    assert.deepEqual([grid.cell(4, 2).floorH, grid.cell(4, 2).roofH], [0, 250]);
  });

  test('with timers a trigger turns off after its reset timer and reports the change', () => {
    const { mechanics } = mechanicsArena([{ n: 1, keys: liftKeys([['reset_timer', 500], ['initial_state', 1]]) }], [switchThin(1)]);
    assert.equal(mechanics.heightOf(1), 64, 'posed on at load');
    const changed = new Set();
    mechanics.update(0.4, true, changed);
    assert.equal(changed.size, 0);
    mechanics.update(0.2, true, changed);
    assert.deepEqual([...changed], [1]);
    assert.deepEqual([mechanics.trigger(1).on, mechanics.trigger(1).moving], [false, true]);
  });

  test('a missing Trigger.dat is no mechanics', () => {
    const setup = course(['###', '#.#', '###'], { '.': open }, { thins: [switchThin(1)] });
    const mechanics = new ArenaMechanics();
    mechanics.load('', setup.grid, setup.misc.enabledThins, setup.doors);
    assert.deepEqual([mechanics.triggerIds, mechanics.update(1), mechanics.anyMoving, mechanics.nearestControl(64, 92, 54)], [[], [], false, null]);
  });

  test('the fixture writer round-trips through the parser', () => {
    const text = encodeTriggerDat([{ name: 'triggerdefs', keys: [['numtriggers', 2]] }, { name: 'trigger02', label: 'x', keys: [['type', 'door']] }], { lineEnd: '\n' });
    assert.deepEqual([...parseTriggerDat(text).triggers.keys()], [2]);
  });
});
