// The Classic arena HUD in headless Chromium through cv-serve, the fake game server and the
// generated art: a scripted 60-second match (3600 frames, vitals, chat, toasts, flashes, hit
// markers, the clock and the map moving, the countdown to the start for its first 5 seconds,
// kill lines in the arena feed, an effect icon) with the recorder on against off, at scale 2 and in
// Classic Wide at 2.25. Prints the share of frames skipped, partial and full, ms per frame
// (median and p95), the share of pixels the recorder repainted and the share that changed.
// Run (after scripts/build): node benchmarks/web/classic-hud.bench.js
import { mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { classicArtFolder, serveClassicArt } from '../../tests/fakes/classic-art-files.js';
import { startFakeGameServer } from '../../tests/fakes/fake-game-server.js';
import { root, startShell } from '../../tests/web/browser/serve.js';

// Playwright is one of the test tools' packages.
const { chromium } = createRequire(new URL('../../tests/package.json', import.meta.url))('playwright-core');

const FRAMES = 3600;
const LAYOUTS = [
  { name: 'scale 2', viewport: { width: 1280, height: 960 }, wide: '0' },
  { name: 'Wide 2.25', viewport: { width: 1920, height: 1080 }, wide: '1' },
];

const server = await startFakeGameServer();
serveClassicArt(server, classicArtFolder(root));
const shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-classic-hud-bench-')));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });

/** @param {{ width: number, height: number }} viewport @param {string} wide @param {string} tab */
async function open(viewport, wide, tab) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript((stored) => {
    localStorage.setItem('cv.classic.arenaTab', stored);
    localStorage.setItem('cv.hud.arenaFeed', 'all');
  }, tab);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${shell.port}/classic-hud-demo.html?${new URLSearchParams({ wide, plan: '1', grid: '9' })}`);
  await page.waitForFunction(() => document.documentElement.dataset.demoReady === '1', null, { timeout: 30000 });
  await page.waitForFunction(() => globalThis.cvClassicArena.map() !== 'loading', null, { timeout: 30000 });
  await page.evaluate(async () => {
    await Promise.all([...globalThis.cvClassicHudDemo.kit.loads.values()]);
    await document.fonts.ready;
  });
  return { context, page };
}

/** One scripted minute with the recorder on or off; every frame is one synchronous repaint. */
function runMinute(page, cache) {
  return page.evaluate(({ frames, cache: on }) => {
    const { match } = globalThis.cvClassicHudDemo;
    const stage = globalThis.cvClassicStage;
    stage.setCache(on);
    match.frame = 0;
    match.countdown = { phase: 2, countS: 5, leftMs: 5000, at: match.now(), goAt: match.now() + 5000 };
    const before = JSON.parse(JSON.stringify(stage.recorder.stats));
    const times = [];
    for (let i = 0; i < frames; i++) {
      const started = performance.now();
      match.step();
      stage.repaint();
      times.push(performance.now() - started);
    }
    const after = stage.recorder.stats;
    times.sort((a, b) => a - b);
    const renders = after.renders - before.renders;
    const skipped = after.skipped - before.skipped;
    const partial = after.partial - before.partial;
    const full = renders - skipped - partial;
    const pixels = stage.canvas.width * stage.canvas.height;
    return {
      frames, skipped: on ? skipped / renders : 0, partial: on ? partial / renders : 0, full: on ? full / renders : 1,
      median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)],
      repainted: on ? ((after.partialPixels - before.partialPixels) + full * pixels) / (renders * pixels) : 1,
    };
  }, { frames: FRAMES, cache });
}

/** The share of the canvas's pixels that change from frame to frame, sampled every 7th frame, across the script's beats. */
function changedShare(page) {
  return page.evaluate((frames) => {
    const { match } = globalThis.cvClassicHudDemo;
    const stage = globalThis.cvClassicStage;
    const ctx = stage.canvas.getContext('2d');
    const { width, height } = stage.canvas;
    match.frame = 0;
    match.countdown = { phase: 2, countS: 5, leftMs: 5000, at: match.now(), goAt: match.now() + 5000 };
    let changed = 0;
    let samples = 0;
    for (let i = 0; i < frames; i++) {
      const sampled = i % 7 === 0;
      const before = sampled ? ctx.getImageData(0, 0, width, height).data : null;
      match.step();
      stage.repaint();
      if (!before) continue;
      const after = ctx.getImageData(0, 0, width, height).data;
      let count = 0;
      for (let p = 0; p < after.length; p += 4) {
        if (after[p] !== before[p] || after[p + 1] !== before[p + 1] || after[p + 2] !== before[p + 2] || after[p + 3] !== before[p + 3]) count += 1;
      }
      changed += count / (width * height);
      samples += 1;
    }
    return changed / samples;
  }, FRAMES);
}

const pct = (value) => `${(value * 100).toFixed(1)}%`;
try {
  for (const layout of LAYOUTS) {
    for (const tab of ['ready', 'map']) {
      const { context, page } = await open(layout.viewport, layout.wide, tab);
      const results = [];
      for (const cache of [true, false]) results.push({ recorder: cache ? 'on' : 'off', ...(await runMinute(page, cache)) });
      const share = await changedShare(page);
      console.log(`\n== ${layout.name} (${layout.viewport.width}x${layout.viewport.height}), ${tab} tab, ${FRAMES} frames; changed pixels per frame ${(share * 100).toFixed(3)}%`);
      console.log('recorder  skipped  partial  full    median ms  p95 ms  repainted');
      for (const r of results) {
        console.log(`${r.recorder.padEnd(9)} ${pct(r.skipped).padStart(7)}  ${pct(r.partial).padStart(7)}  ${pct(r.full).padStart(6)}  ${r.median.toFixed(3).padStart(9)}  ${r.p95.toFixed(3).padStart(6)}  ${pct(r.repainted).padStart(9)}`);
      }
      await context.close();
    }
  }
} finally {
  await browser.close();
  shell.child.kill();
  await server.close();
}
