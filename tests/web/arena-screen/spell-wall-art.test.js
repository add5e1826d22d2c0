import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { SpellWallArt } from '../../../web/arena-screen/spell-wall-art.js';
import { GameFileStore } from '../../../web/gamefiles/index.js';
import { loadArena } from '../../../web/arena/index.js';
import { arenaFilesLoader } from '../../../web/menus/entry/arena-files.js';
import { FakeGameFiles } from '../../fakes/game-files.js';
import { makeArena } from '../../fixtures/gamefiles/arena.js';
import { WALL_INDICES, makeSpellWalls } from '../../fixtures/gamefiles/spell-walls.js';

const quick = { sleep: async () => {}, random: () => 0 };
const storeOf = (fake) => new GameFileStore({ opts: { ...quick, fetch: fake.fetch } });

/** A fake with the generated arena and, unless `walls` is false, the spell walls' textures. */
function gameFiles(walls = true) {
  const spellWalls = makeSpellWalls();
  const fake = new FakeGameFiles({ ...makeArena().files, ...(walls ? spellWalls.files : {}) });
  if (walls) fake.putDerived('walls', spellWalls.walls);
  return fake;
}

/** @param {Partial<import('../../../web/arena/spell-object-set.js').WallFace>} about */
function face(about) {
  return { x1: 0, y1: 0, x2: 64, y2: 0, z: 0, top: 80, art: 1, translucency: null, bornAt: 1000, spellId: 4, t0: 0, t1: 1, skin: null, step: 0, ...about };
}

describe('the spell walls\' textures loaded with the arena', () => {
  test('each wall by id with its frames in file order, unreadable frames and frameless walls left out', async () => {
    const fake = gameFiles();
    const { arena } = await arenaFilesLoader({ store: storeOf(fake), loadArena })(5, () => {});
    const walls = arena.wallTextures;
    assert.deepEqual([...walls.keys()].sort(), [1, 2]);
    const first = walls.get(1);
    assert.deepEqual(first.frames.map((frame) => frame.name), ['swall1a.pcx', 'swall1b.pcx']);
    assert.deepEqual([first.timer, first.translucent, first.frames[0].width, first.frames[0].columns[0]], [250, 0, 16, WALL_INDICES.first]);
    assert.equal(walls.get(2).translucent, 1);
    assert.equal(fake.requestsOf('/game-derived/data/walls.json').length, 1);
    assert.ok(!arena.warnings.some((line) => line.startsWith('spell walls')));
  });

  test('without the walls data the arena loads with no wall textures and a warning', async () => {
    const { arena } = await arenaFilesLoader({ store: storeOf(gameFiles(false)), loadArena })(5, () => {});
    assert.equal(arena.wallTextures.size, 0);
    assert.equal(arena.warnings.filter((line) => line.startsWith('spell walls: ')).length, 1);
  });
});

describe('SpellWallArt', () => {
  test('a face gets its wall\'s frame of the time since its birth, the checkerboard without one', async () => {
    const { arena } = await arenaFilesLoader({ store: storeOf(gameFiles()), loadArena })(5, () => {});
    const art = new SpellWallArt(arena.wallTextures);
    const names = (faces, now) => art.draw(faces, now).map((wall) => wall.frame.name);
    const faces = [face({}), face({ art: 3 }), face({ art: null }), face({ art: 9, bornAt: 0 })];
    // Frames of 250 ms from each face's birth at 1000: the first, the second, the first again.
    assert.deepEqual(names(faces.slice(0, 1), 1000), ['swall1a.pcx']);
    assert.deepEqual(names(faces.slice(0, 1), 1260), ['swall1b.pcx']);
    assert.deepEqual(names(faces.slice(0, 1), 1500), ['swall1a.pcx']);
    assert.deepEqual(names(faces.slice(0, 1), 400), ['swall1a.pcx'], 'before its birth: the first frame');
    assert.deepEqual(names(faces, 1260), ['swall1b.pcx', '(missing)', '(missing)', '(missing)']);
    assert.deepEqual(names([face({})], 1260), ['swall1b.pcx'], 'a reused record takes the next face\'s art');
  });

  test('see-through through the face\'s table, else the see-through texture\'s colour table, else not', async () => {
    const { arena } = await arenaFilesLoader({ store: storeOf(gameFiles()), loadArena })(5, () => {});
    const art = new SpellWallArt(arena.wallTextures);
    const cases = [
      { about: {}, table: -1 },
      { about: { translucency: 4 }, table: 4 },
      { about: { art: 2 }, table: 0 },
      { about: { art: 2, translucency: 3 }, table: 3 },
      { about: { art: 7, translucency: 2 }, table: 2 },
    ];
    const drawn = art.draw(cases.map(({ about }) => face(about)), 1000);
    assert.deepEqual(drawn.map((wall) => wall.table), cases.map(({ table }) => table));
  });

  test('the face\'s place, span and class art are passed on, in records the next call reuses', () => {
    const art = new SpellWallArt();
    const skin = { key: 'dr-wall-thorn', part: 'loop' };
    const first = art.draw([face({ x1: 5, y2: 9, z: 3, top: 40, t0: 0.25, t1: 0.5, skin, step: 6, spellId: 420 })], 0);
    const wall = first[0];
    assert.deepEqual([wall.x1, wall.y2, wall.z, wall.top, wall.t0, wall.t1, wall.skin, wall.step, wall.spellId], [5, 9, 3, 40, 0.25, 0.5, skin, 6, 420]);
    const again = art.draw([face({}), face({})], 10);
    assert.equal(again, first, 'the same list');
    assert.equal(again[0], wall, 'the same record');
    assert.equal(again[0].skin, null);
    assert.equal(art.draw([], 20).length, 0);
  });
});
