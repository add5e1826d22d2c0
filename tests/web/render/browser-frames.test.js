import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { BillboardPool, DEFAULT_VIEW_COLOURS, PlayerBoards, RemoteWalk } from '../../../web/arena/index.js';
import { openRenderHarness, shareOff } from './browser-harness.js';
import { HARNESS_BILLBOARDS, HARNESS_PLAN } from './harness-arena.js';
import { arenaRaycaster, loadRenderArena } from './render-arena.js';

// The GPU frame may differ from the CPU frame where a texel or an edge falls on the other side
// of a pixel's corner: at most this share of pixels by more than 8 in a channel.
const TOLERANCE = 0.04;
const CAMERAS = [
  { x: 352, y: 352, z: 32, yaw: 0.3, pitch: 0 },
  { x: 330, y: 300, z: 40, yaw: Math.PI / 2, pitch: 0 },
  { x: 200, y: 600, z: 32, yaw: -0.4, pitch: 0 },
  { x: 700, y: 500, z: 20, yaw: 3.5, pitch: 0 },
  { x: 352, y: 352, z: 32, yaw: 6.1, pitch: 0 },
];
const frame = (page, camera, now = 1000, billboards = HARNESS_BILLBOARDS) => page.evaluate(([c, n, b]) => window.harness.frame(c, n, b), [camera, now, billboards]);
const make = (page, kind, options = {}) => page.evaluate(([k, o]) => window.harness.make(k, o), [kind, options]);

describe('the renderers in headless Chromium', () => {
  let harness;
  before(async () => {
    harness = await openRenderHarness();
  });
  after(async () => {
    await harness?.close();
  });

  test('the page paints the generated arena with the CPU renderer exactly as Node does', async () => {
    const { page } = harness;
    await make(page, 'cpu');
    const arena = await loadRenderArena(HARNESS_PLAN);
    await arena.sprites.preload(1);
    const node = arenaRaycaster(arena, { width: 96, height: 60 });
    for (const camera of CAMERAS.slice(0, 3)) {
      const pixels = await frame(page, camera);
      node.render(camera, HARNESS_BILLBOARDS, 1000);
      assert.deepEqual(Uint32Array.from(pixels), node.buffers.cols, JSON.stringify(camera));
    }
  });

  for (const workers of [1, 2, 3]) {
    test(`with ${workers} module worker${workers > 1 ? 's' : ''} the frames are byte-identical to the page's`, async () => {
      const { page } = harness;
      await make(page, 'cpu');
      const alone = [];
      for (const camera of CAMERAS) alone.push(await frame(page, camera));
      await make(page, 'pool', { workers });
      for (const [i, camera] of CAMERAS.entries()) assert.deepEqual(await frame(page, camera), alone[i], JSON.stringify(camera));
      assert.equal(await page.evaluate(() => window.harness.poolFailed()), false);
    });
  }

  test('with workers, a door, a height, a light square and the mood changed on the page are drawn the same', async () => {
    const { page } = harness;
    await make(page, 'pool', { workers: 2 });
    await frame(page, CAMERAS[0]);
    await page.evaluate(() => window.harness.change());
    const pooled = await frame(page, CAMERAS[0], 1016);
    await make(page, 'cpu');
    await page.evaluate(() => window.harness.change());
    assert.deepEqual(await frame(page, CAMERAS[0], 1016), pooled);
  });

  test(`WebGL2 on the software GL draws the CPU renderer's frame within ${TOLERANCE * 100} % of pixels`, async () => {
    const { page } = harness;
    await page.reload();
    await page.waitForFunction(() => window.harness?.ready === true);
    await page.evaluate(() => window.harness.load());
    await make(page, 'cpu');
    const cpu = [];
    for (const camera of CAMERAS) cpu.push(await frame(page, camera));
    const version = await make(page, 'gpu');
    assert.match(version, /WebGL 2/);
    for (const [i, camera] of CAMERAS.entries()) {
      const share = shareOff(await frame(page, camera), cpu[i]);
      assert.ok(share <= TOLERANCE, `${JSON.stringify(camera)}: ${(share * 100).toFixed(2)} % off`);
    }
  });

  test('looking steeply down, the CPU renderer\'s steep view (also with module workers) and WebGL2\'s perspective agree', async () => {
    const { page } = harness;
    // The panorama's coarser sampling moves some more edges by a pixel.
    const steepTolerance = 0.06;
    for (const pitch of [-0.9, -1.1]) {
      const camera = { ...CAMERAS[0], pitch };
      await make(page, 'cpu');
      const cpu = await frame(page, camera, 1000, []);
      await make(page, 'pool', { workers: 3 });
      assert.deepEqual(await frame(page, camera, 1000, []), cpu, `pitch ${pitch} with workers`);
      await make(page, 'gpu');
      const share = shareOff(await frame(page, camera, 1000, []), cpu);
      assert.ok(share <= steepTolerance, `pitch ${pitch}: ${(share * 100).toFixed(2)} % off`);
    }
  });

  test('spell walls are drawn by both renderers within the tolerance', async () => {
    const { page } = harness;
    const frames = {};
    for (const kind of ['cpu', 'gpu']) {
      await make(page, kind);
      const without = await frame(page, CAMERAS[0]);
      await page.evaluate(() => window.harness.spellWall());
      frames[kind] = await frame(page, CAMERAS[0]);
      assert.ok(shareOff(frames[kind], without) > 0.05, `${kind}: the wall is drawn`);
    }
    const share = shareOff(frames.gpu, frames.cpu);
    assert.ok(share <= TOLERANCE, `${(share * 100).toFixed(2)} % off`);
  });

  test('the Enhanced and Low looks draw, Low with nothing past 40 cells', async () => {
    const { page } = harness;
    await make(page, 'gpu');
    const classic = await frame(page, CAMERAS[0]);
    for (const value of ['enhanced', 'low']) {
      await page.evaluate(async (v) => {
        const { GRAPHICS_PROFILES } = await import('/web/render/graphics-setting.js');
        window.harness.parts().renderer.graphics = GRAPHICS_PROFILES[v];
      }, value);
      const pixels = await frame(page, CAMERAS[0]);
      assert.ok(pixels && shareOff(pixels, classic) < 0.5, `${value} keeps the picture`);
    }
  });

  test('both renderers aim at the same billboard and see the wall ahead within 4 units', async () => {
    const { page } = harness;
    // Beside the door, which the GPU's wall distance does not see.
    const targets = [
      { x: 500, y: 290, z: 0, height: 56 },
      { x: 420, y: 288, z: 0, height: 56, noTarget: true },
      { x: 620, y: 298, z: 0, height: 56 },
    ];
    const look = { x: 352, y: 290, z: 40, yaw: 0, pitch: 0 };
    const results = {};
    for (const kind of ['cpu', 'gpu']) {
      await make(page, kind);
      const picks = [];
      const walls = [];
      for (const camera of [look, { ...look, yaw: 0.05 }, { ...look, yaw: 1.2 }, { ...CAMERAS[2] }, { ...CAMERAS[3] }]) {
        await frame(page, camera, 1000, targets);
        picks.push(await page.evaluate(([b, c]) => window.harness.hitscan(b, c), [targets, camera]));
        walls.push(await page.evaluate(() => window.harness.wallAhead()));
      }
      results[kind] = { picks, walls };
    }
    assert.deepEqual(results.gpu.picks, results.cpu.picks);
    assert.equal(results.cpu.picks[0], 0, 'the nearest targetable one, past an untargetable one');
    results.cpu.walls.forEach((wall, i) => assert.ok(Math.abs(wall - results.gpu.walls[i]) <= 4, `wall ${i}: ${wall} and ${results.gpu.walls[i]}`));
  });

  test("another player's billboard from PlayerBoards is drawn and aimed at by both renderers", async () => {
    const { page } = harness;
    const viewer = { characterClass: 0, team: 2, alive: true, freeForAll: false, teamMarks: true, allyBars: false, guildDisplay: 'tag', translucency: true };
    const shown = { id: 7, name: 'Brannoc', team: 1, characterClass: 0, dead: false, status: 0, x: 500, y: 290, z: 0, direction: 0, speed: 0, diedAt: null };
    const boards = [];
    new PlayerBoards(new RemoteWalk()).build(boards, new BillboardPool(), [shown], viewer, DEFAULT_VIEW_COLOURS, 1000);
    const camera = { x: 352, y: 290, z: 40, yaw: 0, pitch: 0 };
    for (const kind of ['cpu', 'gpu']) {
      await make(page, kind);
      const without = await frame(page, camera, 1000, []);
      assert.ok(shareOff(await frame(page, camera, 1000, boards), without) > 0.01, `${kind}: the player is drawn`);
      assert.equal(await page.evaluate(([b, c]) => window.harness.hitscan(b, c), [boards, camera]), 0, `${kind}: aimed at`);
    }
  });

  test('a lost context stops the GPU renderer, the CPU draws meanwhile, and it comes back on restore', async () => {
    const { page } = harness;
    await make(page, 'gpu');
    const before = await frame(page, CAMERAS[0]);
    assert.ok(before);
    await page.evaluate(() => window.harness.loseContext());
    await page.waitForFunction(() => window.harness.lost());
    assert.equal(await frame(page, CAMERAS[0]), null, 'render answers false while lost');
    await page.evaluate(() => window.harness.restoreContext());
    await page.waitForFunction(() => !window.harness.lost());
    const after = await frame(page, CAMERAS[0]);
    assert.ok(after);
    assert.ok(shareOff(after, before, 0) === 0, 'the same frame after the restore');
  });

  test('WebGL2 on bad input: cameras outside the grid or NaN, a thousand billboards, none', async () => {
    const { page } = harness;
    await make(page, 'gpu');
    const many = Array.from({ length: 1000 }, (_, i) => ({ x: 100 + (i % 40) * 17, y: 100 + Math.floor(i / 40) * 13, z: 0, imagenum: 1, facing: i * 37, nameplate: { text: `m${i}`, color: '#fff' } }));
    const cameras = [
      { x: -500, y: 300, z: 40, yaw: 0.1, pitch: -0.3 },
      { x: 5000, y: 5000, z: 40, yaw: 4, pitch: 0 },
      { x: null, y: 1e300, z: -1e300, yaw: null, pitch: 99 },
      { x: 320, y: 320, z: 32, yaw: 0, pitch: 1.2 },
    ];
    for (const camera of cameras) assert.ok(await frame(page, camera, 1000, []), JSON.stringify(camera));
    assert.ok(await frame(page, CAMERAS[0], 1000, many));
    assert.ok(await frame(page, CAMERAS[0], 1000, [null, { x: 'a' }, { x: 400, y: 352, z: 0, imagenum: 999 }]));
  });

  test('looking steeply up, the GPU sky fades to the average of the picture\'s top row', async () => {
    const { page } = harness;
    await make(page, 'gpu');
    const pixels = await frame(page, { x: 352, y: 576, z: 32, yaw: 0, pitch: 1.45 }, 1000, []);
    const top = Array.from({ length: 32 }, (_, x) => [40 + x * 6, 60, 200]);
    const average = [0, 1, 2].map((c) => top.reduce((sum, rgb) => sum + rgb[c], 0) / top.length);
    const centre = pixels[48 * 60 + 30] >>> 0;
    const rgb = [centre & 255, (centre >>> 8) & 255, (centre >>> 16) & 255];
    rgb.forEach((value, c) => assert.ok(Math.abs(value - average[c]) < 24, `channel ${c}: ${value} for ${average[c]}`));
  });

  test('a grey view tint turns the WebGL2 frame grey', async () => {
    const { page } = harness;
    await make(page, 'gpu');
    const k = [0.299, 0.587, 0.114];
    const grey = [...k, ...k, ...k];
    const identity = [1, 0, 0, 0, 1, 0, 0, 0, 1];
    await page.evaluate((m) => window.harness.viewTint(m), [grey, identity, identity]);
    const pixels = await frame(page, CAMERAS[0]);
    const spread = (c) => Math.max(c & 255, (c >>> 8) & 255, (c >>> 16) & 255) - Math.min(c & 255, (c >>> 8) & 255, (c >>> 16) & 255);
    assert.ok(pixels.every((c) => spread(c >>> 0) <= 2));
    await page.evaluate(() => window.harness.viewTint(null));
    assert.ok((await frame(page, CAMERAS[0])).some((c) => spread(c >>> 0) > 30));
  });

  test('no WebGL2, an arena beyond the packed range and a shader that does not compile throw for the screen to fall back', async () => {
    const { page } = harness;
    const errors = await page.evaluate(async () => {
      const { GlRenderer } = await import('/web/render/gl-renderer.js');
      const { makeProgram } = await import('/web/render/gl-programs.js');
      const taken = document.createElement('canvas');
      taken.getContext('2d');
      const out = [];
      try {
        new GlRenderer(taken);
      } catch (error) {
        out.push(error.message);
      }
      const ready = new GlRenderer(document.createElement('canvas'), { force: true });
      try {
        ready.setWorld({ width: 300, height: 4, cells: new Int16Array(300 * 4 * 19) }, null);
      } catch (error) {
        out.push(error.message);
      }
      ready.dispose();
      const gl = document.createElement('canvas').getContext('webgl2');
      try {
        makeProgram(gl, '#version 300 es\nvoid main() { gl_Position = vec4(0.0); }', '#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = nothing; }');
      } catch (error) {
        out.push(error.message.split('\n')[0]);
      }
      return out;
    });
    assert.equal(errors[0], 'WebGL2 unavailable');
    assert.equal(errors[1], 'GPU renderer: the arena exceeds the packed vertex range');
    assert.match(errors[2], /^shader: .*nothing/);
  });

  test('the page met no errors', () => {
    assert.deepEqual(harness.problems, []);
  });
});
