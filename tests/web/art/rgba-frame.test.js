import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { cutFrame, frameLevels } from '../../../web/art/index.js';

/** An atlas from rows of [r, g, b, a] texels. @param {number[][][]} rows */
function atlas(rows) {
  const height = rows.length;
  const width = rows[0].length;
  const rgba = new Uint8Array(width * height * 4);
  rows.forEach((row, y) => row.forEach((texel, x) => rgba.set(texel, (y * width + x) * 4)));
  return { width, height, rgba };
}

const texel = (frame, x, y) => {
  const c = frame.rgba[x * frame.ch + y];
  return [c & 255, (c >>> 8) & 255, (c >>> 16) & 255, c >>> 24];
};

describe('cutFrame', () => {
  const _ = [0, 0, 0, 0];
  const source = atlas([
    [_, _, _, _],
    [_, [200, 100, 50, 255], [10, 20, 30, 128], _],
    [_, _, [255, 255, 255, 255], _],
  ]);

  test('colours with brightness, light values, alpha rows per column, empty texels', () => {
    const frame = cutFrame(source, 1, 1, 2, 2, 8, 8, 3, 4, 1.5, 1);
    assert.deepEqual([frame.w, frame.h, frame.ox, frame.oy, frame.cw, frame.ch], [8, 8, 3, 4, 2, 2]);
    assert.deepEqual(texel(frame, 0, 0), [255, 150, 75, 255], 'each channel gained, held to 255');
    assert.deepEqual(texel(frame, 1, 0), [15, 30, 45, 128]);
    assert.deepEqual(texel(frame, 0, 1), [0, 0, 0, 0]);
    assert.deepEqual(texel(frame, 1, 1), [255, 255, 255, 255]);
    // light: round(max × alpha × 31 / 65025), then × intensity, at most 31
    assert.deepEqual([...frame.inten], [24, 0, 2, 31]);
    assert.deepEqual([...frame.top], [0, 0]);
    assert.deepEqual([...frame.bottom], [0, 1]);
    assert.equal(frame.emit, undefined);
    const strong = cutFrame(source, 1, 1, 2, 2, 8, 8, 0, 0, 1, 2);
    assert.deepEqual([...strong.inten], [31, 0, 4, 31]);
    const weak = cutFrame(source, 1, 1, 2, 2, 8, 8, 0, 0, 1, 0.5);
    assert.deepEqual([...weak.inten], [12, 0, 1, 16]);
  });

  test('the mask\'s red channel is the glow; texels outside the atlas stay empty', () => {
    const mask = atlas([[_, _, _, _], [_, [90, 1, 1, 255], [30, 0, 0, 0], _], [_, _, [7, 7, 7, 7], _]]);
    const frame = cutFrame(source, 1, 1, 2, 2, 4, 4, 0, 0, 1, 1, mask);
    assert.deepEqual([...frame.emit], [90, 0, 30, 7]);
    const edge = cutFrame(source, 3, 2, 3, 3, 4, 4, 0, 0, 1, 1);
    assert.equal(edge.rgba.every((c) => c === 0), true);
    assert.deepEqual([...edge.top], [-1, -1, -1]);
  });
});

describe('frameLevels', () => {
  test('a 3 × 3 crop halves to 2 × 2 with alpha-weighted colour', () => {
    const _ = [0, 0, 0, 0];
    const source = atlas([
      [[255, 0, 0, 255], [0, 0, 255, 85], [0, 255, 0, 255]],
      [_, _, _],
      [[100, 100, 100, 200], _, _],
    ]);
    const frame = cutFrame(source, 0, 0, 3, 3, 6, 6, 0, 0, 1, 1);
    const levels = frameLevels(frame, 2);
    assert.equal(levels.length, 2);
    assert.equal(levels[0], frame);
    const half = levels[1];
    assert.deepEqual([half.w, half.h, half.ox, half.oy, half.cw, half.ch], [3, 3, 0, 0, 2, 2]);
    // block (0,0): red at 255 and blue at 85 → alpha-weighted (255×255)/340, 0, (255×85)/340; alpha round(340 / 4)
    assert.deepEqual(texel(half, 0, 0), [191, 0, 64, 85]);
    assert.deepEqual(texel(half, 1, 0), [0, 255, 0, 64]);
    assert.deepEqual(texel(half, 0, 1), [100, 100, 100, 50]);
    assert.deepEqual(texel(half, 1, 1), [0, 0, 0, 0], 'a block with nothing stays empty');
    const light = (x, y) => frame.inten[x * 3 + y];
    assert.equal(half.inten[0], Math.round((light(0, 0) + light(1, 0)) / 4));
    assert.deepEqual([...half.top], [0, 0]);
    assert.deepEqual([...half.bottom], [1, 0]);
  });

  test('an odd offset shifts the blocks; the scale decides the count; the mask keeps its largest', () => {
    const full = [9, 9, 9, 255];
    const source = atlas([[full, full], [full, full]]);
    const mask = atlas([[[10, 0, 0, 0], [200, 0, 0, 0]], [[30, 0, 0, 0], [40, 0, 0, 0]]]);
    const frame = cutFrame(source, 0, 0, 2, 2, 8, 8, 1, 3, 1, 1, mask);
    const levels = frameLevels(frame, 8);
    assert.equal(levels.length, 4);
    const half = levels[1];
    assert.deepEqual([half.w, half.ox, half.oy, half.cw, half.ch], [4, 0, 1, 2, 2]);
    assert.deepEqual(texel(half, 0, 0), [9, 9, 9, 64], 'one texel of four');
    assert.deepEqual(texel(half, 1, 1), [9, 9, 9, 64]);
    assert.equal(half.emit[1 * 2 + 0], 200);
    assert.deepEqual(levels.map((level) => level.w), [8, 4, 2, 1]);
    assert.equal(frameLevels(frame, 1).length, 1);
    const tiny = frameLevels(cutFrame(source, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1), 4);
    assert.deepEqual(tiny.map((level) => [level.w, level.h, level.cw]), [[1, 1, 1], [1, 1, 1], [1, 1, 1]]);
  });
});
