// Full-colour art (the richer art's character, prop, effect and skin frames) drawn by the CPU
// renderer and by WebGL2: the same picture within the tolerance, near and far (another level
// of the frame), opaque and see-through, and travelling skins turned the same way.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openRenderHarness, shareOff } from './browser-harness.js';

const TOLERANCE = 0.04;
const CAMERA = { x: 352, y: 352, z: 32, yaw: 0.3, pitch: 0 };
const BILLBOARDS = [
  { x: 430, y: 380, z: 0, imagenum: 1, height: 40 },
  { x: 560, y: 400, z: 0, imagenum: 1, height: 40, bright: 1.5 },
  { x: 700, y: 470, z: 0, imagenum: 1, height: 40 },
];

let harness;
before(async () => {
  harness = await openRenderHarness();
});
after(async () => {
  await harness?.close();
});

/** @param {'cpu' | 'gpu'} kind @param {boolean} colour @param {object[]} billboards */
async function frameOf(kind, colour, billboards) {
  const { page } = harness;
  await page.evaluate((k) => window.harness.make(k), kind);
  await page.evaluate((on) => window.harness.colourArt(on), colour);
  return Uint32Array.from(await page.evaluate(([camera, list]) => window.harness.frame(camera, 1000, list), [CAMERA, billboards]));
}

test('full-colour art: both renderers draw it within the tolerance, in place of the game\'s sprite', async () => {
  const seeThrough = BILLBOARDS.map((b) => ({ ...b, translucencyTable: 0 }));
  for (const [name, billboards] of [['opaque', BILLBOARDS], ['see-through', seeThrough]]) {
    const plain = await frameOf('cpu', false, billboards);
    const cpu = await frameOf('cpu', true, billboards);
    const gl = await frameOf('gpu', true, billboards);
    assert.ok(shareOff(plain, cpu) > 0.01, `${name}: the art changed ${(shareOff(plain, cpu) * 100).toFixed(2)} % of the CPU frame`);
    assert.ok(shareOff(cpu, gl) <= TOLERANCE, `${name}: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  }
  // Travelling skins: one turned a little, one a quarter turn, one scaled across and mirrored.
  const travelling = [
    { x: 430, y: 380, z: 0, imagenum: 1, height: 40, skin: { key: 'druid-thorn-shot', part: 'flight' }, travel: { x: -0.3, y: 1, z: 0.4 } },
    { x: 560, y: 400, z: 0, imagenum: 1, height: 40, skin: { key: 'druid-vine-lash', part: 'impact' }, travel: { x: 0, y: 0, z: 1 } },
    { x: 700, y: 470, z: 0, imagenum: 1, height: 40, skin: { key: 'druid-stampede', part: 'flight' }, travel: { x: 1, y: -1, z: 0 } },
  ];
  const plain = await frameOf('cpu', true, travelling.map((b) => ({ ...b, travel: undefined })));
  const cpu = await frameOf('cpu', true, travelling);
  const gl = await frameOf('gpu', true, travelling);
  assert.ok(shareOff(plain, cpu) > 0.01, `turning changed ${(shareOff(plain, cpu) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, gl) <= TOLERANCE, `travelling skins: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  assert.deepEqual(harness.problems, []);
});

test('floor decals: both renderers lay them on the floor within the tolerance', async () => {
  const decals = [
    { x: 420, y: 380, z: 0, imagenum: 1, decal: { art: 'scorch', part: 'decal', frame: 0, size: 48, mask: { n: 2, cells: [1, 0, 1, 1] } } },
    { x: 520, y: 330, z: 0, imagenum: 1, decal: { art: 'scorch', part: 'decal', frame: 0, size: 64, alpha: 0.6, bright: 1.3 } },
  ];
  const plain = await frameOf('cpu', false, decals);
  const cpu = await frameOf('cpu', true, decals);
  const gl = await frameOf('gpu', true, decals);
  assert.ok(shareOff(plain, cpu) > 0.02, `the decals changed ${(shareOff(plain, cpu) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, gl) <= TOLERANCE, `decals: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  assert.deepEqual(harness.problems, []);
});
