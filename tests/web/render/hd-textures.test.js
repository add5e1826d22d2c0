// An HD texture pack in the arena's texture set shows in the CPU and in the WebGL2 renderer's
// frames, the same in both, and the render workers draw it byte for byte as the page does.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openRenderHarness, shareOff } from './browser-harness.js';
import { HARNESS_BILLBOARDS } from './harness-arena.js';

const TOLERANCE = 0.04;
const CAMERA = { x: 352, y: 352, z: 32, yaw: 0.3, pitch: 0 };

let harness;
before(async () => {
  harness = await openRenderHarness();
});
after(async () => {
  await harness?.close();
});

/** @param {'cpu' | 'pool' | 'gpu'} kind @param {boolean} hd */
async function frameOf(kind, hd) {
  const { page } = harness;
  await page.evaluate((k) => window.harness.make(k), kind);
  const slots = await page.evaluate((on) => window.harness.hd(on), hd);
  const pixels = await page.evaluate(([camera, billboards]) => window.harness.frame(camera, 1000, billboards), [CAMERA, HARNESS_BILLBOARDS]);
  return { slots, pixels: Uint32Array.from(pixels) };
}

test('the HD wall texture replaces the native one in both renderers\' frames', async () => {
  const cpu = await frameOf('cpu', false);
  const cpuHd = await frameOf('cpu', true);
  const gl = await frameOf('gpu', false);
  const glHd = await frameOf('gpu', true);
  assert.deepEqual([cpu.slots, cpuHd.slots, glHd.slots], [0, 1, 1]);
  assert.ok(shareOff(cpu.pixels, cpuHd.pixels) > 0.2, `the CPU frame changed in ${shareOff(cpu.pixels, cpuHd.pixels)} of its pixels`);
  assert.ok(shareOff(gl.pixels, glHd.pixels) > 0.2, `the GL frame changed in ${shareOff(gl.pixels, glHd.pixels)} of its pixels`);
  assert.ok(shareOff(cpuHd.pixels, glHd.pixels) <= TOLERANCE, `CPU and GL differ in ${shareOff(cpuHd.pixels, glHd.pixels)} of the pixels`);
  const back = await frameOf('cpu', false);
  assert.deepEqual(back.pixels, cpu.pixels, 'without the pack the native frame comes back');
  const poolHd = await frameOf('pool', true);
  assert.deepEqual(poolHd.pixels, cpuHd.pixels, 'the workers draw the HD texture as the page does');
  const poolBack = await frameOf('pool', false);
  assert.deepEqual(poolBack.pixels, cpu.pixels, 'the workers drop the pack with the page');
});
