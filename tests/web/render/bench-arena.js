// A bigger generated arena for the renderers' benchmarks: 48 × 48 cells with pillars, raised
// and sunken floors, courtyards open to the sky, two-storey halls, doors and glass, and 32
// mages with nameplates walking a ring.
import { ROOM, TEX, WALL, blockCim, renderArenaFiles } from './render-arena.js';

const SIZE = 48;

/** @param {number} x @param {number} y */
function benchCell(x, y) {
  if (x === 0 || y === 0 || x === SIZE - 1 || y === SIZE - 1) return WALL;
  if (x % 6 === 3 && y % 6 === 3) return { ...WALL, wallTex: TEX.brick };
  if (x >= 20 && x <= 27 && y >= 20 && y <= 27) return { ...ROOM, ceilH: 32767, floorH: (x + y) % 3 === 0 ? 24 : 0 };
  if (x >= 8 && x <= 14 && y >= 30 && y <= 38) return { ...ROOM, ceilH: 200, roofH: 260, upperCeilH: 512, roofTex: TEX.floor };
  if ((x * 7 + y * 3) % 11 === 0) return { ...ROOM, floorH: 16, floorTex: TEX.brick };
  if ((x + y * 5) % 13 === 0) return { ...ROOM, floorH: -16 };
  return ROOM;
}

export const BENCH_PLAN = {
  width: SIZE,
  height: SIZE,
  cell: benchCell,
  thins: [
    ...Array.from({ length: 8 }, (_, i) => ({ slot: i, kind: 1, enabled: 1, x1: (6 + i * 5) * 64, y1: 10 * 64, x2: (6 + i * 5) * 64, y2: 11 * 64, height: 128, texture: TEX.door, texlength: 64 })),
    ...Array.from({ length: 4 }, (_, i) => ({ slot: 8 + i, kind: 2, enabled: 1, x1: (10 + i * 8) * 64, y1: 18 * 64, x2: (12 + i * 8) * 64, y2: 18 * 64, height: 120, texture: TEX.glass })),
  ],
  sky: { width: 64, height: 32, rgb: (x, y) => [40 + x * 3, 60 + y * 4, 200 - y * 3] },
  images: [['image1', { name: 'Block.cim', numviews: 1, wpixels: 8, wbits: 24, hbits: 56, color_table: 0 }]],
  cims: { 'BLOCK.CIM': blockCim(8, 16, 77) },
};

export const benchFiles = () => renderArenaFiles(BENCH_PLAN);

export { benchBillboards, benchCamera } from './harness/bench-frames.js';
