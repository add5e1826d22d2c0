import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DoorSet, MiscDat } from '../../../web/arena/index.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';

/** Thin walls in slots 0, 1, …, enabled and 128 high unless said otherwise. */
function thins(...walls) {
  return new MiscDat(encodeMisc({ thins: walls.map((wall, slot) => ({ slot, enabled: 1, height: 128, ...wall })) })).thins;
}

function doorSet(walls, width = 4, height = 4) {
  const set = new DoorSet();
  set.load(thins(...walls), width, height);
  return set;
}

describe('doors', () => {
  test('open in 550 ms, stay open 4 s, close in 550 ms; a use while closing reopens from where it is', () => {
    const set = doorSet([{ kind: 1, x1: 10, y1: 32, x2: 54, y2: 32 }]);
    const moves = [];
    set.onDoorMoved = (door, opening) => moves.push([door.slot, opening]);
    assert.equal(set.use(500, 500, 0), undefined, 'out of reach');
    const door = set.use(32, 60, 1000);
    assert.equal(door.state, 'opening');
    set.update(1275);
    assert.equal(door.openness, 0.5);
    set.update(1550);
    assert.deepEqual([door.state, door.openness], ['open', 1]);
    set.update(5550);
    assert.equal(door.state, 'open');
    set.update(5551);
    assert.equal(door.state, 'closing');
    set.update(5851);
    assert.ok(Math.abs(door.openness - (1 - 300 / 550)) < 1e-9);
    set.use(32, 60, 5851);
    assert.equal(door.state, 'opening');
    set.update(6150);
    assert.equal(door.state, 'opening');
    set.update(6151);
    assert.deepEqual([door.state, door.openness], ['open', 1]);
    assert.deepEqual(moves, [[0, true], [0, false], [0, true]]);
    set.use(32, 60, 7000);
    assert.deepEqual([door.state, moves.at(-1)], ['closing', [0, false]]);
  });

  test('the nearest door within reach, the later one on a tie; managed doors are not used or operable', () => {
    const set = doorSet([{ kind: 1, x1: 0, y1: 100, x2: 40, y2: 100 }, { kind: 1, x1: 0, y1: 140, x2: 40, y2: 140 }, { kind: 2, x1: 0, y1: 120, x2: 40, y2: 120 }]);
    assert.equal(set.nearest(20, 120).slot, 1);
    assert.equal(set.nearest(20, 101).slot, 0);
    assert.deepEqual([set.operable(0), set.operable(2), set.openness(2)], [true, false, 0]);
    set.doors.get(1).managed = true;
    assert.equal(set.use(20, 139, 0), undefined);
    assert.equal(set.operable(1), false);
    assert.equal(set.open(1, 0), false);
    assert.equal(set.open(0, 0), true);
    assert.equal(set.open(0, 10), false);
  });

  test('snapshot and reconcile carry the doors to another copy', () => {
    const page = doorSet([{ kind: 1, x1: 10, y1: 32, x2: 54, y2: 32 }]);
    const worker = doorSet([{ kind: 1, x1: 10, y1: 32, x2: 54, y2: 32 }]);
    const moved = [];
    worker.onDoorMoved = (door, opening) => moved.push(opening);
    page.use(32, 40, 100);
    page.update(200);
    worker.reconcile(page.snapshot(300), 1000);
    const door = worker.doors.get(0);
    assert.deepEqual([door.state, door.changedAt, moved], ['opening', 800, [true]]);
    worker.reconcile(page.snapshot(300), 1000);
    assert.deepEqual(moved, [true]);
  });
});

describe('buckets', () => {
  test('a wall along a cell border is in the cells on both sides; corners give the diagonal cell', () => {
    const set = doorSet([{ kind: 2, x1: 64, y1: 10, x2: 64, y2: 50 }, { kind: 2, x1: 70, y1: 128, x2: 120, y2: 128 }, { kind: 2, x1: 128, y1: 192, x2: 128, y2: 192 }]);
    assert.deepEqual([set.inCell(0, 0), set.inCell(1, 0)], [[0], [0]]);
    assert.deepEqual([set.inCell(1, 1), set.inCell(1, 2)], [[1], [1, 2]]);
    assert.deepEqual([set.inCell(2, 3), set.inCell(1, 3), set.inCell(2, 2), set.inCell(1, 2)], [[2], [2], [2], [1, 2]]);
    assert.deepEqual(set.bucketAt(9, 9), []);
  });

  test('slots in increasing order after reindex, kept in order when single walls move', () => {
    const set = doorSet([{ kind: 2, x1: 5, y1: 5, x2: 60, y2: 60 }, { kind: 2, x1: 60, y1: 5, x2: 5, y2: 60 }, { kind: 2, x1: 100, y1: 5, x2: 120, y2: 5 }]);
    assert.deepEqual(set.inCell(0, 0), [0, 1]);
    const moving = set.thins.get(2);
    moving.x1 = 30;
    moving.x2 = 40;
    set.reindex([2]);
    assert.deepEqual([set.inCell(0, 0), set.inCell(1, 0)], [[0, 1, 2], []]);
    set.thins.get(0).x1 = 200;
    set.thins.get(0).x2 = 220;
    set.reindex([0]);
    assert.deepEqual([set.inCell(0, 0), set.inCell(3, 0)], [[1, 2], [0]]);
  });

  test('a wall with far-away ends is clipped to the grid widened by one cell', () => {
    const set = doorSet([{ kind: 2, x1: -2000000000, y1: 100, x2: 2000000000, y2: 100 }, { kind: 2, x1: 2100000000, y1: 5, x2: 2100000001, y2: 7 }], 3, 3);
    assert.deepEqual([0, 1, 2].map((cx) => set.inCell(cx, 1)), [[0], [0], [0]]);
    assert.deepEqual(set.cellsOf.get(1), []);
    assert.ok(set.buckets.every((bucket) => !bucket || bucket.length <= 1));
  });

  test('disabled walls are left out', () => {
    const set = doorSet([{ kind: 2, x1: 5, y1: 5, x2: 60, y2: 60, enabled: 0 }]);
    assert.deepEqual([set.thins.size, set.inCell(0, 0)], [0, []]);
  });
});

describe('castCell', () => {
  test('a ray meets a half-open door in its closed half and passes through its opened half', () => {
    const set = doorSet([{ kind: 1, x1: 10, y1: 32, x2: 54, y2: 32 }]);
    const door = set.doors.get(0);
    door.state = 'open';
    door.openness = 0.5;
    const hit = set.castCell(0, 0, 20, 0, 0, 1, Infinity);
    assert.ok(hit && hit.u < 0.5);
    assert.deepEqual([hit.distance, hit.openness], [32, 0.5]);
    assert.equal(set.castCell(0, 0, 50, 0, 0, 1, Infinity), null);
    door.managed = true;
    assert.ok(set.castCell(0, 0, 50, 0, 0, 1, Infinity), 'a managed door is drawn whole');
  });

  test('the nearest hit, end caps, the best distance, a minimum and the hit list', () => {
    const set = doorSet([
      { kind: 2, x1: 10, y1: 40, x2: 50, y2: 40 },
      { kind: 2, x1: 10, y1: 20, x2: 50, y2: 20, thickness: 8 },
      { kind: 2, x1: 0, y1: 0, x2: 0, y2: 60 },
    ]);
    assert.equal(set.castCell(0, 0, 30, 0, 0, 1, Infinity).thin.slot, 1);
    assert.equal(set.castCell(0, 0, 8, 0, 0, 1, Infinity)?.thin.slot, 1, 'within the cap of the thick wall');
    assert.equal(set.castCell(0, 0, 30, 0, 0, 1, 20), null);
    assert.equal(set.castCell(0, 0, 30, 0, 0, 1, Infinity, undefined, 25).thin.slot, 0);
    const hits = [];
    set.castCell(0, 0, 30, 0, 0, 1, Infinity, hits);
    set.castCell(0, 0, 30, 0, 0, 1, Infinity, hits);
    assert.deepEqual(hits.map((h) => [h.thin.slot, h.distance]), [[0, 40], [1, 20]]);
    assert.deepEqual(set.castCell(0, 0, 30, 0, 0, 1, Infinity, [], 0, 1) && true, true);
    assert.equal(set.castCell(0, 0, 30, 10, 0, -1, Infinity), null, 'behind the origin');
    assert.equal(set.castCell(0, 0, 30, 30, 1, 0, Infinity)?.thin.slot, undefined, 'parallel walls are skipped; the vertical one is behind');
  });
});

describe('bodies and segments', () => {
  test('a body walking beside a fence towards it is stopped, away from it free; crossing it stops', () => {
    const set = doorSet([{ kind: 2, x1: 0, y1: 100, x2: 200, y2: 100 }]);
    assert.equal(set.bodyStops(50, 90, 60, 91, 0, 56), true);
    assert.equal(set.bodyStops(50, 90, 60, 89, 0, 56), false);
    assert.equal(set.bodyStops(50, 90, 60, 110, 0, 56), true);
    assert.equal(set.bodyStops(50, 70, 60, 70, 0, 56), false);
    assert.equal(set.bodyStops(50, 90, 60, 91, 200, 56), false, 'above the wall');
    assert.equal(set.bodyStops(50, 90, 60, 91, -100, 56), false, 'below it');
    assert.equal(set.bodyStops(-30, 100, -3, 100, 0, 56), true, 'running into its end');
    assert.equal(set.bodyStops(-30, 100, -3, 100, 0, 56, false, true), false, 'lenient');
  });

  test('a ladder never blocks and never stops a body', () => {
    const set = doorSet([{ kind: 6, x1: 0, y1: 100, x2: 200, y2: 100 }]);
    assert.equal(set.bodyStops(50, 90, 60, 110, 0, 56), false);
    assert.equal(set.blocksAt(50, 100, 10, 16), false);
    assert.equal(set.blocksSegment(50, 50, 50, 150, 10), false);
  });

  test('walls marked unk56 that are not doors never stop a body', () => {
    const set = doorSet([{ kind: 2, unk56: 1, x1: 0, y1: 100, x2: 200, y2: 100 }]);
    assert.equal(set.bodyStops(50, 90, 60, 110, 0, 56), false);
  });

  test('blocksAt: near a wall at a height it covers; backing away from a door is free', () => {
    const set = doorSet([{ kind: 1, x1: 0, y1: 100, x2: 100, y2: 100, z: 10, height: 50 }]);
    assert.equal(set.blocksAt(50, 90, 20, 16), true);
    assert.equal(set.blocksAt(50, 70, 20, 16), false);
    assert.equal(set.blocksAt(50, 90, 70, 16), false);
    assert.equal(set.blocksAt(50, 95, 20, 16, { x: 50, y: 99 }), false);
    assert.equal(set.blocksAt(50, 99, 20, 16, { x: 50, y: 95 }), true);
    assert.equal(set.blocksAt(50, 95, 20, 16, undefined, true), false, 'operable doors ignored');
    set.doors.get(0).openness = 0.95;
    assert.equal(set.blocksAt(50, 95, 20, 16), false, 'open doors do not block');
  });

  test('blocksSegment: proper crossings at covered heights, every wall reported with a callback', () => {
    const set = doorSet([{ kind: 2, x1: 0, y1: 100, x2: 200, y2: 100, z: 0, height: 64 }, { kind: 2, x1: 0, y1: 150, x2: 200, y2: 150 }]);
    assert.equal(set.blocksSegment(50, 50, 50, 200, 30), true);
    assert.equal(set.blocksSegment(50, 50, 50, 99, 30), false);
    assert.equal(set.blocksSegment(50, 100, 50, 120, 30), false, 'starting on the wall');
    assert.equal(set.blocksSegment(50, 50, 50, 120, 100), false, 'over the wall');
    assert.equal(set.blocksSegment(50, 50, 50, 120, -10, 15), true, 'the pad reaches its base');
    assert.equal(set.blocksSegment(50, 50, 50, 120, -10, 5), false);
    assert.equal(set.blocksSegment(50, 50, 50, 150, 100, 0, 10), true, 'the height at the crossing counts');
    const seen = [];
    assert.equal(set.blocksSegment(50, 50, 50, 200, 30, 0, 30, false, (thin, along) => {
      seen.push(thin.slot);
      assert.equal(set.blocksSegment(50, 50, 50, 200, 30), true, 'a nested test sees every wall too');
    }), true);
    assert.deepEqual(seen.sort(), [0, 1]);
  });

  test('movingLeafAt and operableAcross', () => {
    const set = doorSet([{ kind: 1, x1: 0, y1: 100, x2: 100, y2: 100 }, { kind: 1, x1: 0, y1: 50, x2: 100, y2: 50 }]);
    assert.equal(set.movingLeafAt(50, 92, 0, 56), false, 'a closed door is not moving');
    set.use(50, 102, 0);
    set.update(100);
    assert.equal(set.movingLeafAt(50, 92, 0, 56), true);
    assert.equal(set.movingLeafAt(50, 80, 0, 56), false);
    assert.equal(set.movingLeafAt(50, 92, 0, 56, false, { x: 50, y: 95 }), false, 'moving away');
    assert.equal(set.movingLeafAt(50, 95, 0, 56, false, { x: 50, y: 92 }), true);
    assert.equal(set.movingLeafAt(50, 92, 0, 56, true), false);
    assert.equal(set.operableAcross(50, 10, 50, 200, 10).slot, 1);
    assert.equal(set.operableAcross(50, 10, 50, 40, 10), undefined);
  });
});
