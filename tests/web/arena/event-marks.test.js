import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BardEffects, BillboardPool, DoorSet, DruidEffects, GridMap, MASK_SIZE, MarkBoards, MarkMasks, MiscDat, RING_FX, buildMask, makeArena, markRadius,
} from '../../../web/arena/index.js';
import { encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';

// A corridor one cell wide and ten long (y 64..128), with a door across it at x = 192 and a
// raised step at cells 7 and 8 (60 up).
const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767 };
function corridor() {
  const grid = new GridMap(encodeGridMap(['############', '#......hh..#', '############'], { '.': open, h: { ...open, floorH: 60 } }));
  const misc = new MiscDat(encodeMisc({ thins: [{ slot: 0, enabled: 1, height: 256, kind: 1, x1: 192, y1: 64, x2: 192, y2: 128 }] }));
  grid.setMisc(misc);
  const doors = new DoorSet();
  doors.load(misc.thins, grid.width, grid.height);
  return { doors, arena: makeArena({ grid, doors }) };
}
const mark = (extra = {}) => ({ kind: 1, x: 130, y: 96, z: 0, radius: 128, endsAt: 2000, targetId: 0, ...extra });
/** The set cells' x range along the corridor's middle rows. */
function setColumns(mask) {
  const columns = new Set();
  for (let j = 0; j < MASK_SIZE; j++) for (let i = 0; i < MASK_SIZE; i++) if (mask[j * MASK_SIZE + i]) columns.add(i);
  return [...columns].sort((a, b) => a - b);
}

describe('event mark masks', () => {
  test('a closed door leaves its far side unmarked; walls and floors far below are never marked', () => {
    const { arena } = corridor();
    const columns = setColumns(buildMask(arena, mark()));
    const cell = 256 / MASK_SIZE;
    assert.ok(columns.length > 0);
    assert.ok(columns.every((i) => 2 + (i + 0.5) * cell < 192), `only this side: ${columns}`);
    const mask = buildMask(arena, mark());
    for (let j = 0; j < MASK_SIZE; j++) {
      const y = 96 - 128 + (j + 0.5) * cell;
      for (let i = 0; i < MASK_SIZE; i++) if (y < 64 || y > 128) assert.equal(mask[j * MASK_SIZE + i], 0, 'inside a wall');
    }
  });

  test('opening the door rebuilds the mask within 200 ms, and not more often', () => {
    const { arena, doors } = corridor();
    const masks = new MarkMasks({ arena });
    const [first] = masks.frame(1000, [mark({ endsAt: 5000 })]);
    const before = setColumns(first.mask.cells).length;
    doors.open(0, 1000);
    doors.update(1600);
    assert.equal(doors.openness(0), 1);
    const [same] = masks.frame(1100, [mark({ endsAt: 5000 })]);
    assert.equal(setColumns(same.mask.cells).length, before, 'under 200 ms since it was built');
    const [rebuilt] = masks.frame(1200, [mark({ endsAt: 5000 })]);
    assert.ok(setColumns(rebuilt.mask.cells).length > before, 'the far side is marked once the door is open');
    assert.equal(masks.built, 1);
    masks.frame(1216, [mark({ endsAt: 5000 })]);
    assert.equal(masks.built, 0, 'nothing changed: nothing built');
  });

  test('a radius of 65535 is clamped to 2048', () => {
    assert.equal(markRadius(mark({ radius: 65535 })), 2048);
    assert.equal(markRadius(mark({ radius: 0 })), 1);
    assert.equal(markRadius(mark({ radius: Number.NaN })), 1);
    const { arena } = corridor();
    const masks = new MarkMasks({ arena });
    const [drawn] = masks.frame(0, [mark({ radius: 65535 })]);
    assert.equal(drawn.radius, 2048);
  });

  test('one new mask a frame; a mark is drawn once its mask exists; at most 64 drawn', () => {
    const { arena } = corridor();
    const masks = new MarkMasks({ arena });
    const many = Array.from({ length: 3000 }, (_, i) => mark({ x: 80 + (i % 500), y: 70 + Math.floor(i / 500), radius: 65535, endsAt: 100000 }));
    const counts = [];
    for (let frame = 0; frame < 70; frame++) {
      const drawn = masks.frame(frame * 16, many);
      counts.push(drawn.length);
      assert.ok(masks.built <= 1);
    }
    assert.deepEqual(counts.slice(0, 3), [1, 2, 3]);
    assert.equal(counts.at(-1), 64);
    assert.ok(masks.masks.size <= 64);
  });

  test('marks long past are skipped, unused masks dropped, doubled marks drawn once', () => {
    const { arena } = corridor();
    const masks = new MarkMasks({ arena });
    assert.equal(masks.frame(2300, [mark()]).length, 1, '300 ms past still shows');
    assert.equal(masks.frame(2301, [mark()]).length, 0);
    assert.equal(masks.masks.size, 0);
    masks.frame(0, [mark()]);
    assert.equal(masks.frame(16, [mark(), mark()]).length, 1);
    assert.equal(masks.frame(32, [mark({ x: Number.NaN }), null]).length, 0);
  });
});

describe('mark billboards', () => {
  const { arena } = corridor();
  const art = (ready = [], parts = []) => {
    const asked = [];
    return { asked, ready: (key) => ready.includes(key), want: (key) => asked.push(key), hasPart: (key, part) => parts.includes(part), ringImage: 77 };
  };
  const drawnOf = (marks) => new MarkMasks({ arena }).frame(1000, marks);

  test('with the warning art: a decal that shrinks to impact, the impact part in the last 200 ms', () => {
    const boards = new MarkBoards(art(['meteor-warning'], ['impact']));
    const out = [];
    const pool = new BillboardPool();
    boards.build(out, pool, drawnOf([mark({ endsAt: 2500 })]), 1000, boards.art);
    assert.equal(out.length, 1);
    assert.deepEqual({ ...out[0].decal, mask: null }, { size: 256, art: 'meteor-warning', part: 'flight', frame: 10, mask: null });
    assert.equal(out[0].z, 0.5);
    assert.equal(out[0].noTarget, true);
    out.length = 0;
    pool.reset();
    boards.build(out, pool, drawnOf([mark({ endsAt: 1100 })]), 1000);
    assert.deepEqual([out[0].decal.part, out[0].decal.frame, out[0].decal.size], ["impact", 2, 256 * (0.8 + 0.2 * (100 / 1500))]);
  });

  test('without the art: ring sprites only where the mask is set, and the art asked for once', () => {
    const marks = art();
    const boards = new MarkBoards(marks);
    const out = [];
    const drawn = drawnOf([mark({ radius: 64, endsAt: 1000 })]);
    boards.build(out, new BillboardPool(), drawn, 1000);
    boards.build([], new BillboardPool(), drawn, 1016);
    assert.deepEqual(marks.asked, ['meteor-warning']);
    assert.ok(out.length > 0 && out.length < 14, `the ring in the corridor only: ${out.length}`);
    for (const sprite of out) {
      assert.ok(sprite.y > 64 && sprite.y < 128 && sprite.x < 192);
      assert.deepEqual([sprite.imagenum, sprite.glow, sprite.fx], [77, 31, RING_FX]);
    }
  });

  test('a pulse: the monster\'s art, else the harvest pulse, else a ring of 16', () => {
    const pulse = mark({ kind: 2, targetId: 9, endsAt: 5000 });
    const withMonster = new MarkBoards({ ...art(['wyrm-pulse']), pulseArt: (id) => (id === 9 ? 'wyrm-pulse' : null) });
    const out = [];
    withMonster.build(out, new BillboardPool(), drawnOf([pulse]), 1000);
    assert.deepEqual([out[0].decal.art, out[0].decal.size], ['wyrm-pulse', 256]);
    const harvest = [];
    new MarkBoards(art(['harvest-pulse'])).build(harvest, new BillboardPool(), drawnOf([pulse]), 1000);
    assert.equal(harvest[0].decal.art, 'harvest-pulse');
    const ring = [];
    const plain = art();
    new MarkBoards(plain).build(ring, new BillboardPool(), drawnOf([{ ...pulse, radius: 40 }]), 1000);
    assert.ok(ring.length > 0 && ring.length <= 16);
    assert.deepEqual(plain.asked, [], 'a pulse asks for no warning art');
  });
});

describe('class decals on the event marks\' floor masks', () => {
  const art = { ready: () => true, request() {}, frames: () => 4, frameMs: () => 100 };
  const decals = (effects, now, ...rest) => {
    const out = [];
    effects.billboards(out, new BillboardPool(), now, ...rest);
    return out.filter((board) => board.decal).map((board) => board.decal);
  };

  test('the Druid\'s floor marks lie on masks of the floor their centre sees, one built a frame; art that follows a body takes none', () => {
    const { arena } = corridor();
    const bodies = [{ id: 7, x: 130, y: 96, z: 0, dead: false }];
    const druid = new DruidEffects(art, {
      placeOf: (id) => bodies.find((body) => body.id === id) ?? null, bodies: () => bodies, allies: () => true, self: () => 1,
      signs: () => [], walls: () => [],
    }, new MarkMasks({ arena }));
    druid.impact({ casterId: 5, spellId: 401, x: 130, y: 96, z: 0, targetId: 0 }, 1000);
    druid.impact({ casterId: 5, spellId: 449, x: 130, y: 96, z: 0, targetId: 0 }, 1000);
    druid.effect({ id: 7, spellId: 462 }, 1000);
    const first = decals(druid, 1010);
    assert.deepEqual(first.map((decal) => [decal.art, decal.mask === null]), [['dr-snare-area', false], ['dr-colossus-aura', true]],
      'the second mark waits for its mask; the colossus aura follows its body unmasked');
    assert.deepEqual(Array.from(first[0].mask.cells), Array.from(buildMask(arena, { kind: 0, x: 130, y: 96, z: 0, radius: 96 })));
    const second = decals(druid, 1026);
    assert.deepEqual(second.map((decal) => decal.art), ['dr-snare-area', 'dr-upheaval', 'dr-colossus-aura']);
    const cell = 384 / MASK_SIZE;
    assert.ok(setColumns(second[1].mask.cells).every((i) => 130 - 192 + (i + 0.5) * cell < 192), 'nothing beyond the closed door');
  });

  test('the Bard\'s pulses lie on pulse masks, its bursts on mark masks, its song rings on none', () => {
    const { arena } = corridor();
    const bard = new BardEffects(art, new MarkMasks({ arena }));
    const placeOf = (id) => (id === 3 ? { x: 130, y: 96, z: 0 } : null);
    bard.bardSong({ bardId: 3, kind: 0, songId: 531, flags: 0, radius: 100, targets: [] }, 1000, placeOf);
    bard.bardSong({ bardId: 3, kind: 1, songId: 531, flags: 0, radius: 100, durationMs: 1000, targets: [] }, 1000, placeOf);
    decals(bard, 1010, placeOf, 1);
    const [ring, pulse] = decals(bard, 1026, placeOf, 1);
    assert.equal(ring.mask, null);
    assert.deepEqual(Array.from(pulse.mask.cells), Array.from(buildMask(arena, { kind: 2, x: 130, y: 96, z: 0, radius: pulse.size / 2 })));
  });
});
