import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { SpellObjectSet, walkerStep, wallHeight } from '../../../web/arena/index.js';
import { RUNE, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { DT, near, open, room, seeded, spellArena, spellsOf } from './spell-kit.js';

const NORTH = 0;
const EAST = 3072;
const spells = spellsOf([
  [1, 'Stone Wall', WALL, { thick: 8, length: 120, collision_velocity: 0, texturenum: 905, hit_points: 80 }],
  [2, 'Ice Sheet', WALL, { thick: 0, length: 64, texturenum: 850, translucent: 1, alignment_translucent: 1 }],
  [3, 'Fire Rune', RUNE, { tall: 20, imagenum: 70, image_timer_max: 100, light_glow: 60, translucent: 1, trans_color: 9 }],
  [4, 'Aura', 3, { imagenum: 71 }],
]);
const wallRow = (extra = {}) => ({
  id: 10, kind: 1, state: 0, spellId: 1, ownerId: 5, team: 2, x: 300, y: 200, z: 0, direction: NORTH, height: 100, startHeight: 20,
  ageMs: 100, lifeMs: 10000, otherId: 0, ...extra,
});
const signRow = (extra = {}) => ({ ...wallRow(), id: 20, kind: 2, spellId: 3, x: 200, y: 300, ...extra });
const shape = { x: 300, y: 200, z: 0, direction: NORTH, length: 120, thick: 8, startHeight: 20, maxHeight: 100, cv: 0, seeThrough: false, cut: null };

function objectsIn(world = room(10, 10)) {
  return { world, objects: new SpellObjectSet({ arena: world.arena, spells }) };
}

describe('server rows', () => {
  test('a wall report for a wall the caster predicted 300 ms earlier replaces the prediction without restarting its growth', () => {
    const { world, objects } = objectsIn();
    objects.predictWall(spells.get(1), shape, 5, 2, 1000);
    assert.equal(world.walls.size, 1);
    const before = objects.faces(1300)[0].top;
    objects.apply([wallRow({ ageMs: 100 })], 1300, 0);
    assert.equal(objects.predictions.length, 0);
    assert.equal(world.walls.size, 1, 'the server wall stands in place of the prediction');
    assert.ok(world.walls.get(10));
    const [face] = objects.faces(1300);
    assert.equal(face.bornAt, 1000, 'drawn from the prediction\'s birth');
    near(face.top, before, 1e-9, 'the top does not drop back');
    near(face.top, 20 + 100 * 0.3, 1e-9, 'grown for 300 ms');
    near(wallHeight(world.walls.get(10), 1300), 20 + 100 * 0.1, 1e-9, 'its collision grows from the server\'s birth');
  });

  test('an old wall report or another owner\'s does not take the prediction', () => {
    for (const row of [wallRow({ ageMs: 1500 }), wallRow({ ownerId: 6 }), wallRow({ spellId: 2 })]) {
      const { objects } = objectsIn();
      objects.predictWall(spells.get(1), shape, 5, 2, 1000);
      objects.apply([row], 1300, 0);
      assert.equal(objects.predictions.length, 1, JSON.stringify(row));
    }
  });

  test('a refused wall cast removes the predicted wall at once; an unanswered prediction goes after 2 seconds', () => {
    const refused = objectsIn();
    refused.objects.predictWall(spells.get(1), shape, 5, 2, 1000);
    refused.objects.unpredict(1);
    assert.equal(refused.world.walls.size, 0);
    assert.deepEqual(refused.objects.faces(1000), []);
    const unanswered = objectsIn();
    unanswered.objects.predictWall(spells.get(1), shape, 5, 2, 1000);
    unanswered.objects.predictSign(spells.get(3), { x: 100, y: 100, z: 0 }, 5, 2, EAST, 1000);
    unanswered.objects.expire(2999);
    assert.equal(unanswered.objects.predictions.length, 2);
    unanswered.objects.expire(3001);
    assert.equal(unanswered.objects.predictions.length, 0);
    assert.equal(unanswered.world.walls.size, 0);
    assert.deepEqual(unanswered.objects.billboards(3001, true), []);
  });

  test('rows of unknown spells are skipped and the rest applies; a wall row not placed removes the wall', () => {
    const { world, objects } = objectsIn();
    objects.apply([wallRow({ spellId: 999 }), wallRow({ id: 11 }), signRow({ spellId: 0 }), signRow()], 1000, 0);
    assert.deepEqual([...objects.kept.keys()], [11]);
    assert.deepEqual([...objects.signs.keys()], [20]);
    objects.apply([wallRow({ id: 11, state: 3 })], 1100, 0);
    assert.equal(objects.kept.size, 0);
    assert.equal(world.walls.size, 0);
  });

  test('a rune set off or destroyed bursts at its place raised by half its height; removed it does not', () => {
    for (const [state, bursts] of [[4, 1], [2, 1], [3, 0], [5, 0]]) {
      const { objects } = objectsIn();
      objects.apply([signRow()], 1000, 0);
      const answered = objects.apply([signRow({ state })], 1100, 0);
      assert.equal(answered.length, bursts, `state ${state}`);
      if (bursts) assert.deepEqual([answered[0].x, answered[0].y, answered[0].z, answered[0].spell.id], [200, 300, 10, 3]);
      assert.equal(objects.signs.size, 0);
    }
  });

  test('a rune report takes over the rune prediction and keeps the earlier birth', () => {
    const { objects } = objectsIn();
    objects.predictSign(spells.get(3), { x: 200, y: 300, z: 0 }, 5, 2, EAST, 1000);
    objects.apply([signRow({ ageMs: 50 })], 1400, 0);
    assert.equal(objects.predictions.length, 0);
    assert.equal(objects.signs.get(20).bornAt, 1000);
    assert.equal(objects.billboards(1400, true).length, 1);
  });

  test('births and ends follow the clock offset; objects go 2 s after their end', () => {
    const { objects } = objectsIn();
    objects.apply([wallRow({ ageMs: 500, lifeMs: 1000 }), signRow({ ageMs: 500, lifeMs: 1000 })], 10000, 200);
    assert.equal(objects.kept.get(10).bornAt, 10000 - 200 - 500);
    assert.equal(objects.kept.get(10).until, 10000 - 200 + 1000);
    objects.expire(10800 + 2000);
    assert.equal(objects.size, 2);
    objects.expire(10801 + 2000);
    assert.equal(objects.size, 0);
  });

  test('10000 rows keep at most 1024 objects and stay bounded', () => {
    const { objects, world } = objectsIn();
    const rows = Array.from({ length: 10000 }, (_, i) => (i % 2 ? wallRow({ id: i, x: 100 + (i % 500), y: 100 + (i % 300) }) : signRow({ id: i })));
    objects.apply(rows, 1000, 0);
    assert.equal(objects.size, 1024);
    assert.ok(world.walls.size <= 1024);
    assert.ok(objects.faces(1000).length <= 4 * 1024);
  });
});

describe('trims and seals of server walls', () => {
  test('a wall cast through a thin wall is cut back and its faces show the cut span', () => {
    for (let seed = 1; seed <= 5; seed++) {
      seeded(seed, (random) => {
        const fence = 300 + random.int(10, 55);
        const world = room(10, 10, {}, { thins: [{ kind: 2, x1: fence, y1: 100, x2: fence, y2: 300, thickness: 4 }] });
        const objects = new SpellObjectSet({ arena: world.arena, spells });
        objects.apply([wallRow()], 1000, 0);
        const wall = world.walls.get(10);
        assert.ok(wall.x + wall.length / 2 <= fence, 'ends at the thin wall');
        const faces = objects.faces(1000);
        assert.equal(faces.length, 4);
        near(faces[0].t0, 0, 1e-9, 't0');
        near(faces[0].t1, (wall.x + wall.length / 2 - 240) / 120, 1e-9, 't1');
      });
    }
  });

  test('a wall whose end is 30 units from a solid wall stops a walking body between them', () => {
    const world = spellArena(['#######', '#.....#', '#.....#', '#....##', '#.....#', '#.....#', '#######'], { '.': open(0, 256) });
    const objects = new SpellObjectSet({ arena: world.arena, spells });
    objects.apply([wallRow({ x: 230, y: 224, startHeight: 100 })], 1000, 0);
    assert.equal(world.walls.get(10).seals.length, 1);
    world.clock.now = 1000;
    let walker = { body: { x: 312, y: 120, z: 0, vz: 0, grounded: true, peak: 0, air: false, ladder: null }, gait: { forward: 0 }, crouching: false };
    for (let i = 0; i < 180; i++) walker = walkerStep(world.arena, walker, { forward: true }, Math.PI / 2, DT).walker;
    assert.ok(walker.body.y < 224 - 20, `stopped at ${walker.body.y}`);
  });
});

describe('drawing and dispelling', () => {
  test('faces: four for a thick wall, one along a sheet; art from the texture number, translucency by team', () => {
    const { objects } = objectsIn();
    objects.apply([wallRow(), wallRow({ id: 11, spellId: 2, team: 7, x: 500 }), wallRow({ id: 12, spellId: 2, team: 2, x: 600 })], 1000, 0);
    const faces = objects.faces(2000).map((face) => ({ ...face }));
    assert.equal(faces.length, 6);
    assert.deepEqual(faces.slice(0, 4).map((face) => face.art), [5, 5, 5, 5]);
    assert.equal(faces[4].art, null, 'a texture outside the spell-wall art draws no face art');
    assert.equal(faces[4].translucency, 0, 'a team outside 0..3 uses team 0\'s table');
    assert.equal(faces[5].translucency, 4, 'team 2');
    const [side, back, end] = faces;
    assert.deepEqual([side.x1, side.y1, side.x2, side.y2].map(Math.round), [240, 204, 360, 204]);
    assert.deepEqual([back.x1, back.y1, back.x2, back.y2].map(Math.round), [360, 196, 240, 196]);
    assert.deepEqual([end.x1, end.y1, end.x2, end.y2].map(Math.round), [360, 204, 360, 196]);
    near(faces[4].x1, 468, 1e-9, 'a sheet along its middle');
    assert.equal(faces[0].top, 100);
  });

  test('rune billboards: their image, step, glow and translucency; never targets', () => {
    const { objects } = objectsIn();
    objects.apply([signRow({ ageMs: 0 }), signRow({ id: 21, kind: 3, spellId: 4 })], 1000, 0);
    const [rune, aura] = objects.billboards(1450, true);
    assert.deepEqual([rune.imagenum, rune.step, rune.glow, rune.translucencyTable, rune.noTarget], [70, 4, 15, 9, true]);
    assert.deepEqual([aura.imagenum, aura.step, aura.translucencyTable], [71, 6, null], 'born 100 ms before the report');
    assert.equal(objects.billboards(1450, false)[0].translucencyTable, null);
    assert.deepEqual(objects.signShapes(), [{ spellId: 3, x: 200, y: 300, z: 0, owner: 5, team: 2 }]);
  });

  test('dispell with two walls in front picks the nearer crossing, at the eye or the middle of the wall', () => {
    const { objects, world } = objectsIn();
    objects.apply([wallRow({ id: 1, y: 400, ageMs: 5000 }), wallRow({ id: 2, y: 250, ageMs: 5000 }), wallRow({ id: 3, x: 600, y: 300, ageMs: 5000 })], 10000, 0);
    world.clock.now = 10000;
    assert.equal(objects.dispellTarget(300, 100, 54, NORTH, 400)?.id, 2);
    assert.equal(objects.dispellTarget(300, 100, 54, NORTH, 100), null, 'beyond the range');
    assert.equal(objects.dispellTarget(300, 100, -10, NORTH, 400), null, 'the eye below their base');
    assert.equal(objects.dispellTarget(300, 500, 54, 2048, 400)?.id, 1, 'the other way');
  });
});
