// The community dialogs in headless Chromium: ms to draw the leaderboard with 50 rows (the
// answer, then a name filter typed), and the Chronicle with 50 entries, median and p95 of
// 40 runs each, answers given at once by a stand-in client.
// Run: node benchmarks/web/community.bench.js
import { createRequire } from 'node:module';
import { MODULE_ORIGIN, modulePage } from '../../tests/web/browser/module-page.js';
import { fakeEntry } from '../../tests/fakes/fake-community.js';

const { chromium } = createRequire(new URL('../../tests/package.json', import.meta.url))('playwright-core');
const RUNS = 40;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
const { page } = await modulePage(browser);
const entries = Array.from({ length: 50 }, (_, i) => fakeEntry(i + 1, { feats: 'Ten Down|Winner', quests: 'Get 5 kills' }));

const figures = await page.evaluate(async ({ origin, runs, entries }) => {
  const community = await import(`${origin}/web/community/index.js`);
  const rows = Array.from({ length: 50 }, (_, i) => ({
    position: i + 1, name: `Mage${i}`, class: i % 4, level: 30 - (i % 20), team: 1 + (i % 3), flags: i === 7 ? 1 : 0,
    experience: 1000 * (50 - i) ** 3, kills: 500 - i, deaths: i, botKills: 40, matches: 90, wins: 50, losses: 30, draws: 10,
  }));
  const client = {
    leaderboard: async (classId, sort) => ({ classId, sort, total: 400, rows }),
    chronicle: async () => ({ name: 'Ember', level: 12, class: 3, flags: 1, total: 50, bests: [{ stat: 1, value: 9, entry: 3, at: 1790000000 }], entries }),
    chronicleMatch: async () => ({ rows: [] }),
  };
  const prefs = { get: () => '', set: () => {} };
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  const order = (list) => [...list].sort((a, b) => a - b);
  const summary = (list) => ({ median: order(list)[Math.floor(list.length / 2)], p95: order(list)[Math.floor(list.length * 0.95)] });
  const board = [];
  const filtered = [];
  const chronicle = [];
  for (let run = 0; run < runs; run++) {
    let start = performance.now();
    const dialog = community.openLeaderboard({ client, prefs });
    await settle();
    document.body.offsetHeight;
    board.push(performance.now() - start);
    const filter = dialog.body.querySelector('.name-filter');
    filter.value = 'mage1';
    start = performance.now();
    filter.dispatchEvent(new Event('input'));
    document.body.offsetHeight;
    filtered.push(performance.now() - start);
    dialog.close();
    start = performance.now();
    const open = community.openChronicle({ client, slot: 0 });
    await settle();
    document.body.offsetHeight;
    chronicle.push(performance.now() - start);
    open.close();
  }
  return { board: summary(board), filtered: summary(filtered), chronicle: summary(chronicle) };
}, { origin: MODULE_ORIGIN, runs: RUNS, entries });

const ms = (figure) => `median ${figure.median.toFixed(2)} ms, p95 ${figure.p95.toFixed(2)} ms`;
console.log(`leaderboard, 50 rows drawn:          ${ms(figures.board)}`);
console.log(`leaderboard, 50 rows filtered by name: ${ms(figures.filtered)}`);
console.log(`Chronicle, 50 entries drawn:         ${ms(figures.chronicle)}`);
await browser.close();
