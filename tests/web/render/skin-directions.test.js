// A Bard skin drawn from 8 directions (a flight of 32 frames) shows the frame of the flight's
// direction relative to the viewer, direction × 4 + step mod 4; other skins keep their step.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { billboardLook, directedSkinStep } from '../../../web/render/billboard-look.js';

test('the direction relative to the viewer picks the frame of an 8-direction Bard skin', () => {
  const cases = [
    // key, part, frames, angle, step → the step shown
    ['bard-sharp-note', 'flight', 32, 0, 0, 0],
    ['bard-sharp-note', 'flight', 32, 255, 5, 1],
    ['bard-sharp-note', 'flight', 32, 256, 5, 5],
    ['bard-sharp-note', 'flight', 32, 1024, 2, 10],
    ['bard-sharp-note', 'flight', 32, 4095, 3, 3],
    ['bard-sharp-note', 'flight', 32, -512, 7, 31],
    ['bard-sharp-note', 'flight', 32, 3584 + 4096, 4, 28],
    ['bard-sharp-note', 'flight', 32, 2048, Number.NaN, 16],
    ['bard-sharp-note', 'flight', 16, 1024, 2, 2],
    ['bard-sharp-note', 'impact', 32, 1024, 2, 2],
    ['druid-thorn-shot', 'flight', 32, 1024, 2, 2],
  ];
  for (const [key, part, frames, angle, step, shown] of cases) {
    assert.equal(directedSkinStep(key, part, frames, angle, step), shown, `${key} ${part} ${frames} frames at ${angle}, step ${step}`);
  }
});

test('both renderers\' look choice asks the bank for the directed frame', () => {
  const asked = [];
  const sprites = /** @type {any} */ ({
    skins: { count: (key) => (key === 'bard-hush' ? 32 : 4) },
    skinLook: (key, part, image, step) => {
      asked.push([key, step]);
      return { key, step };
    },
  });
  billboardLook(sprites, { x: 0, y: 0, z: 0, imagenum: 30, step: 6, skin: { key: 'bard-hush', part: 'flight' } }, 1536);
  billboardLook(sprites, { x: 0, y: 0, z: 0, imagenum: 30, step: 6, skin: { key: 'bard-discord', part: 'flight' } }, 1536);
  assert.deepEqual(asked, [['bard-hush', 14], ['bard-discord', 6]]);
});
