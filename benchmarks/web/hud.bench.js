// The arena's heads-up display: microseconds per frame idle, with the vitals changing and with
// only the cooldown moving (and the page writes and spell-bar rebuilds of each), the minimap's
// full paint at Extra large and pixel ratio 2, its paints per second while only a teammate
// moves, resist marks for 32 players, and the timers still live after five busy minutes on a
// scripted clock.
//   node benchmarks/web/hud.bench.js
import { installPage } from '../../tests/web/shell/dom-env.js';
import { HudTestClock } from '../../tests/web/hud/hud-clock.js';
import { memoryPrefs } from '../../tests/web/hud/memory-prefs.js';
import { openHarnessPage } from '../../tests/web/hud/harness/browser.js';

const fixed = (value, digits = 2) => Number(value).toFixed(digits);

async function browserFigures() {
  const harness = await openHarnessPage('arena-bench.html', { width: 1280, height: 800 }, { deviceScaleFactor: 2 });
  try {
    const figures = await harness.page.evaluate(() => window.harness);
    if (harness.problems.length > 0) console.error(`page errors: ${harness.problems.join('; ')}`);
    return figures;
  } finally {
    await harness.close();
  }
}

/** Five minutes of a busy match on a scripted clock, then the timers that are still pending. */
async function liveTimers() {
  const window = installPage({ body: '' });
  for (const name of ['PointerEvent', 'MutationObserver', 'HTMLCanvasElement', 'ImageData']) {
    Object.defineProperty(globalThis, name, { value: window[name], configurable: true, writable: true });
  }
  const { EventBanners, HudLayer, HudSettings, MatchCountdown } = await import('../../web/hud/index.js');
  const settings = new HudSettings(memoryPrefs({ 'hud.hitText': '1' }));
  const clock = new HudTestClock();
  const layer = new HudLayer(() => {}, () => false, { clock, settings, slotKey: () => '', loadPicture: async () => null, reducedMotion: () => false });
  document.body.append(layer.root);
  const box = document.createElement('div');
  document.body.append(box);
  const banners = new EventBanners(box, { clock, settings });
  const listeners = new Set();
  const session = { matchPhase: null, now: () => clock.now(), listen: (kind, listener) => (listeners.add(listener), () => listeners.delete(listener)) };
  const countdown = new MatchCountdown(session, { play: () => {} }, { clock, reducedMotion: () => false });
  const phase = (record) => {
    session.matchPhase = record;
    for (const listener of listeners) listener(record);
  };
  const slots = [{ spellId: 1, name: 'Fireball', sp: 400, fatigue: 200, kind: 'projectile', usable: true }];
  let peak = 0;
  const minutes = 5;
  for (let frame = 0; frame * 16 < minutes * 60_000; frame++) {
    const t = frame * 16;
    if (t % 60_000 === 0) phase({ phase: 1, countS: 5, leftMs: 8000, startsAt: clock.now() + 8000 });
    if (t % 60_000 === 40_000) phase({ phase: 4, countS: 0, leftMs: 10_000, startsAt: clock.now() });
    layer.vitals({ hp: 100 + (frame % 50), maxHp: 200, sp: 3000, maxSp: 6000, fatigue: 2000, maxFatigue: 10000, running: false, inPool: false, ley: 20, songManaPct: 0, songFatiguePct: 0 });
    layer.spellBar(slots, 0, (frame % 100) / 100, 1600);
    if (frame % 15 === 0) {
      layer.hitMarker(frame % 45 === 0 ? 'kill' : 'hit');
      layer.hitText({ kind: 'hit', id: 2 + (frame % 3), amount: 10, count: 1, resisted: false, name: 'Bob', team: 1, ffa: false, article: false, at: clock.now() });
      layer.hurt(12, 200, 3, 1);
    }
    if (frame % 44 === 0) layer.toast(`toast ${frame}`, '');
    if (frame % 62 === 0) layer.healNote(`+${frame % 30}`, 'good');
    if (frame % 125 === 0) banners.show({ text: `banner ${frame}`, team: 1, mine: false }, clock.now());
    if (frame % 190 === 0) layer.killBanner({ kind: 'kill', text: `You slew ${frame}`, ms: 2000 });
    if (frame % 600 === 0) layer.ghostView(true, 'You are a ghost.');
    if (frame % 600 === 300) layer.ghostView(false, '');
    if (frame % 37 === 0) layer.funExp(frame);
    clock.advance(16);
    peak = Math.max(peak, clock.pending);
  }
  const atEnd = clock.pending;
  clock.advance(15_000);
  const settled = clock.pending;
  layer.dispose();
  banners.dispose();
  countdown.dispose();
  return { peak, atEnd, settled, disposed: clock.pending };
}

const figures = await browserFigures();
const { idle, vitalsChanging, cooldownOnly, minimap, resist } = figures;
console.log(`HUD frame, idle:                 ${fixed(idle.usPerFrame)} µs, ${fixed(idle.mutationsPerFrame, 3)} page writes per frame, ${idle.spellBarRebuilds} spell-bar rebuilds`);
console.log(`HUD frame, vitals changing:      ${fixed(vitalsChanging.usPerFrame)} µs, ${fixed(vitalsChanging.mutationsPerFrame, 2)} page writes per frame`);
console.log(`HUD frame, only cooldown moving: ${fixed(cooldownOnly.usPerFrame)} µs, ${cooldownOnly.spellBarRebuilds} spell-bar rebuilds in 5000 frames`);
console.log(`minimap full paint (xl, ratio ${minimap.ratio}, canvas ${minimap.canvas}): ${fixed(minimap.fullDrawMs, 3)} ms over ${minimap.fullDraws} paints`);
console.log(`minimap paints per second standing while a teammate moves: ${fixed(minimap.drawsPerSecondWhileMateMoves, 1)}`);
console.log(`resist marks, 32 players:        ${fixed(resist.usPerFrame)} µs per frame (${fixed(resist.marksPerFrame, 1)} marks)`);
const timers = await liveTimers();
console.log(`live timers, 5 busy minutes:     ${timers.atEnd} at the end (peak ${timers.peak}), ${timers.settled} after 15 s quiet, ${timers.disposed} after dispose`);
