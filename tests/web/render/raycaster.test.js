import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { rgb565ToRgb } from '../../../web/art/index.js';
import { DISTANCE_LIGHT, FOV, distanceEntry } from '../../../web/render/render-constants.js';
import { Raycaster } from '../../../web/render/raycaster.js';
import { encodeMood, MOOD_NIGHT } from '../../../web/arena/index.js';
import { moodGrade } from '../../../web/render/mood-grade.js';
import { ROOM, TEX, WALL, arenaRaycaster, blockCim, loadRenderArena } from './render-arena.js';

// Every frame here is 64 × 48: P = 32 / tan(fov / 2), the horizon on row 24 when level.
const W = 64;
const H = 48;
const P = W / 2 / Math.tan(FOV / 2);
const EYE = { x: 352, y: 352, z: 32, yaw: 0, pitch: 0 };

/** Without lighting, the frames are lit by distance. */
const cpu = (arena, { lighting = false } = {}) => arenaRaycaster(arena, { width: W, height: H }, { lighting });

const abgr = ([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
/** The colour of a texel at a distance without a light map. */
const shaded = (arena, tex, index, d) => abgr(rgb565ToRgb(arena.textures.colFor(tex).entries[DISTANCE_LIGHT[distanceEntry(d)] * 256 + index]));
const pixel = (r, x, y) => r.buffers.cols[x * H + y];
const depthAt = (r, x, y) => r.buffers.surfaceDepth[x * H + y];

describe('the CPU renderer against hand-computed pixels', () => {
  let room;
  before(async () => {
    room = await loadRenderArena();
  });

  test('the floor row of distance d is h + 32·P/d, with the floor texel under it', () => {
    const r = cpu(room);
    assert.equal(r.render(EYE, [], 0), true);
    for (let y = 28; y < H; y++) {
      const d = (32 * P) / (y - 24);
      assert.ok(Math.abs(depthAt(r, 32, y) - d) < 1e-3, `row ${y}: ${depthAt(r, 32, y)} for ${d}`);
      const u = Math.floor(((EYE.x + d) * 4) / 64) % 4;
      const v = Math.floor((EYE.y * 4) / 64) % 4;
      assert.equal(pixel(r, 32, y), shaded(room, TEX.floor, 100 + u * 4 + v, d), `row ${y}`);
    }
  });

  test('the wall ahead: its texture column from where the ray meets the face, its row from the height', () => {
    const r = cpu(room);
    r.render(EYE, [], 0);
    // The face at x = 704 is 352 ahead; met at y = 352, half along the cell, mirrored moving +x.
    const top = Math.ceil(24 - ((256 - 32) * P) / 352);
    const bottom = Math.floor(24 + (32 * P) / 352);
    assert.deepEqual([top, bottom], [3, 27]);
    for (let y = top; y <= bottom; y++) {
      assert.equal(depthAt(r, 32, y), 352);
      const z = 32 + ((24 - y) / P) * 352;
      const v = Math.floor((-z * 8) / 64) & 7;
      assert.equal(pixel(r, 32, y), shaded(room, TEX.stone, 1 + 4 * 8 + v, 352), `row ${y}`);
    }
    // The ceiling above it.
    assert.ok(Math.abs(depthAt(r, 32, 0) - (224 * P) / 24) < 1e-3);
  });

  test('the sky colour where no sky picture is drawn, graded by the mood', async () => {
    const open = await loadRenderArena({ cell: (x, y) => (x === 0 || y === 0 || x === 11 || y === 11 ? WALL : { ...ROOM, ceilH: 32767 }) });
    const r = cpu(open);
    // From the far side the wall ahead (up to 384) leaves the top rows to the sky.
    const far = { ...EYE, x: 96 };
    r.render(far, [], 0);
    assert.equal(pixel(r, 32, 0), abgr([20, 28, 42]));
    assert.equal(depthAt(r, 32, 0), Infinity);
    const night = encodeMood({ mode: MOOD_NIGHT, step: 16 });
    r.setMood(night);
    r.render(far, [], 0);
    const grade = moodGrade(night);
    assert.equal(pixel(r, 32, 0), abgr([20, 28, 42].map((c, i) => Math.round(c * grade[i]))));
  });

  test('beside open sky a wall reaches the higher floor plus 384, and the sky is above it', async () => {
    const wide = await loadRenderArena({
      width: 16,
      cell: (x, y) => (x === 15 ? { ...WALL, floorH: 64, ceilH: 64 } : x === 0 || y === 0 || y === 11 ? WALL : { ...ROOM, ceilH: 32767 }),
    });
    const r = cpu(wide);
    r.render({ ...EYE, x: 96 }, [], 0);
    const d = 960 - 96;
    const top = Math.ceil(24 - ((64 + 384 - 32) * P) / d);
    assert.equal(top, 8);
    for (let y = 0; y < top; y++) assert.equal(depthAt(r, 32, y), Infinity, `row ${y} is sky`);
    for (let y = top; y <= 25; y++) assert.equal(depthAt(r, 32, y), d, `row ${y} is the wall`);
  });

  test('a door half open shows a gap, and its texture shifted along it by its openness', async () => {
    const doorway = await loadRenderArena({
      thins: [{ slot: 0, kind: 1, enabled: 1, x1: 480, y1: 320, x2: 480, y2: 384, height: 128, texture: TEX.door, texlength: 64 }],
    });
    const r = cpu(doorway);
    r.render(EYE, [], 0);
    assert.equal(depthAt(r, 32, 24), 128, 'the closed door');
    doorway.doors.doors.get(0).openness = 0.6;
    r.render(EYE, [], 0);
    assert.equal(depthAt(r, 32, 24), 352, 'the centre ray passes through the gap');
    // Column 28 meets the door 0.2667 along it: drawn from 0.8667 of its texture.
    const k = (2 * 28) / W - 1;
    const along = (352 + 128 * k * Math.tan(FOV / 2) - 320) / 64;
    const u = Math.floor(((along + 0.6) % 1) * 8);
    assert.equal(u, 6);
    assert.equal(depthAt(r, 28, 24), 128);
    assert.equal(pixel(r, 28, 24), shaded(doorway, TEX.door, 120 + u, 128));
  });

  test('of two see-through panes in a column only the nearer is blended', async () => {
    const panes = await loadRenderArena({
      thins: [
        { slot: 0, kind: 2, enabled: 1, x1: 448, y1: 256, x2: 448, y2: 448, height: 200, texture: TEX.glass },
        { slot: 1, kind: 2, enabled: 1, x1: 512, y1: 256, x2: 512, y2: 448, height: 200, texture: TEX.glass },
      ],
    });
    const plain = cpu(room);
    plain.render(EYE, [], 0);
    const behind = pixel(plain, 32, 24);
    const r = cpu(panes);
    r.render(EYE, [], 0);
    const once = panes.translucency.blend(16, behind, 0);
    assert.notEqual(once, behind);
    assert.equal(pixel(r, 32, 24), once);
    assert.notEqual(pixel(r, 32, 24), panes.translucency.blend(16, once, 0));
    assert.equal(depthAt(r, 32, 24), 352, 'panes leave the depth of what is behind');
    assert.equal(r.buffers.transCol[32 * 8], 96, 'the nearer pane is recorded for sprites behind it');
  });

  test('no billboard 24 units ahead or nearer; one at 25 is drawn lit at its feet', async () => {
    const arena = await loadRenderArena({
      images: [['image1', { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 32, color_table: 0 }]],
      cims: { 'BLOCK.CIM': blockCim(4, 8, 77) },
    });
    await arena.sprites.preload(1);
    const r = cpu(arena);
    r.render(EYE, [{ x: EYE.x + 24, y: EYE.y, z: 0, imagenum: 1, height: 32 }], 0);
    assert.equal(r.stats().billboards, 0);
    r.render(EYE, [{ x: EYE.x + 25, y: EYE.y, z: 0, imagenum: 1, height: 32 }], 0);
    assert.equal(r.stats().billboards, 1);
    assert.equal(pixel(r, 32, 30), shaded(arena, TEX.stone, 77, 25));
    assert.equal(depthAt(r, 32, 30), 25);
  });

  test('the sky picture wraps round: a full turn gives the same frame, the column follows the ray\'s angle', async () => {
    const arena = await loadRenderArena({
      cell: (x, y) => (x === 0 || y === 0 || x === 11 || y === 11 ? WALL : { ...ROOM, ceilH: 32767 }),
      sky: { width: 16, height: 8, rgb: (x, y) => [x * 16, y * 30, 200] },
    });
    const r = cpu(arena);
    r.render({ ...EYE, x: 96, yaw: 0.3 }, [], 0);
    const first = r.buffers.cols.slice();
    r.render({ ...EYE, x: 96, yaw: 0.3 + 2 * Math.PI }, [], 0);
    assert.deepEqual(r.buffers.cols, first);
    const { sky } = arena;
    const skyColumns = [...Array(W).keys()].filter((x) => depthAt(r, x, 0) === Infinity);
    assert.ok(skyColumns.length > 20);
    for (const x of skyColumns) {
      const angle = 0.3 + Math.atan((x - 32) / P);
      const column = ((Math.floor(angle * sky.pixelsPerRadian) % 16) + 16) % 16;
      const row = Math.max(0, Math.min(7, Math.floor(sky.horizonRow + ((0 - 24) * sky.pixelsPerRadian) / P)));
      assert.equal(pixel(r, x, 0), sky.abgr[row * 16 + column], `column ${x}`);
    }
  });
});

describe('the CPU renderer on bad input', () => {
  let arena;
  before(async () => {
    arena = await loadRenderArena({
      width: 14,
      height: 10,
      cell: (x, y) => (x >= 5 && x <= 7 && y >= 3 && y <= 5 ? null : x === 0 || y === 0 || x === 13 || y === 9 ? WALL : ROOM),
      images: [['image1', { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 32 }]],
      cims: { 'BLOCK.CIM': blockCim(4, 8, 77) },
    });
    await arena.sprites.preload(1);
  });

  const covered = (r) => r.buffers.cols.every((c) => c !== 0);

  test('eyes on cell borders, in void cells, outside the grid and NaN or huge cameras draw every pixel', () => {
    const r = cpu(arena, { lighting: true });
    const cameras = [
      { x: 320, y: 320, z: 32, yaw: 0, pitch: 0 },
      { x: 320, y: 320, z: 32, yaw: Math.PI / 2, pitch: 0 },
      { x: 384, y: 256, z: 32, yaw: Math.PI / 4, pitch: 0.4 },
      { x: 6 * 64 + 10, y: 4 * 64 + 10, z: 32, yaw: 1, pitch: 0 },
      { x: -500, y: 300, z: 40, yaw: 0.1, pitch: -0.3 },
      { x: 5000, y: 5000, z: 40, yaw: 4, pitch: 0 },
      { x: NaN, y: 1e300, z: -Infinity, yaw: NaN, pitch: 99 },
      { x: 300, y: 300, z: 5000, yaw: 2, pitch: -1.4 },
    ];
    for (const camera of cameras) {
      r.buffers.cols.fill(0);
      assert.equal(r.render(camera, [], 1000), true);
      assert.ok(covered(r), JSON.stringify(camera));
    }
  });

  test('no billboards, a thousand, and billboards with nonsense fields', () => {
    const r = cpu(arena, { lighting: true });
    const many = Array.from({ length: 1000 }, (_, i) => ({ x: 100 + (i % 40) * 17, y: 100 + Math.floor(i / 40) * 13, z: 0, imagenum: 1, facing: i * 37, nameplate: { text: `m${i}`, color: '#fff' } }));
    assert.equal(r.render(EYE, many, 0), true);
    assert.ok(r.stats().billboards > 0);
    const odd = [{ x: NaN, y: 0, z: 0, imagenum: 1 }, { x: 400, y: 352, z: 0, imagenum: 999 }, { x: 400, y: 352, z: 0, height: -5, fallbackColor: 3 }, null];
    assert.equal(r.render(EYE, odd, 0), true);
    assert.equal(r.render(EYE, null, 0), true);
  });

  test('without a world nothing is drawn', () => {
    const r = new Raycaster(null);
    assert.equal(r.render(EYE, [], 0), false);
    assert.equal(r.prepare(EYE, 0), false);
  });
});
