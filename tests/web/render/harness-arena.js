// The generated arena the harness page draws: rooms, a raised cell, a patch of open sky with a
// sky picture, a door, a glass pane and sprite images; and the billboards of its frames.
import { ROOM, TEX, WALL, blockCim, renderArenaFiles } from './render-arena.js';

/** The walk image of class 0's default model, which the players' billboards show. */
export const HARNESS_WALK_IMAGE = 10;

export const HARNESS_PLAN = {
  width: 14,
  height: 12,
  cell: (x, y) => {
    if (x === 0 || y === 0 || x === 13 || y === 11) return WALL;
    if (x === 9 && y === 6) return { ...ROOM, floorH: 40, floorTex: TEX.brick };
    if (x >= 4 && x <= 6 && y >= 7) return { ...ROOM, ceilH: 32767 };
    if (x === 11 && y === 3) return WALL;
    return ROOM;
  },
  thins: [
    { slot: 0, kind: 1, enabled: 1, x1: 480, y1: 320, x2: 480, y2: 384, height: 128, texture: TEX.door, texlength: 64 },
    { slot: 1, kind: 2, enabled: 1, x1: 600, y1: 120, x2: 600, y2: 250, height: 120, texture: TEX.glass },
  ],
  sky: { width: 32, height: 16, rgb: (x, y) => [40 + x * 6, 60 + y * 8, 200 - y * 5] },
  images: [
    ['image1', { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 24, hbits: 40, color_table: 0 }],
    [`image${HARNESS_WALK_IMAGE}`, { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 24, hbits: 40, color_table: 0 }],
  ],
  cims: { 'BLOCK.CIM': blockCim(4, 8, 77) },
};

export const HARNESS_GRID = 7;

/** The billboards of the compared frames. */
export const HARNESS_BILLBOARDS = [
  { x: 560, y: 400, z: 0, imagenum: 1, height: 40, nameplate: { text: 'Aldric', color: '#fff' } },
  { x: 420, y: 250, z: 0, imagenum: 1, height: 40, noTarget: true },
];

export const harnessFiles = () => renderArenaFiles(HARNESS_PLAN);
