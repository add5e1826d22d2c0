// The Classic screens in headless Chromium through cv-serve and the fake servers with the
// generated art, recorder on against off: the study idle and the tavern with a changing clock
// (its status line) and a chat line every second, at scale 2 (1280x960) and Classic Wide
// (1920x1080). Prints the share of frames skipped, partial and full, ms per frame (median and
// p95) and the share of canvas pixels repainted.
// Run (after scripts/build): node benchmarks/web/classic-screens.bench.js
import { classicArtFolder, serveClassicArt } from '../../tests/fakes/classic-art-files.js';
import { testCharacter } from '../../tests/fakes/fake-game-server.js';
import { pressRegion as press, stageRegion as region } from '../../tests/web/browser/classic-stage-clicks.js';
import { carryGameSocket, root, startBrowserHarness, watchedPage } from '../../tests/web/browser/serve.js';

const LAYOUTS = [
  { name: 'Classic, scale 2', mode: 'classic', viewport: { width: 1280, height: 960 }, user: 'Bench' },
  { name: 'Classic Wide', mode: 'classic-wide', viewport: { width: 1920, height: 1080 }, user: 'Wide' },
];
const FRAMES = 600;

const harness = await startBrowserHarness('classic-screens-bench');
const { server } = harness;
server.signInRequired = false;
serveClassicArt(server, classicArtFolder(root));
for (const layout of LAYOUTS) server.addUser(layout.user, { characters: [testCharacter(`${layout.user}Mage`, 0, 3)] });

/** Repaints the showing screen frame by frame with the recorder on and off. @param {import('playwright-core').Page} page @param {boolean} changing */
function measure(page, changing) {
  return page.evaluate(({ frames, changing: moves }) => {
    const stage = globalThis.cvClassicStage;
    const screen = stage.screen;
    const client = globalThis.cvApp.client;
    const results = [];
    for (const cache of [true, false]) {
      stage.setCache(cache);
      const before = { ...stage.recorder.stats };
      const times = [];
      for (let i = 0; i < frames; i++) {
        if (moves) {
          const seconds = Math.floor(i / 60);
          screen.message = `Clock ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}.${i % 60}`;
          screen.isError = false;
          if (i % 60 === 0) client.tavernChat.push({ name: 'Bench', text: `line ${i / 60}` });
        }
        const started = performance.now();
        stage.repaint();
        times.push(performance.now() - started);
      }
      const after = stage.recorder.stats;
      times.sort((a, b) => a - b);
      const renders = after.renders - before.renders;
      const skipped = after.skipped - before.skipped;
      const partial = after.partial - before.partial;
      const full = renders - skipped - partial;
      const area = stage.canvas.width * stage.canvas.height;
      const changed = cache ? (after.partialPixels - before.partialPixels + full * area) / (frames * area) : 1;
      results.push({
        recorder: cache ? 'on' : 'off',
        skipped: cache ? skipped / renders : 0, partial: cache ? partial / renders : 0, full: cache ? full / renders : 1,
        median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)], changed,
      });
    }
    return results;
  }, { frames: FRAMES, changing });
}

const pct = (value) => `${(value * 100).toFixed(1)}%`;
try {
  for (const layout of LAYOUTS) {
    const { context, page } = await watchedPage(harness.browser, { viewport: layout.viewport });
    await context.addInitScript((mode) => localStorage.setItem('cv.ui', mode), layout.mode);
    await carryGameSocket(page, server.wsOrigin);
    await page.goto(`${harness.browserOrigin}/`);
    await page.locator('.classic-layer input[name="username"]').waitFor({ timeout: 30000 });
    await page.locator('.classic-layer input[name="username"]').fill(layout.user);
    await page.locator('.classic-layer input[name="password"]').fill('bench');
    await page.locator('.classic-layer input[name="password"]').press('Enter');
    await region(page, 'statue-0');
    await page.evaluate(() => document.fonts.ready);
    const study = await measure(page, false);
    await press(page, 'study-tavern');
    await region(page, 'tavern-show');
    const tavern = await measure(page, true);
    console.log(`\n== ${layout.name} (${layout.viewport.width}x${layout.viewport.height}), ${FRAMES} frames each`);
    console.log('screen   recorder  skipped  partial  full    median ms  p95 ms  pixels repainted');
    for (const [screen, rows] of [['study', study], ['tavern', tavern]]) {
      for (const r of rows) {
        console.log(`${screen.padEnd(8)} ${r.recorder.padEnd(9)} ${pct(r.skipped).padStart(7)}  ${pct(r.partial).padStart(7)}  ${pct(r.full).padStart(6)}  ${r.median.toFixed(3).padStart(9)}  ${r.p95.toFixed(3).padStart(6)}  ${pct(r.changed).padStart(16)}`);
      }
    }
    await context.close();
  }
} finally {
  await harness.close();
}
