// Figures of the arena's match text: refiling 800 chat lines after a settings change (the
// model in Node, the box in headless Chromium), the scoreboard of 64 players in both layouts
// (Chromium), one Modern feed placement among the HUD's panels, and the timers still pending
// after five busy minutes on a scripted clock.
// Run: node benchmarks/web/match-text.bench.js
import { installPage } from '../../tests/web/shell/dom-env.js';
import { FakeClock } from '../../tests/web/session/fake-clock.js';
import { openHarnessPage } from '../../tests/web/hud/harness/browser.js';
import { AT, context, matchResult } from '../../tests/web/hud/match-fixture.js';

const window = installPage();
const hud = await import('../../web/hud/index.js');

const ROUNDS = 7;

/** The median of `rounds` timings of `work`, in milliseconds. */
function median(work, rounds = ROUNDS) {
  const times = [];
  for (let round = 0; round < rounds; round++) {
    const start = process.hrtime.bigint();
    work();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const memory = new Map();
const prefs = { get: (name) => memory.get(name) ?? '', set: (name, text) => memory.set(name, text), remove: (name) => memory.delete(name) };
const categories = ['chat', 'team', 'kills', 'combat', 'system', 'objectives', 'healing', 'admin'];
const settings = hud.defaultChatSettings();
const withTabs = { ...settings, custom: [{ id: 'c1', name: 'Mine', cats: ['kills', 'system'] }, { id: 'c2', name: 'Mine 2', cats: ['chat', 'combat'] }] };

const model = new hud.ChatModel(settings);
for (let i = 0; i < 800; i++) model.add({ cat: categories[i % categories.length], text: `line ${i % 97}`, line: null, at: AT + i });
let flip = false;
const modelMs = median(() => {
  flip = !flip;
  model.configure(flip ? withTabs : settings);
});

const obstacles = [];
for (let i = 0; i < 20; i++) obstacles.push({ left: (i * 97) % 1100, top: (i * 53) % 700, right: ((i * 97) % 1100) + 120, bottom: ((i * 53) % 700) + 40 });
const placement = { view: { width: 1920, height: 1080 }, side: 'right', anchor: { left: 1500, top: 10, right: 1900, bottom: 200 }, obstacles, scale: 1, size: 'large' };
const PLACEMENTS = 10000;
const placeMs = median(() => {
  for (let i = 0; i < PLACEMENTS; i++) hud.feedPlacement(placement);
}) / PLACEMENTS;

/** Five minutes of a busy arena: lines, feats, quests, DMs, tips and a results panel. */
async function busyMinutes() {
  const clock = new FakeClock(AT);
  const quiet = { hitText: false, killBanners: false };
  const feed = new hud.ArenaFeed({ mode: 'all', size: 'medium', keepInChat: true }, { clock });
  feed.setPlaceable(true);
  const feats = new hud.FeatToasts({ serverTiming: () => ({ toastSec: 4, levelUpSec: 7, maxStacked: 3 }), prefs, clock });
  const quests = new hud.QuestToasts({ clock });
  const banners = new hud.DmBanners(document.body, { enabled: () => true, clock });
  const panel = document.createElement('div');
  const actions = { share() {}, yourStay() {}, tavern() {}, stay() {} };
  let results = hud.renderResults(panel, matchResult({ at: clock.now() }), { ...context(), clock }, actions, null, null, null);
  let card = null;
  for (let second = 0; second < 300; second++) {
    const line = document.createElement('span');
    line.textContent = `Ann slew #${second % 7}.`;
    feed.offer('kills', line.textContent, line, null, quiet);
    if (second % 3 === 0) feats.feat({ name: `Feat ${second}`, goal: '', icon: '', tier: 1, flags: second % 2 });
    if (second % 40 === 0) feats.level(10 + second / 40);
    if (second % 17 === 0) quests.done({ flags: second % 2 ? 2 : 0, rank: 3, label: `Quest ${second}`, points: 10, total: 100 });
    if (second % 11 === 0) banners.show('Ann', `message ${second}`);
    if (second % 60 === 0) {
      results.dispose();
      results = hud.renderResults(panel, matchResult({ at: clock.now() }), { ...context(), clock }, actions, null, null, null);
    }
    if (second % 25 === 0) {
      card?.dispose();
      card = hud.tipCard('pool', 'A tip text of a fair length for the card.', () => {}, { account: { setOff() {} }, openGuide() {}, clock });
    }
    await clock.advance(1000);
  }
  const live = clock.timers.size;
  for (const part of [feed, feats, quests, banners, results, card]) part?.dispose();
  return { live, components: 6, afterDispose: clock.timers.size };
}
const timers = await busyMinutes();
await window.happyDOM.close();

const chromium = await openHarnessPage('bench.html', { width: 1280, height: 800 });
const page = await chromium.page.evaluate(() => window.harness.figures());
await chromium.close();

console.log(`chat refile of 800 lines, model: ${modelMs.toFixed(3)} ms`);
console.log(`chat refile of 800 lines, box with its rows (Chromium): ${page.chatRefileMs.toFixed(3)} ms`);
console.log(`scoreboard of 64 players, classic layout (Chromium): ${page.scoreboardMs.classic.toFixed(3)} ms`);
console.log(`scoreboard of 64 players, new Modern layout, detailed (Chromium): ${page.scoreboardMs.beta.toFixed(3)} ms`);
console.log(`feed placement, 20 panels and an anchor: ${(placeMs * 1000).toFixed(2)} µs`);
console.log(`live timers after 5 busy minutes: ${timers.live} across ${timers.components} components, ${timers.afterDispose} after dispose`);
