import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { clampCamera, makeCamera } from '../../../web/render/camera.js';
import { GRAPHICS_PROFILES, graphicsSetting, onGraphicsSettingChange, setGraphicsSetting } from '../../../web/render/graphics-setting.js';
import { DISTANCE_LIGHT, FOV, distanceEntry, distanceLevel } from '../../../web/render/render-constants.js';
import { MemoryStorage, ThrowingStorage, sourceOf } from '../shell/storages.js';

describe('shared constants and the camera', () => {
  test('the field of view is about 86 degrees; distance light fades to 0 at 1600 units', () => {
    assert.equal(Math.round((FOV * 180) / Math.PI), 86);
    assert.deepEqual([0, 400, 800, 1600, 5000].map(distanceLevel), [32, 18, 8, 0, 0]);
    assert.equal(DISTANCE_LIGHT.length, 513);
    assert.deepEqual([DISTANCE_LIGHT[0], DISTANCE_LIGHT[256], DISTANCE_LIGHT[512]], [32, 8, 0]);
    assert.deepEqual([distanceEntry(-5), distanceEntry(800), distanceEntry(99999)], [0, 256, 512]);
  });

  test('NaN and huge camera values are clamped, the yaw wrapped to one turn', () => {
    const out = makeCamera();
    clampCamera({ x: NaN, y: 1e30, z: -Infinity, yaw: -Math.PI / 2, pitch: 9 }, out);
    assert.deepEqual(out, { x: 0, y: 1 << 20, z: -(1 << 20), yaw: 1.5 * Math.PI, pitch: 1.52 });
    clampCamera(null, out);
    assert.deepEqual(out, makeCamera());
    clampCamera({ x: 5, y: 6, z: 7, yaw: Infinity, pitch: NaN }, out);
    assert.deepEqual(out, makeCamera(5, 6, 7, 0, 0));
  });
});

describe('the graphics setting', () => {
  test('defaults by the arena look; other stored texts are ignored; listeners hear changes', () => {
    const storage = new MemoryStorage({ 'cv.graphics': 'ultra' });
    const source = sourceOf(storage);
    assert.equal(graphicsSetting('classic', source), 'classic');
    assert.equal(graphicsSetting('modern', source), 'enhanced');
    const heard = [];
    const stop = onGraphicsSettingChange((value) => heard.push(value));
    setGraphicsSetting('low', source);
    assert.equal(graphicsSetting('modern', source), 'low');
    stop();
    setGraphicsSetting('classic', source);
    assert.deepEqual(heard, ['low']);
    assert.equal(graphicsSetting('modern', sourceOf(new ThrowingStorage())), 'enhanced');
    setGraphicsSetting('classic', sourceOf(new ThrowingStorage()));
  });

  test('the profiles: Low stipples, draws 40 cells and takes 75 %', () => {
    assert.deepEqual(Object.values(GRAPHICS_PROFILES).map((p) => [p.label, p.smoothLight, p.stipple, p.drawDistanceCells, p.bufferScale]), [
      ['Enhanced', true, false, Infinity, null],
      ['Classic', false, false, Infinity, null],
      ['Low', false, true, 40, '75'],
    ]);
  });
});

describe('HD texture levels', () => {
  test('the level follows the texel footprint as a power of two; the game\'s own textures stay whole', async () => {
    const { levelFor } = await import('../../../web/render/column-caster.js');
    const frame = (size, lod = []) => ({ width: size, height: size, lod });
    const half = frame(128);
    const quarter = frame(64);
    const hd = frame(256, [half, quarter]);
    // 256 texels over 64 units: 4 texels a unit.
    assert.equal(levelFor(hd, 0.25), hd);
    assert.equal(levelFor(hd, 0.49), hd);
    assert.equal(levelFor(hd, 0.5), half);
    assert.equal(levelFor(hd, 1), quarter);
    assert.equal(levelFor(hd, 40), quarter);
    assert.equal(levelFor(hd, NaN), hd);
    const native = frame(8);
    assert.equal(levelFor(native, 100), native);
  });
});
