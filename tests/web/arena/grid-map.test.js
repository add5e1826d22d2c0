import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { GridMap, MiscDat, reliefAt, reliefMax } from '../../../web/arena/index.js';
import { OPEN_CELL, SOLID_CELL, encodeGrid } from '../../fixtures/gamefiles/grid.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';

const plainError = (message) => (error) => error.constructor === Error && error.message === message;

describe('GRID.DAT layouts', () => {
  test('1000 slots read as "ao", 997 as "cv997"; other sizes and empty grids fail', () => {
    assert.equal(encodeGrid({ width: 2, height: 2 }).length, 4 + 2 * 2 * 38 + 1000 * 16);
    const ao = new GridMap(encodeGrid({ width: 2, height: 2 }));
    assert.deepEqual([ao.variant, ao.slots, ao.width, ao.height], ['ao', 1000, 2, 2]);
    assert.equal(new GridMap(encodeGrid({ width: 2, height: 2, slots: 997 })).variant, 'cv997');
    for (const slots of [998, 0, 1001]) {
      const bytes = encodeGrid({ width: 2, height: 2, slots });
      assert.throws(() => new GridMap(bytes), plainError(`GRID.DAT: ${bytes.length} bytes fits no known layout for 2x2`));
    }
    assert.throws(() => new GridMap(Uint8Array.of(...encodeGrid({ width: 2, height: 2 }), 0)), /fits no known layout for 2x2/);
    assert.throws(() => new GridMap(encodeGrid({ width: 0, height: 5, slots: 1000 })), plainError('GRID.DAT: 0x5 has no cells'));
    assert.throws(() => new GridMap(Uint8Array.of(1, 0)), plainError('GRID.DAT: 2 bytes is too short for its size'));
    assert.throws(() => new GridMap(Uint8Array.of(255, 255, 255, 255)), /fits no known layout for 65535x65535/);
  });

  test('cells, void cells, objects in slot order and field values', () => {
    const bytes = encodeGrid({
      width: 3,
      height: 2,
      cell: (x, y) => (x === 2 && y === 1 ? null : { ...OPEN_CELL, wallTex: 40000, mark: 250 + x, water: 0x1ff, f7: 7, f15: 15 }),
      objects: [{ slot: 5, type: 3, x: 100, y: 50, z: -4 }, { slot: 2, type: 9, x: 10, y: 20 }, { slot: 7, type: 0, x: 1, y: 1 }],
    });
    const grid = new GridMap(bytes);
    assert.deepEqual(grid.objects, [{ slot: 2, type: 9, x: 10, y: 20, z: 0 }, { slot: 5, type: 3, x: 100, y: 50, z: -4 }]);
    assert.equal(grid.cell(0, 0).wallTex, 40000);
    assert.deepEqual([grid.isVoid(2, 1), grid.isVoid(1, 1), grid.isVoid(-1, 0), grid.isVoid(3, 0)], [true, false, true, true]);
    assert.deepEqual([...grid.fields(9, 9)], new Array(19).fill(0));
    assert.equal(grid.waterDepth(0, 0), 255);
    assert.deepEqual([grid.fields(1, 0)[7], grid.fields(1, 0)[15]], [7, 15]);
    assert.equal(grid.isBodyWall(0, 0), true);
    assert.deepEqual(grid.stats(), { open: 5, solid: 0, void: 1, tiled: 0, objects: 2 });
    assert.deepEqual(grid.bounds(), { x0: 0, y0: 0, x1: 2, y1: 1 });
  });

  test('bounds of the cells that are not void; all void gives the whole grid', () => {
    const grid = new GridMap(encodeGrid({ width: 5, height: 4, cell: (x, y) => (x >= 1 && x <= 2 && y === 2 ? SOLID_CELL : null) }));
    assert.deepEqual(grid.bounds(), { x0: 1, y0: 2, x1: 2, y1: 2 });
    assert.deepEqual([grid.isSolid(1, 2), grid.isOpen(1, 2), grid.isSolid(0, 0)], [true, false, false]);
    assert.deepEqual(new GridMap(encodeGrid({ width: 5, height: 4, cell: () => null })).bounds(), { x0: 0, y0: 0, x1: 4, y1: 3 });
  });
});

describe('surfaces', () => {
  const misc = new MiscDat(encodeMisc({
    tiles: [{ slot: 2, floorUp: (x, y) => x * 10 + y, ceilDown: (x, y) => (x === 7 && y === 0 ? 30 : 1) }],
    slopes: [{ slot: 9, dx: 0x1f8, dy: -8 }],
  }));
  const gridOf = (cell) => {
    const grid = new GridMap(encodeGrid({ width: 2, height: 2, cell: () => cell }));
    grid.setMisc(misc);
    return grid;
  };

  test('tiles raise the floor and lower the ceiling per 8-unit square (x outer in memory, y outer in the file)', () => {
    const grid = gridOf({ ...OPEN_CELL, floorH: 100, ceilH: 300, tileId: 3 });
    assert.deepEqual([grid.surfaceAt(8 * 3 + 1, 8 * 5 + 2).floorH, grid.surfaceAt(64 + 8 * 3, 64 + 8 * 5).floorH], [135, 135]);
    assert.equal(grid.surfaceAt(8 * 7, 0).ceilH, 270);
    assert.equal(grid.surfaceAt(0, 8 * 7).ceilH, 299);
  });

  test('relief shapes and a ceiling of 32767 that never comes down', () => {
    const grid = gridOf({ ...OPEN_CELL, floorH: 10, ceilH: 32767, floorShape: 2, ceilShape: 1, tileId: 3 });
    const at = grid.surfaceAt(5, 40);
    assert.equal(at.floorH, 10 + 27 + 0 * 10 + 5);
    assert.equal(at.ceilH, 32767);
    const roofed = gridOf({ ...OPEN_CELL, ceilH: 500, ceilShape: 1 });
    assert.equal(roofed.surfaceAt(64 + 20, 30).ceilH, 500 - 20);
  });

  test('floor shapes 33 to 40 become slopes 1 to 8; built-in and Misc.dat slopes rise across the cell', () => {
    const shaped = gridOf({ ...OPEN_CELL, floorShape: 35, ceilShape: 0x128 });
    assert.deepEqual([shaped.fields(0, 0)[9], shaped.fields(0, 0)[16], shaped.fields(0, 0)[10], shaped.fields(0, 0)[17]], [0, 3, 0, 8]);
    // Slope 3 is (0, 32): the floor rises towards greater y.
    assert.deepEqual([0, 32, 63].map((y) => shaped.surfaceAt(10, y).floorH), [0, 16, 31]);
    // Slope 8 is (0, -16) on the ceiling: max(0, 16) comes off at y = 0, nothing at the far side.
    assert.deepEqual([0, 63].map((y) => shaped.surfaceAt(10, y).ceilH), [128 - 16, 128 - 0]);
    // Misc.dat slope 10: dx 0x1f8 reads as the signed byte -8, dy -8.
    const misc10 = gridOf({ ...OPEN_CELL, floorSlope: 10 });
    assert.deepEqual([misc10.surfaceAt(0, 0).floorH, misc10.surfaceAt(63, 63).floorH], [16, 0]);
    assert.equal(misc10.surfaceAt(0, 0, undefined, false).floorH, 0);
  });

  test('renderSurfaceAt keeps the fractions that the rounding drops', () => {
    const grid = gridOf({ ...OPEN_CELL, floorSlope: 1 });
    assert.equal(grid.surfaceAt(10.5, 3).floorH, 5);
    assert.equal(grid.renderSurfaceAt(10.5, 3).floorH, 5.25);
  });

  test('roofs: the surface a height is on, and the floor under a height', () => {
    const grid = gridOf({ ...OPEN_CELL, floorH: 0, ceilH: 200, roofH: 400, wallTex: 7, upperWallTex: 0, roofTex: 0, ceilTex: 9, upperCeilTex: 11, upperCeilH: 700 });
    const ground = grid.surfaceAtHeight(10, 10, 100);
    assert.deepEqual([ground.floorH, ground.ceilH], [0, 200]);
    const roof = grid.surfaceAtHeight(10, 10, 380, 20);
    assert.deepEqual([roof.floorH, roof.ceilH, roof.wallTex, roof.floorTex, roof.ceilTex], [400, 700, 7, 9, 11]);
    assert.equal(grid.upperCeil(grid.fields(0, 0)), 700);
    for (const value of [0, 32767, 768, 900]) assert.equal(grid.upperCeil(Object.assign(new Array(19).fill(0), { 14: value })), 32767);
    assert.deepEqual([grid.floorAtHeight(10, 10, 450), grid.floorAtHeight(10, 10, 50)], [400, 0]);
    assert.equal(gridOf(OPEN_CELL).floorAtHeight(10, 10, 800), 768);
  });

  test('openAt and segmentOpen', () => {
    const grid = new GridMap(encodeGrid({ width: 4, height: 1, cell: (x) => (x === 2 ? SOLID_CELL : x === 3 ? null : { ...OPEN_CELL, floorShape: x === 1 ? 12 : 0 }) }));
    grid.setMisc(misc);
    assert.deepEqual([grid.openAt(10, 10, 0), grid.openAt(10, 10, 127), grid.openAt(10, 10, 128), grid.openAt(10, 10, -1)], [true, true, false, false]);
    // Pattern 12 raises part of cell 1 by 128: the whole cell's band counts.
    assert.equal(grid.openAt(64 + 1, 1, 50), false);
    assert.equal(grid.segmentOpen(5, 5, 50, 60, 30, 50), true);
    assert.equal(grid.segmentOpen(5, 5, 50, 100, 5, 50), false, 'the raised circle of cell 1');
    assert.equal(grid.segmentOpen(5, 5, 50, 60, 5, 130), false, 'through the ceiling');
    assert.equal(grid.segmentOpen(5, 1, 50, 5, -3, 50), false, 'out of the grid');
  });

  test('objects: floors less water, world heights and whether they are placed', () => {
    const grid = new GridMap(encodeGrid({
      width: 2,
      height: 1,
      cell: (x) => (x === 0 ? { ...OPEN_CELL, floorH: 20, ceilH: 200, water: 8 } : { ...OPEN_CELL, floorH: 0, ceilH: 100, roofH: 400 }),
    }));
    assert.equal(grid.objectFloor(10, 10), 12);
    assert.equal(grid.objectWorldZ({ x: 10, y: 10, z: 5 }), 17);
    assert.equal(grid.objectWorldZ({ x: -10, y: 10, z: 5 }), 5);
    const cases = [
      [{ x: 10, y: 10, z: 0 }, 50, true],
      [{ x: 10, y: 10, z: 150 }, 50, false],
      [{ x: 10, y: 10, z: -9 }, 0, false],
      [{ x: 64 + 10, y: 10, z: 500 }, 60, true],
      [{ x: 64 + 10, y: 10, z: 50 }, 60, false],
      [{ x: 8192, y: 10, z: 0 }, 0, false],
      [{ x: 200, y: 10, z: 0 }, 0, false],
    ];
    for (const [object, height, placed] of cases) assert.equal(grid.objectPlaced(object, height), placed, JSON.stringify(object));
  });
});

describe('relief patterns', () => {
  const c = (d, r) => Math.max(0, r - Math.sqrt(r * r - d * d));
  test('values and highest values of the table', () => {
    const cases = [
      [0, 10, 10, 0], [1, 10, 20, 10], [1, 60, 5, 3], [2, 0, 9, 32], [2, 40, 9, 0], [3, 15, 0, 0], [3, 47, 0, 32], [3, 63, 0, 63],
      [4, 0, 0, Math.trunc(c(-30, 32))], [4, 32, 0, 0], [9, 32, 32, 64], [10, 32, 32, 32], [12, 32, 32, 128], [12, 0, 0, 0],
      [13, 63, 0, Math.trunc(63 - 63 * 63 / 128)], [17, 0, 40, 0], [21, 40, 2, Math.max(Math.trunc(2 - 4 / 128), Math.trunc(40 - 1600 / 128))],
      [33, 63, 0, 31], [34, 63, 0, 0], [38, 0, 0, 15], [40, 0, 0, 16], [40, 0, 63, 1], [45, 0, 0, Math.trunc(2 * c(-63, 64))],
      [49, 3, 0, 12], [49, 30, 0, 0], [49, 60, 0, 12], [50, 0, 60, 12], [51, 10, 10, 0], [255, 1, 1, 0],
    ];
    for (const [n, x, y, value] of cases) assert.equal(reliefAt(n, x, y), value, `pattern ${n} at ${x},${y}`);
    assert.deepEqual([reliefMax(0), reliefMax(9), reliefMax(12), reliefMax(40), reliefMax(60)], [0, 64, 128, 16, 0]);
  });
});

describe('placeholder repair', () => {
  const rocka = (slot, byFrame = false) => ({ slot, name: byFrame ? 'stone' : 'RockA', frames: [byFrame ? 'ROCKA' : 'rocka1'], animFrames: 1 });

  test('a rocka wall takes the texture whose spread reaches it first; other textures stay', () => {
    const walls = [[3, 7, 5]];
    const grid = new GridMap(encodeGrid({ width: 3, height: 1, cell: (x) => ({ ...OPEN_CELL, wallTex: walls[0][x] | 0x100 }) }));
    grid.setMisc(new MiscDat(encodeMisc({ textures: [rocka(6)] })));
    grid.repairPlaceholders();
    assert.deepEqual([0, 1, 2].map((x) => grid.fields(x, 0)[0]), [0x103, 0x103, 0x105]);
  });

  test('spreading goes breadth-first over 8 neighbours; fall-back fields count', () => {
    // Row 0: 4, rocka, rocka, rocka; row 1: rocka, rocka, rocka, 9.
    const wall = (x, y) => (y === 0 && x === 0 ? 4 : y === 1 && x === 3 ? 9 : 8);
    const grid = new GridMap(encodeGrid({
      width: 4,
      height: 2,
      cell: (x, y) => ({ ...OPEN_CELL, wallTex: wall(x, y), upperWallTex: x === 1 && y === 0 ? 8 : 0, roofTex: x === 0 && y === 0 ? 8 : 0, ceilTex: 2 }),
    }));
    grid.setMisc(new MiscDat(encodeMisc({ textures: [rocka(7, true)] })));
    grid.repairPlaceholders();
    assert.deepEqual([[0, 0], [1, 0], [2, 0], [3, 0], [0, 1], [1, 1], [2, 1], [3, 1]].map(([x, y]) => grid.fields(x, y)[0]), [4, 4, 9, 9, 4, 4, 9, 9]);
    assert.equal(grid.fields(1, 0)[11], 4, 'the upper wall set to a placeholder is repaired');
    assert.equal(grid.fields(2, 0)[11], 0, 'an upper wall of 0 stays 0');
    assert.equal(grid.fields(0, 0)[12], 2, 'a roof texture that is a placeholder takes the spread of the ceiling fall-back');
  });

  test('without placeholders nothing changes; texture 0 as a placeholder fills void cells', () => {
    const cell = (x, y) => (y === 0 ? null : { ...OPEN_CELL, wallTex: x === 0 ? 5 : 6, ceilTex: 3 });
    const plain = new GridMap(encodeGrid({ width: 3, height: 3, cell }));
    const before = plain.cells.slice();
    plain.setMisc(new MiscDat(encodeMisc({ textures: [{ slot: 4, name: 'brick', frames: ['brick'] }] })));
    plain.repairPlaceholders();
    assert.deepEqual(plain.cells, before);

    const filled = new GridMap(encodeGrid({ width: 3, height: 3, cell }));
    filled.setMisc(new MiscDat(encodeMisc({ textures: [rocka(0)] })));
    filled.repairPlaceholders();
    assert.deepEqual([filled.fields(1, 0)[0], filled.fields(1, 0)[2], filled.isVoid(1, 0)], [6, 3, true]);
  });
});
