// Full-colour art (the richer art's character, prop, effect and skin frames) drawn by the CPU
// renderer and by WebGL2: the same picture within the tolerance, near and far (another level
// of the frame), opaque and see-through, travelling skins turned the same way, the Bard's
// effect art on bodies, standing free and on the floor, and the Druid's floor art on its floor
// mask with its lash turned, a druid wall in its own art, and a Bard skin drawn from 8
// directions (their screenshots in test-output/class-art/).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { BardEffects, BillboardPool } from '../../../web/arena/index.js';
import { root } from '../browser/serve.js';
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

/** @param {'cpu' | 'gpu'} kind @param {boolean} colour @param {object[]} billboards @param {{ width: number, height: number }} [size] */
async function frameOf(kind, colour, billboards, size = undefined) {
  const { page } = harness;
  await page.evaluate(([k, options]) => window.harness.make(k, options), [kind, size]);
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

test('the Bard\'s art: both renderers draw its ring, pulse, marks and drum within the tolerance', async () => {
  const art = { ready: () => true, request() {}, frames: () => 1, frameMs: () => 100 };
  const effects = new BardEffects(art);
  const bodies = new Map([[3, { x: 470, y: 400, z: 0 }], [4, { x: 520, y: 330, z: 0 }], [5, { x: 620, y: 460, z: 0 }]]);
  const placeOf = (id) => bodies.get(id) ?? null;
  effects.bardSong({ bardId: 3, kind: 0, songId: 537, flags: 0, radius: 40, targets: [] }, 0, placeOf);
  effects.bardSong({ bardId: 3, kind: 1, songId: 537, flags: 0, radius: 20, durationMs: 1000, targets: [{ id: 4 }] }, 0, placeOf);
  effects.bardSong({ bardId: 3, kind: 2, songId: 587, flags: 0, radius: 224, durationMs: 8000, targets: [{ id: 5 }] }, 0, placeOf);
  effects.impact({ casterId: 3, spellId: 573, x: 560, y: 420, z: 0 }, 0);
  const list = [];
  effects.billboards(list, new BillboardPool(), 20, placeOf, 1);
  assert.equal(list.length, 6, 'ring, pulse, a mote and a shield, the mark, the drum');
  const billboards = JSON.parse(JSON.stringify(list));
  const { page } = harness;
  const size = { width: 240, height: 150 };
  const plain = await frameOf('cpu', false, billboards, size);
  const cpu = await frameOf('cpu', true, billboards, size);
  const output = join(root, 'test-output', 'class-art');
  mkdirSync(output, { recursive: true });
  await page.locator('#view').screenshot({ path: join(output, 'bard-art-cpu.png') });
  const gl = await frameOf('gpu', true, billboards, size);
  assert.ok(shareOff(plain, cpu) > 0.02, `the art changed ${(shareOff(plain, cpu) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, gl) <= TOLERANCE, `the Bard's art: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  assert.deepEqual(harness.problems, []);
});

test('the Druid\'s art: both renderers draw its floor mark on its floor mask and its lash turned, within the tolerance', async () => {
  const { page } = harness;
  const size = { width: 240, height: 150 };
  await page.evaluate(([k, options]) => window.harness.make(k, options), ['cpu', size]);
  const billboards = await page.evaluate(() => window.harness.druidArt());
  const unmasked = await page.evaluate(() => window.harness.druidArt(true));
  assert.deepEqual(billboards.map((b) => b.decal?.art ?? b.skin.key), ['dr-lash-yank', 'dr-snare-area']);
  const [lash, snare] = billboards;
  assert.ok(lash.travel && Math.abs(Math.hypot(lash.travel.x, lash.travel.y) - 1) < 1e-9, 'the yank travels along the lash');
  const cells = snare.decal.mask.cells;
  assert.ok(cells.some((c) => c === 1) && cells.some((c) => c === 0), 'the mask keeps the floor the mark sees and cuts the rest');
  const plain = await frameOf('cpu', false, billboards, size);
  const cpu = await frameOf('cpu', true, billboards, size);
  const output = join(root, 'test-output', 'class-art');
  mkdirSync(output, { recursive: true });
  await page.locator('#view').screenshot({ path: join(output, 'druid-art-cpu.png') });
  const cpuUnmasked = await frameOf('cpu', true, unmasked, size);
  const cpuUnturned = await frameOf('cpu', true, billboards.map((b) => ({ ...b, travel: null })), size);
  const gl = await frameOf('gpu', true, billboards, size);
  assert.ok(shareOff(plain, cpu) > 0.02, `the art changed ${(shareOff(plain, cpu) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, cpuUnmasked) > 0.005, `the mask changed ${(shareOff(cpu, cpuUnmasked) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, cpuUnturned) > 0.002, `the lash's turn changed ${(shareOff(cpu, cpuUnturned) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, gl) <= TOLERANCE, `the Druid's art: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  assert.deepEqual(harness.problems, []);
});

test('a druid wall in its own art: both renderers draw it with its holes within the tolerance; without the art, the palette art', async () => {
  const { page } = harness;
  const skin = { key: 'dr-wall-briar', part: 'flight' };
  /** @param {'cpu' | 'gpu'} kind @param {boolean} colour @param {boolean} wall @param {boolean} palette */
  const wallFrame = async (kind, colour, wall, palette) => {
    await page.evaluate((k) => window.harness.make(k), kind);
    await page.evaluate((on) => window.harness.colourArt(on), colour);
    if (wall) await page.evaluate(([s, p]) => window.harness.spellWall(s, p), [skin, palette]);
    return Uint32Array.from(await page.evaluate((camera) => window.harness.frame(camera, 1000, []), CAMERA));
  };
  const none = await wallFrame('cpu', true, false, false);
  const cpu = await wallFrame('cpu', true, true, false);
  const output = join(root, 'test-output', 'class-art');
  mkdirSync(output, { recursive: true });
  await page.locator('#view').screenshot({ path: join(output, 'druid-wall-cpu.png') });
  const gl = await wallFrame('gpu', true, true, false);
  assert.ok(shareOff(none, cpu) > 0.05, `the wall changed ${(shareOff(none, cpu) * 100).toFixed(2)} % of the CPU frame`);
  assert.ok(shareOff(cpu, gl) <= TOLERANCE, `the druid wall: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  const withPalette = await wallFrame('cpu', true, true, true);
  assert.deepEqual(withPalette, cpu, 'the skin art stands in for the palette art');
  const unloaded = await wallFrame('cpu', false, true, true);
  const bare = await wallFrame('cpu', false, true, false);
  const paletteOnly = await page.evaluate(async (camera) => {
    window.harness.spellWall(null, true);
    return window.harness.frame(camera, 1000, []);
  }, CAMERA);
  assert.deepEqual(unloaded, Uint32Array.from(paletteOnly), 'a skin the bank does not have leaves the palette art');
  assert.ok(shareOff(bare, unloaded) > 0.05, 'and the palette art is drawn');
  assert.deepEqual(harness.problems, []);
});

test('a Bard skin drawn from 8 directions: both renderers show the frame of the flight\'s direction to the viewer', async () => {
  const { page } = harness;
  /** @param {'cpu' | 'gpu'} kind @param {number} facing */
  const flightFrame = async (kind, facing) => {
    await page.evaluate((k) => window.harness.make(k), kind);
    await page.evaluate(() => window.harness.directedSkin());
    const flight = { x: 460, y: 390, z: 10, imagenum: 1, height: 40, facing, step: 1, skin: { key: 'bard-sharp-note', part: 'flight' } };
    return Uint32Array.from(await page.evaluate(([camera, list]) => window.harness.frame(camera, 1000, list), [CAMERA, [flight]]));
  };
  const toward = await flightFrame('cpu', 2048);
  const output = join(root, 'test-output', 'class-art');
  mkdirSync(output, { recursive: true });
  await page.locator('#view').screenshot({ path: join(output, 'bard-directions-cpu.png') });
  const away = await flightFrame('cpu', 0);
  assert.ok(shareOff(toward, away) > 0.01, `the direction changed ${(shareOff(toward, away) * 100).toFixed(2)} % of the CPU frame`);
  for (const [facing, cpu] of [[2048, toward], [0, away]]) {
    const gl = await flightFrame('gpu', facing);
    assert.ok(shareOff(cpu, gl) <= TOLERANCE, `facing ${facing}: CPU and GL differ in ${(shareOff(cpu, gl) * 100).toFixed(2)} % of the pixels`);
  }
  assert.deepEqual(harness.problems, []);
});
