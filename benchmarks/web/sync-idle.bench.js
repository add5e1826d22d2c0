// Figures of the page shell's traffic to the server on a scripted clock: activity messages in
// ten minutes of simulated input (mouse, keys, a controller, a warning), snapshots of the
// synced settings sent for a burst of 50 changes at three paces, and the cost of one check.
// Run: node benchmarks/web/sync-idle.bench.js
import { installPage } from '../../tests/web/shell/dom-env.js';
import { FakeClock } from '../../tests/web/session/fake-clock.js';

const window = installPage();
const { IdleWatch } = await import('../../web/shell/idle/index.js');
const { PrefsSync, acceptPrefs } = await import('../../web/shell/sync/index.js');

const TEN_MINUTES = 600000;

/** @param {string} type */
function userEvent(type) {
  const event = new window.Event(type);
  Object.defineProperty(event, 'isTrusted', { value: true });
  return event;
}

/**
 * Ten minutes of one input pattern: `step(t)` runs every `everyMs` and may dispatch on `view`.
 * @param {string} label
 * @param {number} everyMs
 * @param {(view: EventTarget, t: number, client: object) => void} step
 * @param {() => object[]} [pads]
 */
async function activityFigure(label, everyMs, step, pads = () => []) {
  const clock = new FakeClock();
  const view = document.createElement('div');
  const watch = new IdleWatch({ view, clock, pads });
  const client = { sent: 0, onIdleNotice: null, activity: () => { client.sent += 1; } };
  watch.bind(client);
  const started = process.hrtime.bigint();
  for (let t = 0; t < TEN_MINUTES; t += everyMs) {
    step(view, t, client);
    await clock.advance(everyMs);
  }
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  watch.unbind();
  console.log(`${label.padEnd(58)} ${String(client.sent).padStart(5)} messages  (${ms.toFixed(0)} ms to simulate)`);
}

console.log('Activity messages in 10 minutes of simulated input');
await activityFigure('mouse moving at 60 Hz the whole time', 16, (view) => view.dispatchEvent(userEvent('pointermove')));
await activityFigure('a key every 2 s', 2000, (view) => view.dispatchEvent(userEvent('keydown')));
await activityFigure('untrusted key events every 100 ms', 100, (view) => view.dispatchEvent(new window.Event('keydown')));
let pad = { index: 0, buttons: [{ pressed: true }], axes: [0.8, 0] };
await activityFigure('a controller button held down the whole time', 100, () => {}, () => [pad]);
await activityFigure('mouse at 60 Hz, warned for the first minute', 16, (view, t, client) => {
  if (t === 0) client.onIdleNotice({ warning: true, seconds: 60 });
  if (t >= 60000 && t < 60016) client.onIdleNotice({ warning: false, seconds: 0 });
  view.dispatchEvent(userEvent('pointermove'));
});
pad = null;

/** A burst of 50 changes of "cv.chat", `gapMs` apart, then a quiet minute. */
async function burstFigure(gapMs) {
  const clock = new FakeClock();
  const stored = new Map();
  const listeners = new Set();
  const sync = new PrefsSync({
    storage: { getItem: (key) => stored.get(key) ?? null, setItem: (key, value) => stored.set(key, value), removeItem: (key) => stored.delete(key) },
    chat: { subscribe: (listener) => { listeners.add(listener); return () => listeners.delete(listener); }, changedElsewhere: () => {} },
    clock,
    view: Object.assign(new EventTarget(), { document: Object.assign(new EventTarget(), { visibilityState: 'visible' }) }),
  });
  let sent = 0;
  const client = { prefs: acceptPrefs('{"keys":{}}', 1), onPrefs: () => () => {}, savePrefs: () => { sent += 1; return true; } };
  sync.bind(client);
  for (let change = 0; change < 50; change++) {
    stored.set('cv.chat', JSON.stringify({ tab: 'all', muted: [], n: change }));
    for (const listener of listeners) listener();
    await clock.advance(gapMs);
  }
  await clock.advance(60000);
  sync.unbind();
  console.log(`${`50 changes ${gapMs} ms apart`.padEnd(58)} ${String(sent).padStart(5)} snapshots`);
}

console.log('\nSnapshots sent for a burst of 50 changes');
for (const gap of [20, 1000, 2000]) await burstFigure(gap);

// One check with every synced key present, 16 of them per character.
const names = Array.from({ length: 16 }, (_, i) => `hero${i}`);
const keys = Object.fromEntries([...names.map((name) => [`cv.chat.c.${name}`, '{"perCharacter":true,"tab":"chat"}']), ['cv.chat', '{"tab":"all"}'], ['cv.friends', '["Ann","Bo"]']]);
const stored = new Map(Object.entries(keys));
const clock = new FakeClock();
const sync = new PrefsSync({
  storage: { getItem: (key) => stored.get(key) ?? null, setItem: (key, value) => stored.set(key, value), removeItem: (key) => stored.delete(key) },
  chat: { subscribe: () => () => {}, changedElsewhere: () => {} },
  clock,
  view: Object.assign(new EventTarget(), { document: Object.assign(new EventTarget(), { visibilityState: 'visible' }) }),
});
sync.bind({ prefs: acceptPrefs(JSON.stringify({ keys, chars: names }), 1), onPrefs: () => () => {}, savePrefs: () => true });
let best = Infinity;
for (let round = 0; round < 5; round++) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < 20000; i++) sync.check();
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 20000);
}
sync.unbind();
console.log(`\n${'one check, 18 synced keys held'.padEnd(58)} ${(best / 1000).toFixed(2).padStart(5)} µs`);
await window.happyDOM.close();
