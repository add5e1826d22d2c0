import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { GridMap } from '../../../web/arena/grid-map.js';
import { ChunkBuilder, RANGE_ERROR, checkPackedRange } from '../../../web/render/chunk-mesh.js';
import { encodeGrid } from '../../fixtures/gamefiles/grid.js';
import { ROOM, WALL } from './render-arena.js';

const gridOf = (width, height, cell) => new GridMap(encodeGrid({ width, height, cell }));
const plain = () => 16;

/** The vertices of a chunk as records. */
function vertices(grid, kx = 0, ky = 0) {
  const { vertices: data, count } = new ChunkBuilder(grid, plain).build(kx, ky);
  const out = [];
  for (let i = 0; i < count; i++) {
    const word = data[i * 4 + 3];
    out.push({ x: data[i * 4] / 4, y: data[i * 4 + 1] / 4, z: ((data[i * 4 + 2] << 16) >> 16) / 4, tex: word & 255, face: (word >> 8) & 7, kind: (word >> 11) & 3 });
  }
  return out;
}

describe('GPU chunk meshes', () => {
  test('a room: a floor and a ceiling per open cell, walls facing into it from the solid ring', () => {
    const grid = gridOf(3, 3, (x, y) => (x === 1 && y === 1 ? { ...ROOM, ceilH: 128, floorTex: 2, ceilTex: 3, wallTex: 1 } : { ...WALL, wallTex: 6 }));
    const list = vertices(grid);
    const floors = list.filter((v) => v.kind === 1);
    const ceilings = list.filter((v) => v.kind === 2);
    assert.equal(floors.length, 6);
    assert.ok(floors.every((v) => v.z === 0 && v.tex === 2));
    assert.ok(ceilings.every((v) => v.z === 128 && v.tex === 3));
    const walls = list.filter((v) => v.face !== 0);
    assert.equal(walls.length, 4 * 6, 'four walls around the one open cell');
    assert.ok(walls.every((v) => v.tex === 6 && (v.z === 0 || v.z === 128)));
    assert.deepEqual([...new Set(walls.map((v) => v.face))].sort(), [1, 2, 3, 4]);
  });

  test('beside open sky a wall reaches the higher floor plus 384', () => {
    const grid = gridOf(3, 1, (x) => (x === 1 ? { ...ROOM, ceilH: 32767, floorH: 10 } : { ...WALL, floorH: 50, ceilH: 50 }));
    const tops = vertices(grid).filter((v) => v.face !== 0).map((v) => v.z);
    assert.equal(Math.max(...tops), 50 + 384);
    assert.equal(Math.min(...tops), 10);
  });

  test('arenas beyond the packed range are refused', () => {
    assert.throws(() => checkPackedRange(gridOf(257, 2, () => ROOM)), { message: RANGE_ERROR });
    assert.throws(() => checkPackedRange(gridOf(4, 4, () => ({ ...ROOM, floorH: 8000 }))), { message: RANGE_ERROR });
    assert.throws(() => checkPackedRange(gridOf(4, 4, () => ({ ...ROOM, ceilH: -9000 }))), { message: RANGE_ERROR });
    assert.doesNotThrow(() => checkPackedRange(gridOf(256, 2, () => ({ ...ROOM, ceilH: 32767, roofH: 32767 }))));
  });
});
