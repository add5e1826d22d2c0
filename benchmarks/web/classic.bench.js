// The Classic stage in headless Chromium through cv-serve, the fake game server and the
// generated art, recorder on against off in one process: a static screen, one changing
// text, and a scripted 60-second HUD-like scene at scale 2 and Wide 2.25. Prints the share
// of frames skipped, partial and full, ms per frame (median and p95), the recorder's cache
// hit rates and the peak heap; glyphs per ms per font style; HD decode ms per level.
// Run (after scripts/build): node benchmarks/web/classic.bench.js
import { mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { classicArtFolder, serveClassicArt } from '../../tests/fakes/classic-art-files.js';
import { startFakeGameServer } from '../../tests/fakes/fake-game-server.js';
import { root, startShell } from '../../tests/web/browser/serve.js';

// Playwright is one of the test tools' packages.
const { chromium } = createRequire(new URL('../../tests/package.json', import.meta.url))('playwright-core');

const LAYOUTS = [
  { name: 'scale 2', viewport: { width: 1280, height: 960 }, wide: '0' },
  { name: 'Wide 2.25', viewport: { width: 1920, height: 1080 }, wide: '1' },
];

const server = await startFakeGameServer();
serveClassicArt(server, classicArtFolder(root));
const shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-classic-bench-')));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--enable-precise-memory-info'] });

/** @param {{ width: number, height: number }} viewport @param {Record<string, string>} query */
async function open(viewport, query) {
  const page = await browser.newPage({ viewport });
  await page.goto(`http://127.0.0.1:${shell.port}/classic-demo.html?${new URLSearchParams(query)}`);
  await page.waitForFunction(() => document.documentElement.dataset.demoReady === '1', null, { timeout: 30000 });
  await page.waitForFunction(() => ['ready', 'off', 'none', 'failed'].includes(globalThis.cvClassicArt.status), null, { timeout: 30000 });
  await page.evaluate(async () => {
    for (let i = 0; i < 100 && globalThis.cvClassicArt.pending.size > 0; i++) await new Promise((resolve) => setTimeout(resolve, 50));
  });
  return page;
}

/** Runs the scenes in the page; every frame is one synchronous repaint of the stage. */
function runScenes(page) {
  return page.evaluate(() => {
    const { kit, stage, DemoScreen } = globalThis.cvClassicDemo;
    const demo = new DemoScreen(kit);
    const scenes = {
      static: { frames: 600, screen: () => demo, step: () => {} },
      'one text': {
        frames: 600,
        screen: () => {
          let n = 0;
          return { render(ctx, s) { demo.render(ctx, s); kit.text(ctx, `Clock ${Math.floor(n / 60)}:${String(n % 60).padStart(2, '0')}`, 6, 0, 500, 150); }, step: () => { n += 1; } };
        },
      },
      'HUD 60 s': {
        frames: 3600,
        screen: () => {
          let frame = 0;
          const chat = [];
          return {
            render(ctx, s) {
              demo.render(ctx, s);
              const seconds = Math.floor(frame / 60);
              kit.text(ctx, `Time ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`, 6, 0, 500, 120);
              const health = 100 - (Math.floor(frame / 15) % 100);
              ctx.fillStyle = '#601010';
              ctx.fillRect(500, 150, 100, 8);
              ctx.fillStyle = '#e03020';
              ctx.fillRect(500, 150, health, 8);
              chat.forEach((line, i) => kit.text(ctx, line, 9, 0, 380, 300 + i * 12));
            },
            step() {
              frame += 1;
              if (frame % 300 === 0) {
                chat.push(`Player ${frame / 300}: shrine taken at ${Math.floor(frame / 60)} s`);
                if (chat.length > 4) chat.shift();
              }
            },
          };
        },
      },
    };
    const results = [];
    for (const [name, scene] of Object.entries(scenes)) {
      for (const cache of [true, false]) {
        const screen = scene.screen();
        stage.setCache(cache);
        stage.show({ render: (ctx, s) => screen.render(ctx, s) });
        const before = JSON.parse(JSON.stringify(stage.recorder.stats));
        const times = [];
        let heap = 0;
        for (let i = 0; i < scene.frames; i++) {
          (screen.step ?? (() => {}))();
          const started = performance.now();
          stage.repaint();
          times.push(performance.now() - started);
          if (i % 60 === 0) heap = Math.max(heap, performance.memory?.usedJSHeapSize ?? 0);
        }
        const after = stage.recorder.stats;
        times.sort((a, b) => a - b);
        const renders = after.renders - before.renders;
        const skipped = after.skipped - before.skipped;
        const partial = after.partial - before.partial;
        const hits = after.textHits - before.textHits;
        const misses = after.textMisses - before.textMisses;
        const memoHits = after.memoHits - before.memoHits;
        const memoMisses = after.memoMisses - before.memoMisses;
        results.push({
          scene: name, recorder: cache ? 'on' : 'off', frames: scene.frames,
          skipped: cache ? skipped / renders : 0, partial: cache ? partial / renders : 0, full: cache ? (renders - skipped - partial) / renders : 1,
          median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)],
          textHitRate: hits + misses ? hits / (hits + misses) : 0, memoHitRate: memoHits + memoMisses ? memoHits / (memoHits + memoMisses) : 0, chunks: stage.recorder.chunks.size, heapMb: heap / 1048576,
        });
      }
    }
    return results;
  });
}

/** Glyphs drawn per millisecond in each font style, on a plain canvas at scale 2. */
function glyphRates(page) {
  return page.evaluate(async () => {
    const { kit } = globalThis.cvClassicDemo;
    await kit.smooth.load();
    await kit.readable.load();
    const canvas = document.createElement('canvas');
    canvas.width = 1280;
    canvas.height = 960;
    const ctx = canvas.getContext('2d');
    ctx.setTransform(2, 0, 0, 2, 0, 0);
    const line = 'The quick brown fox jumps over the lazy dog 0123456789';
    const rates = {};
    for (const style of ['original', 'smooth', 'readable']) {
      kit.style = style;
      for (let i = 0; i < 50; i++) kit.text(ctx, line, 6, 0, 10, 10 + (i % 40) * 10);
      const started = performance.now();
      let glyphs = 0;
      while (performance.now() - started < 400) {
        for (let i = 0; i < 40; i++) kit.text(ctx, line, 6, i % 6, 10, 10 + i * 10);
        glyphs += 40 * line.length;
      }
      ctx.getImageData(0, 0, 1, 1);
      rates[style] = glyphs / (performance.now() - started);
    }
    return rates;
  });
}

/** HD decode milliseconds per level: every asset of the pack decoded afresh at 1, 2 and 4. */
function decodeTimes(page) {
  return page.evaluate(async () => {
    const { art } = globalThis.cvClassicDemo;
    const out = {};
    for (const level of [1, 2, 4]) {
      const times = [];
      for (const asset of art.pack.byId.values()) {
        art.pictures.delete(asset.id);
        const started = performance.now();
        art.picture(asset, level);
        await Promise.all([...art.pending.values()]);
        times.push(performance.now() - started);
      }
      out[level] = { assets: times.length, totalMs: times.reduce((a, b) => a + b, 0), largestMs: Math.max(...times) };
    }
    return out;
  });
}

const pct = (value) => `${(value * 100).toFixed(1)}%`;
try {
  for (const layout of LAYOUTS) {
    const page = await open(layout.viewport, { font: 'original', wide: layout.wide });
    const results = await runScenes(page);
    console.log(`\n== ${layout.name} (${layout.viewport.width}x${layout.viewport.height})`);
    console.log('scene       recorder  frames  skipped  partial  full    median ms  p95 ms  text hits  memo hits  chunks  peak heap MB');
    for (const r of results) {
      console.log(`${r.scene.padEnd(11)} ${r.recorder.padEnd(9)} ${String(r.frames).padStart(6)}  ${pct(r.skipped).padStart(7)}  ${pct(r.partial).padStart(7)}  ${pct(r.full).padStart(6)}  ${r.median.toFixed(3).padStart(9)}  ${r.p95.toFixed(3).padStart(6)}  ${pct(r.textHitRate).padStart(9)}  ${pct(r.memoHitRate).padStart(9)}  ${String(r.chunks).padStart(6)}  ${r.heapMb.toFixed(1).padStart(12)}`);
    }
    await page.close();
  }
  const page = await open({ width: 1280, height: 960 }, { font: 'original' });
  const rates = await glyphRates(page);
  console.log('\n== glyphs per ms (title font, scale 2)');
  for (const [style, rate] of Object.entries(rates)) console.log(`${style.padEnd(9)} ${rate.toFixed(1)}`);
  const decodes = await decodeTimes(page);
  console.log('\n== HD decode per level (the generated pack)');
  for (const [level, d] of Object.entries(decodes)) console.log(`level ${level}: ${d.assets} assets in ${d.totalMs.toFixed(1)} ms, largest ${d.largestMs.toFixed(1)} ms`);
  await page.close();
} finally {
  await browser.close();
  shell.child.kill();
  await server.close();
}
