// The Classic picture's place in a window and the widening of backgrounds by band cuts.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { classicCuts, classicLayout } from '../../../web/classic/stage/index.js';

describe('classicLayout', () => {
  const cases = [
    { name: 'Classic 1920x1080: whole scale 2, 60 above and below', window: { width: 1920, height: 1080 },
      want: { res: 2, shrunk: false, scale: 2, origin: { x: 320, y: 60 }, canvas: { width: 1280, height: 960 }, w: 640 } },
    { name: 'Classic 1600x1200: 2.5 fills only 0.8 at 2, so 2', window: { width: 1600, height: 1200 },
      want: { res: 2, shrunk: false, scale: 2, origin: { x: 160, y: 120 }, canvas: { width: 1280, height: 960 }, w: 640 } },
    { name: 'Classic 1000x700: a multiple of 1/160', window: { width: 1000, height: 700 },
      want: { res: 233 / 160, shrunk: false, scale: 233 / 160, origin: { x: 34, y: 0 }, canvas: { width: 932, height: 699 }, w: 640 } },
    { name: 'Classic 600x400: shrunk, the canvas stays 640 by 480', window: { width: 600, height: 400 },
      want: { res: 1, shrunk: true, scale: 133 / 160, origin: { x: 34, y: 0 }, canvas: { width: 640, height: 480 }, w: 640 } },
    { name: 'Wide 1920x1080: the height decides, 853 wide', window: { width: 1920, height: 1080, wide: true },
      want: { res: 2.25, shrunk: false, scale: 2.25, origin: { x: 0, y: 0 }, canvas: { width: 1919, height: 1080 }, w: 853 } },
    { name: 'Wide 3840x1080: the logical width stops at 1280', window: { width: 3840, height: 1080, wide: true },
      want: { res: 2.25, shrunk: false, scale: 2.25, origin: { x: 480, y: 0 }, canvas: { width: 2880, height: 1080 }, w: 1280 } },
    { name: 'Wide 1000x1000: narrower than 4:3 stays 640', window: { width: 1000, height: 1000, wide: true },
      want: { res: 1.5625, shrunk: false, scale: 1.5625, origin: { x: 0, y: 125 }, canvas: { width: 1000, height: 750 }, w: 640 } },
    { name: 'dpr 2: device pixels decide, CSS values are halved', window: { width: 960, height: 540, dpr: 2 },
      want: { res: 2, shrunk: false, scale: 1, origin: { x: 160, y: 30 }, canvas: { width: 1280, height: 960 }, w: 640 } },
    { name: 'a scale above 8 stops at 8', window: { width: 7680, height: 4320, dpr: 2 },
      want: { res: 8, shrunk: false, scale: 4, origin: { x: 2560, y: 1200 }, canvas: { width: 5120, height: 3840 }, w: 640 } },
    { name: 'wide with a dpr that is no number lays out 640 wide at dpr 1', window: { width: 1920, height: 1080, dpr: Number.NaN, wide: true },
      want: { res: 2.25, shrunk: false, scale: 2.25, origin: { x: 240, y: 0 }, canvas: { width: 1440, height: 1080 }, w: 640 } },
    { name: 'a window of no size lays out the smallest shrunk picture', window: { width: 0, height: Number.NaN },
      want: { res: 1, shrunk: true, scale: 0.25, origin: { x: 0, y: 0 }, canvas: { width: 640, height: 480 }, w: 640 } },
  ];
  for (const { name, window, want } of cases) {
    test(name, () => assert.deepEqual(classicLayout(window), want));
  }
});

describe('classicCuts', () => {
  /** @param {ReturnType<typeof classicCuts>} pieces */
  const total = (pieces) => pieces.reduce((sum, piece) => sum + piece.len, 0);

  test('the fill shorter than the band takes the band\'s first pixels', () => {
    assert.deepEqual(classicCuts(0, 300, 340, 640, 620), [
      { src: 0, len: 300, dst: 0, mirror: false },
      { src: 300, len: 20, dst: 300, mirror: false },
      { src: 340, len: 300, dst: 320, mirror: false },
    ]);
  });

  test('an unwidened picture keeps its head, whole band and tail', () => {
    assert.deepEqual(classicCuts(0, 300, 340, 640, 640).map((piece) => [piece.src, piece.len]), [[0, 300], [300, 40], [340, 300]]);
  });

  test('a fill longer than the band repeats it in plain and mirrored halves, then once whole', () => {
    const pieces = classicCuts(0, 300, 340, 640, 853);
    // fill 253, band 40: u = 213 over f = ceil(213 / 80) = 3 steps of 71, 71, 71
    assert.deepEqual(pieces, [
      { src: 0, len: 300, dst: 0, mirror: false },
      { src: 300, len: 36, dst: 300, mirror: false },
      { src: 300, len: 35, dst: 336, mirror: true },
      { src: 300, len: 36, dst: 371, mirror: false },
      { src: 300, len: 35, dst: 407, mirror: true },
      { src: 300, len: 36, dst: 442, mirror: false },
      { src: 300, len: 35, dst: 478, mirror: true },
      { src: 300, len: 40, dst: 513, mirror: false },
      { src: 340, len: 300, dst: 553, mirror: false },
    ]);
    assert.equal(total(pieces), 853);
  });

  test('uneven steps give the larger ones first', () => {
    const pieces = classicCuts(0, 10, 20, 30, 55);
    // fill 35, band 10: u = 25, f = 2, m = 13 then 12
    assert.deepEqual(pieces.map((piece) => [piece.len, piece.mirror]), [[10, false], [7, false], [6, true], [6, false], [6, true], [10, false], [10, false]]);
    assert.equal(total(pieces), 55);
  });

  test('the vertical stretch of the arena backdrop from 334 to 400 rows', () => {
    const pieces = classicCuts(0, 290, 320, 334, 400);
    assert.equal(total(pieces), 400);
    assert.equal(pieces.at(-1).dst + pieces.at(-1).len, 400);
    assert.ok(pieces.some((piece) => piece.mirror));
  });

  test('a band of no length adds nothing and a too short target keeps head and tail', () => {
    assert.deepEqual(classicCuts(0, 10, 10, 20, 50).map((piece) => piece.len), [10, 10]);
    assert.deepEqual(classicCuts(0, 300, 340, 640, 500).map((piece) => piece.len), [300, 300]);
  });
});
