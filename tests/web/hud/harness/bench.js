// Timings of the match text in a real page: the chat box refiling 800 lines after a settings
// change, and the scoreboard of 64 players in both layouts. The benchmark reads window.harness.
import * as hud from '/web/hud/index.js';
import { AT, bigTable, context } from '/tests/web/hud/match-fixture.js';

const ROUNDS = 9;

/** The median of the rounds' times of `work`, in milliseconds, with the layout it caused. */
function median(work) {
  const times = [];
  for (let round = 0; round < ROUNDS; round++) {
    const start = performance.now();
    work();
    document.body.getBoundingClientRect();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

function chatRefile() {
  const memory = new Map();
  const prefs = { get: (name) => memory.get(name) ?? '', set: (name, text) => memory.set(name, text), remove: (name) => memory.delete(name) };
  const store = new hud.ChatSettingsStore(prefs);
  const box = new hud.ChatBox({ cycleKey: 'Y', settings: store, prefs });
  document.body.appendChild(box.element);
  const categories = ['chat', 'team', 'kills', 'combat', 'system', 'objectives', 'healing', 'admin'];
  for (let i = 0; i < 800; i++) {
    const line = document.createElement('span');
    line.textContent = `line ${i % 97}`;
    box.add(categories[i % categories.length], line, AT + i);
  }
  const plain = hud.defaultChatSettings();
  const tabs = { ...plain, custom: [{ id: 'c1', name: 'Mine', cats: ['kills', 'system'] }] };
  let flip = false;
  const ms = median(() => {
    flip = !flip;
    store.save(flip ? tabs : plain);
  });
  box.dispose();
  return ms;
}

function scoreboards() {
  const container = document.createElement('div');
  document.body.appendChild(container);
  const table = bigTable(64);
  const ctx = context({ showBots: true, now: AT + 1000 });
  const classic = median(() => hud.renderScoreboard(container, table, ctx));
  const beta = median(() => hud.renderScoreboard(container, table, { ...ctx, beta: true, detailed: true }));
  container.remove();
  return { classic, beta };
}

window.harness = {
  ready: true,
  figures: () => ({ chatRefileMs: chatRefile(), scoreboardMs: scoreboards() }),
};
