// The menus: first render of the study (from the sign-in's Enter to the filled slots) and of
// the tavern (from Play to the arena cards) in headless Chromium against cv-serve and the fake
// servers, medians of 5 runs; and the arena entry from "Enter arena" to the panel's close,
// first entry and repeated entry of the same map (the file cache's hit): a generated arena
// from the fake game files through the game file store and the arena loader, a stand-in screen.
//   node benchmarks/web/menus.bench.js
import { performance } from 'node:perf_hooks';
import { testCharacter } from '../../tests/fakes/fake-game-server.js';
import { FakeGameFiles } from '../../tests/fakes/game-files.js';
import { carryGameSocket, startBrowserHarness, watchedPage } from '../../tests/web/browser/serve.js';
import { makeArena } from '../../tests/fixtures/gamefiles/arena.js';
import { loadArena } from '../../web/arena/index.js';
import { GameFileStore } from '../../web/gamefiles/index.js';
import { ArenaFileCache, arenaFilesLoader, makeEnterArena } from '../../web/menus/entry/index.js';
import { systemClock } from '../../web/session/clock.js';

const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function pageFigures() {
  const harness = await startBrowserHarness('menus-bench');
  harness.server.signInRequired = false;
  harness.server.addUser('Bench', { characters: [testCharacter('Runner', 0, 5), testCharacter('Second', 3, 9)] });
  const study = [];
  const tavern = [];
  try {
    for (let run = 0; run < RUNS; run++) {
      const { context, page } = await watchedPage(harness.browser, { viewport: { width: 1280, height: 800 } });
      await carryGameSocket(page, harness.server.wsOrigin);
      await page.goto(`${harness.browserOrigin}/`);
      await page.locator('input[name="username"]').fill('Bench');
      await page.locator('input[name="password"]').fill('bench');
      let start = performance.now();
      await page.locator('input[name="password"]').press('Enter');
      await page.locator('.slot-card .slot-name', { hasText: 'Runner' }).waitFor();
      study.push(performance.now() - start);
      start = performance.now();
      await page.locator('.slot-card', { hasText: 'Runner' }).locator('button', { hasText: 'Play' }).click();
      await page.locator('.arena-card').first().waitFor();
      tavern.push(performance.now() - start);
      await context.close();
    }
  } finally {
    await harness.close();
  }
  return { study: median(study), tavern: median(tavern) };
}

async function entryFigures() {
  const files = new FakeGameFiles(makeArena({ grid: 7 }).files);
  const store = new GameFileStore({ opts: { fetch: files.fetch } });
  const cache = new ArenaFileCache({ now: () => Date.now(), load: arenaFilesLoader({ store, loadArena }) });
  const times = [];
  const enterArena = makeEnterArena({
    client: { rotations: new Map(), arenaSummaries: new Map(), joinArena: async (id, team) => ({ id: 1, x: 0, y: 0, z: 0, team }) },
    clock: systemClock,
    loadArenaFiles: (map, options) => cache.get(map, options),
    spellBook: async () => ({}),
    sounds: async () => ({}),
    classicKit: null,
    makePanel: () => ({ stage() {}, files() {}, art() {}, retrying() {}, joining() {}, close() {}, isClosed: () => false }),
    artState: () => null,
    busy: { add() {}, release() {} },
    onRetry: () => () => {},
    confirm: async () => true,
    current: () => ({ character: { name: 'Runner', class: 0, level: 5 }, slot: 0 }),
    openArenaScreen: (handOver) => handOver.firstFrame(),
    classic: false,
  });
  const listing = { id: 1, name: 'Fort Caldera', grid: 7, flags: {} };
  for (let run = 0; run < 3; run++) {
    const start = performance.now();
    await enterArena(listing, 1);
    times.push(performance.now() - start);
  }
  return { first: times[0], repeated: median(times.slice(1)) };
}

const entry = await entryFigures();
console.log(`entry, "Enter arena" to the panel's close: first ${entry.first.toFixed(2)} ms, repeated (cache hit) ${entry.repeated.toFixed(2)} ms`);
const pages = await pageFigures();
console.log(`first render in Chromium (median of ${RUNS}): study ${pages.study.toFixed(0)} ms, tavern ${pages.tavern.toFixed(0)} ms`);
