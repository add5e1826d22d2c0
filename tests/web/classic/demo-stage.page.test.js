// The Classic demo stage in headless Chromium through cv-serve and the fake game server with
// the generated art: every layout, the three font styles, HD on and off, kept as screenshots
// in test-output/classic/.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { startFakeGameServer } from '../../fakes/fake-game-server.js';
import { cvServe, root, startShell } from '../browser/serve.js';

const output = join(root, 'test-output', 'classic');
let server;
let shell;
let browser;

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  mkdirSync(output, { recursive: true });
  server = await startFakeGameServer();
  serveClassicArt(server, classicArtFolder(root));
  shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-classic-demo-')));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

/**
 * Opens the demo stage and waits until its art and fonts settled and a frame was painted.
 * @param {{ width: number, height: number }} viewport
 * @param {Record<string, string>} query
 */
async function openDemo(viewport, query = {}) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`http://127.0.0.1:${shell.port}/classic-demo.html?${new URLSearchParams(query)}`);
  await page.waitForFunction(() => document.documentElement.dataset.demoReady === '1', null, { timeout: 20000 });
  await page.waitForFunction(() => ['ready', 'off', 'none', 'failed'].includes(globalThis.cvClassicArt.status), null, { timeout: 20000 });
  await settle(page);
  return { context, page, problems };
}

/** Lets pending decodes land and the stage repaint. */
async function settle(page) {
  await page.evaluate(async () => {
    const art = globalThis.cvClassicArt;
    for (let i = 0; i < 50 && art.pending.size > 0; i++) await new Promise((resolve) => setTimeout(resolve, 50));
    await document.fonts.ready;
    globalThis.cvClassicStage.repaint();
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
}

/** The canvas pixels of a logical rectangle, as [r, g, b] means. */
function meanColour(page, rect) {
  return page.evaluate((box) => {
    const stage = globalThis.cvClassicStage;
    const { res } = stage.layout;
    const dx = Math.max(0, Math.floor((stage.layout.w - 640) / 2));
    const ctx = stage.canvas.getContext('2d');
    const data = ctx.getImageData(Math.round((box.x + dx) * res), Math.round(box.y * res), Math.round(box.w * res), Math.round(box.h * res)).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 3; c++) sum[c] += data[i + c];
    return sum.map((value) => Math.round(value / (data.length / 4)));
  }, rect);
}

const LAYOUTS = [
  { name: 'classic-1920x1080', viewport: { width: 1920, height: 1080 }, query: {}, canvas: { width: 1280, height: 960 }, w: 640 },
  { name: 'classic-1000x700', viewport: { width: 1000, height: 700 }, query: {}, canvas: { width: 932, height: 699 }, w: 640 },
  { name: 'classic-600x400', viewport: { width: 600, height: 400 }, query: {}, canvas: { width: 640, height: 480 }, w: 640 },
  { name: 'wide-1920x1080', viewport: { width: 1920, height: 1080 }, query: { wide: '1' }, canvas: { width: 1919, height: 1080 }, w: 853 },
  { name: 'wide-3840x1080', viewport: { width: 3840, height: 1080 }, query: { wide: '1' }, canvas: { width: 2880, height: 1080 }, w: 1280 },
];

describe('the demo stage at every layout', () => {
  for (const layout of LAYOUTS) {
    test(layout.name, async () => {
      const { context, page, problems } = await openDemo(layout.viewport, { ...layout.query, font: 'original' });
      const state = await page.evaluate(() => {
        const stage = globalThis.cvClassicStage;
        return { canvas: { width: stage.canvas.width, height: stage.canvas.height }, w: stage.layout.w, drawn: stage.recorder.stats.drawn, regions: stage.hitAreas().length };
      });
      assert.deepEqual(state.canvas, layout.canvas);
      assert.equal(state.w, layout.w);
      assert.ok(state.drawn > 0, 'painted through the recorder');
      assert.ok(state.regions >= 8, 'the controls and the pager declared their regions');
      await page.screenshot({ path: join(output, `${layout.name}.png`) });
      const paper = await meanColour(page, { x: 40, y: 430, w: 60, h: 20 });
      assert.ok(paper[0] + paper[1] + paper[2] > 300, `the blank paper is drawn: ${paper}`);
      if (layout.w > 640) {
        const edge = await page.evaluate(() => {
          const stage = globalThis.cvClassicStage;
          const data = stage.canvas.getContext('2d').getImageData(Math.floor(stage.canvas.width / 2), 4 * stage.layout.res, 1, 1).data;
          return [...data];
        });
        assert.ok(edge[3] === 255 && edge[0] > 60, 'the widened background covers the wide picture');
      }
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

describe('font styles and HD art', () => {
  const viewport = { width: 1280, height: 960 };
  const textBox = { x: 40, y: 104, w: 300, h: 100 };

  test('the three font styles draw the texts differently', async () => {
    const pictures = {};
    for (const font of ['original', 'smooth', 'readable']) {
      const { context, page, problems } = await openDemo(viewport, { font, hd: '0' });
      const ready = await page.evaluate(() => {
        const stage = globalThis.cvClassicStage;
        return { smooth: stage.kit.smooth.faces.size, readable: stage.kit.readable.ready, style: stage.kit.style };
      });
      assert.equal(ready.style, font);
      if (font === 'smooth') assert.equal(ready.smooth, 3, 'the three generated smooth packs loaded');
      if (font === 'readable') assert.equal(ready.readable, true, 'the Alegreya faces loaded');
      pictures[font] = await page.evaluate((box) => {
        const stage = globalThis.cvClassicStage;
        const { res } = stage.layout;
        const data = stage.canvas.getContext('2d').getImageData(box.x * res, box.y * res, box.w * res, box.h * res).data;
        let hash = 0;
        for (let i = 0; i < data.length; i++) hash = (Math.imul(hash, 31) + data[i]) | 0;
        return hash;
      }, textBox);
      await page.screenshot({ path: join(output, `font-${font}.png`) });
      assert.deepEqual(problems, []);
      await context.close();
    }
    assert.notEqual(pictures.original, pictures.smooth);
    assert.notEqual(pictures.original, pictures.readable);
    assert.notEqual(pictures.smooth, pictures.readable);
  });

  test('HD on draws the pack\'s art, and the tourney tab from the quests art with its own label', async () => {
    const on = await openDemo(viewport, { font: 'original' });
    const stats = await on.page.evaluate(() => globalThis.cvClassicArt.stats());
    assert.equal(stats.status, 'ready');
    assert.deepEqual(stats.skipped, []);
    const feats = await meanColour(on.page, { x: 278 + 4, y: 34 + 4, w: 10, h: 10 });
    const tourney = await meanColour(on.page, { x: 368 + 4, y: 34 + 4, w: 10, h: 10 });
    assert.ok(Math.abs(feats[0] - tourney[0]) < 12 && Math.abs(feats[2] - tourney[2]) < 12, `tourney plate ${tourney} like the HD tabs ${feats}`);
    const labels = await on.page.evaluate(() => {
      const stage = globalThis.cvClassicStage;
      const { res } = stage.layout;
      const read = (x) => {
        const data = stage.canvas.getContext('2d').getImageData((x + 20) * res, 40 * res, 48 * res, 14 * res).data;
        let hash = 0;
        for (let i = 0; i < data.length; i++) hash = (Math.imul(hash, 31) + data[i]) | 0;
        return hash;
      };
      return { quests: read(278), tourney: read(368) };
    });
    assert.notEqual(labels.quests, labels.tourney, 'the label was replaced');
    await on.page.screenshot({ path: join(output, 'hd-on-tourney.png') });
    assert.deepEqual(on.problems, []);

    const off = await openDemo(viewport, { font: 'original', hd: '0' });
    assert.equal(await off.page.evaluate(() => globalThis.cvClassicArt.status), 'off');
    const retailTourney = await meanColour(off.page, { x: 368 + 4, y: 34 + 4, w: 10, h: 10 });
    assert.notDeepEqual(retailTourney, tourney, 'HD off draws the retail-style tab');
    const paperOn = await meanColour(on.page, { x: 40, y: 430, w: 60, h: 20 });
    const paperOff = await meanColour(off.page, { x: 40, y: 430, w: 60, h: 20 });
    assert.ok(paperOn[0] - paperOn[2] < paperOff[0] - paperOff[2], `the HD paper is cooler: ${paperOn} against ${paperOff}`);
    await off.page.screenshot({ path: join(output, 'hd-off-tourney.png') });
    await on.context.close();
    await off.context.close();
  });

  test('a pack whose checksum does not match leaves retail pixels and tells the user once', async () => {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    await page.route('**/art/classic.json', async (route) => {
      const response = await route.fetch();
      const manifest = await response.json();
      for (const pack of manifest.packs) pack.sha256 = '0'.repeat(64);
      await route.fulfill({ response, json: manifest });
    });
    await page.goto(`http://127.0.0.1:${shell.port}/classic-demo.html?font=original`);
    await page.waitForFunction(() => globalThis.cvClassicArt?.status === 'failed', null, { timeout: 20000 });
    const state = await page.evaluate(() => ({ error: globalThis.cvClassicArt.error, secure: isSecureContext, told: globalThis.cvClassicArt.toldFailure }));
    assert.deepEqual(state, { error: 'pack checksum', secure: true, told: true });
    await context.close();
  });
});
