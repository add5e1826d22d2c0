import assert from 'node:assert/strict';
import { test } from 'node:test';
import { figurePixels } from '../../../web/menus/figure-art.js';

test('a sprite frame becomes RGBA: column-major indices, 0 transparent, mirrored on request', () => {
  const palette = new Uint8Array(768);
  palette.set([10, 20, 30], 1 * 3);
  palette.set([200, 100, 50], 2 * 3);
  // 2 wide, 3 high, column by column: x 0 holds 1, 0, 2; x 1 holds 0, 2, 0.
  const frame = { width: 2, height: 3, columns: Uint8Array.of(1, 0, 2, 0, 2, 0) };
  const pixel = (figure, x, y) => [...figure.rgba.subarray((y * figure.width + x) * 4, (y * figure.width + x) * 4 + 4)];
  const plain = figurePixels(/** @type {any} */ ({ frame, mirrored: false }), palette);
  assert.deepEqual([plain.width, plain.height], [2, 3]);
  assert.deepEqual(pixel(plain, 0, 0), [10, 20, 30, 255]);
  assert.deepEqual(pixel(plain, 0, 1), [0, 0, 0, 0]);
  assert.deepEqual(pixel(plain, 1, 1), [200, 100, 50, 255]);
  const mirrored = figurePixels(/** @type {any} */ ({ frame, mirrored: true }), palette);
  assert.deepEqual(pixel(mirrored, 1, 0), [10, 20, 30, 255]);
  assert.deepEqual(pixel(mirrored, 0, 1), [200, 100, 50, 255]);
});
