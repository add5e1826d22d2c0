import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { GameFileStore } from '../../../web/gamefiles/index.js';
import { MiscDat, ObjectsDat, parseArenas, readArenas, readWorld } from '../../../web/arena/index.js';
import { FakeGameFiles } from '../../fakes/game-files.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';
import { encodeObjects } from '../../fixtures/gamefiles/objects.js';

const plainError = (message) => (error) => error.constructor === Error && error.message === message;

describe('ObjectsDat', () => {
  const torch = { slot: 4, imagenum: 12, thingClass: 2, frameMs: 150, radius: 8, height: 40, soundFrame: 1, effectSound: 2, lightPattern: 2, maxFlicker: 3, lightRadius: 5, effectPeriodMs: 9, ambientSound: 4, soundRange: 300, flickerRate: 500, flickerAmount: 60, name: 'Torch   ' };

  test('both sizes, every field, and look-ups by type', () => {
    for (const [size, variant] of [[16150, 'ao'], [16124, 'cv16124']]) {
      const file = new ObjectsDat(encodeObjects({ size, defs: [torch, { slot: 120, imagenum: 3 }] }));
      assert.equal(file.variant, variant);
      assert.deepEqual(file.defs[0], { ...torch, type: 5, name: 'Torch' });
      assert.equal(file.byType(5), file.defs[0]);
      assert.equal(file.byType(4), undefined);
      assert.deepEqual(file.unloadable.map((def) => def.slot), [120]);
    }
  });

  test('junk, skipped records and failures', () => {
    const junk = new ObjectsDat(encodeObjects({ defs: [{ slot: 120, id: 0, imagenum: 7, name: '' }], raw: [{ at: 130 * 116 + 96, bytes: [32, 32, 32, 0, 32] }] }));
    assert.deepEqual(junk.junk, [[120, 1]]);
    assert.deepEqual(junk.defs, []);
    const cases = [
      [encodeObjects({ size: 16149 }), 'OBJECTS.DAT is 16149 bytes, expected 16150 or 16124'],
      [encodeObjects({ defs: [{ slot: 12, id: 0, imagenum: 7 }] }), 'olist slot 12 has id 0'],
      [encodeObjects({ defs: [{ slot: 3, id: 9 }] }), 'olist slot 3 has id 9'],
      [encodeObjects({ tail: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] }), 'non-zero trailing bytes in OBJECTS.DAT'],
    ];
    for (const [bytes, message] of cases) assert.throws(() => new ObjectsDat(bytes), plainError(message));
  });
});

describe('MiscDat', () => {
  test('thin walls, textures, tiles, slopes and their operations', () => {
    const misc = new MiscDat(encodeMisc({
      thins: [
        { slot: 3, x1: 0, y1: 0, x2: 30, y2: 40, texture: 0x12, texture2: 5, kind: 1, enabled: 1, trigger: 7, height: 64 },
        { slot: 4, x1: 10, y1: 10, x2: 11, y2: 11, texlength: 99, kind: 2, trigger: 7, thickness: 6 },
      ],
      textures: [
        { slot: 0, name: 'sky', frames: ['sky1'] },
        { slot: 2, name: 'water', frames: ['w1', '0', '', 'w4'], animMs: 100, stepSound: 3, animFrames: 0, translucent: 1, colorTable: 5, randomChance: 30 },
        { slot: 5, name: '', frames: [' blank'] },
      ],
      tiles: [{ slot: 1, floorUp: (x, y) => x + 8 * y, ceilDown: (x) => x }],
      slopes: [{ slot: 0, dx: -5, dy: -7 }, { slot: 8, dx: 3, dy: 0 }],
      reserved: [{ at: 100, value: 1 }],
    }));
    const [door, fence] = misc.thins;
    assert.deepEqual([door.slot, door.texture, door.texture2, door.length(), door.effectiveTexlength(), door.effectiveTrigger(), door.effectiveThickness()], [3, 0x12, 5, 50, 50, 7, 4]);
    assert.deepEqual([fence.length(), fence.effectiveTexlength(), fence.effectiveTrigger(), fence.effectiveThickness()], [1, 99, 0, 6]);
    assert.deepEqual(misc.enabledThins, [door]);
    assert.equal(misc.textures.length, 3);
    assert.equal(misc.texture(0), misc.texture(1));
    assert.equal(misc.texture(1).name, 'sky');
    const water = misc.texture(3);
    assert.deepEqual([water.engineId, water.usedFrames(), water.frameCount(), water.inUse(), water.colorTable, water.randomChance], [3, ['w1', 'w4'], 1, true, 5, 30]);
    assert.equal(misc.texture(6).inUse(), false);
    assert.equal(misc.texture(2), undefined);
    const tile = misc.tile(2);
    assert.deepEqual([tile.floorUp[3 * 8 + 2], tile.ceilDown[3 * 8 + 2], tile.maxFloorUp(), tile.maxCeilDown()], [3 + 16, 3, 63, 7]);
    assert.deepEqual([misc.slope(1).magnitude(), misc.slope(9).dx, misc.slopes.length], [12, 3, 2]);
    assert.equal(misc.reservedIsZero, false);
    assert.equal(new MiscDat(encodeMisc()).reservedIsZero, true);
  });

  test('a size other than 81850 fails', () => {
    assert.throws(() => new MiscDat(new Uint8Array(81849)), plainError('MISC.DAT is 81849 bytes, expected 81850'));
  });
});

describe('World.dat', () => {
  test('teams, light, pools, shrines, generators and the grid, with their defaults', () => {
    const world = readWorld(iniText([
      ['chaos', { startx: 3, starty: 4, starta: 90 }],
      ['noteam', { StartX: 1, STARTY: 2 }],
      ['light', { ambient: 12 }],
      ['earthblooddefs', { numearthblood: 2 }],
      ['earthblood2', { power: 5, chaostexture: 9 }],
      ['earthblood1', { power: 1, power_original: 3 }],
      ['shrinedefs', { numshrines: 1 }],
      ['Shrine3', { power: 99 }],
      ['shrine1', { PoWeR: 10, alignment: 'Chaos', bias: 0 }],
      ['shrine1x', { power: 1 }],
      ['mongen4', { object: 7, maxnum: 2, xmaze: 5, ymaze: 6 }],
      ['map', { grid_id: 7 }],
    ]));
    assert.deepEqual(world.teams, {
      noteam: { startX: 1, startY: 2, startA: -1, raiseX: -1, raiseY: -1, raiseA: -1 },
      chaos: { startX: 3, startY: 4, startA: 90, raiseX: -1, raiseY: -1, raiseA: -1 },
    });
    assert.deepEqual(world.light, { ambient: 12, outdoor: -1, intensity: -1 });
    assert.deepEqual([world.declaredPools, world.declaredShrines, world.gridId], [2, 1, 7]);
    assert.deepEqual(world.pools, [
      { index: 1, power: 1, powerOriginal: 3, textures: [-1, -1, -1, -1] },
      { index: 2, power: 5, powerOriginal: -1, textures: [-1, 9, -1, -1] },
    ]);
    assert.deepEqual(world.shrines, [{ index: 1, power: 10, alignment: 'chaos', bias: 0 }]);
    assert.deepEqual(world.monGens, [{ index: 4, object: 7, maxnum: 2, chance: 0, timer: 0, x: 5, y: 6, single: 0 }]);
    assert.deepEqual(readWorld(''), { teams: {}, light: { ambient: -1, outdoor: -1, intensity: -1 }, declaredPools: 0, pools: [], declaredShrines: 0, shrines: [], monGens: [], gridId: -1 });
  });
});

describe('Arenas.dat', () => {
  test('arena sections in file order in any case; a missing file gives none', async () => {
    const text = iniText([['Arena10', { name: 'Castle', short_name: 'C', description: 'Stone', grid: 'grid10' }], ['arenadefs', { count: 2 }], ['arena2', {}]]);
    assert.deepEqual(parseArenas(text), [
      { index: 10, name: 'Castle', shortName: 'C', description: 'Stone', grid: 'grid10' },
      { index: 2, name: 'arena2', shortName: '', description: '', grid: '' },
    ]);
    const store = (fake) => new GameFileStore({ opts: { fetch: fake.fetch } });
    assert.deepEqual(await readArenas(store(new FakeGameFiles())), []);
    assert.equal((await readArenas(store(new FakeGameFiles({ 'Arenas.dat': text })))).length, 2);
  });
});
