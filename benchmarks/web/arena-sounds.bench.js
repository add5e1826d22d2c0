// The arena sounds' per-frame work: the listener following the camera and the ambient slot
// choosing among N placed sources, the engine's own JavaScript on an audio context whose
// parameters keep nothing (the browser's automation is not in it). Also the heap a run of
// frames leaves behind, turning on the spot (one source stays chosen) and walking a corridor.
// The same in headless Chromium on its own Web Audio context (woken by a click), where each
// frame also schedules the ambient slot's gain and pan.
// Run: node --expose-gc benchmarks/web/arena-sounds.bench.js
import { ArenaSounds } from '../../web/arena-screen/arena-sounds.js';
import { AudioEngine } from '../../web/audio/index.js';
import { FakeAudioContext } from '../../tests/fakes/fake-audio-context.js';
import { shortWave } from '../../tests/web/audio/engine-harness.js';
import { FakeClock, settle } from '../../tests/web/session/fake-clock.js';
import { launchChromium, modulePage } from '../../tests/web/browser/module-page.js';

/** The test context, with parameters that remember no events. */
class QuietContext extends FakeAudioContext {
  createGain() {
    return quiet(super.createGain(), 'gain');
  }

  createStereoPanner() {
    return quiet(super.createStereoPanner(), 'pan');
  }
}

function quiet(node, name) {
  const param = node[name];
  param.setTargetAtTime = function setTargetAtTime(value) { this.value = value; return this; };
  param.setValueAtTime = function setValueAtTime(value) { this.value = value; return this; };
  return node;
}

async function engine() {
  const clock = new FakeClock();
  const wave = shortWave();
  const audio = new AudioEngine({
    createContext: () => new QuietContext(),
    timers: { setTimeout: (run, ms) => clock.setTimeout(run, ms), clearTimeout: (id) => clock.clearTimeout(id),
      setInterval: (run, ms) => clock.setInterval(run, ms), clearInterval: (id) => clock.clearInterval(id), now: () => clock.now() },
    files: { read: async () => wave },
    tableSource: async () => ({ count: 51, dir: 'sounds', sounds: new Map([[50, { id: 50, file: 'loop.wav', volume: 5, label: '', empty: false }]]) }),
    filesAllowed: () => true,
    fetch: async () => ({ ok: false, status: 404 }),
  });
  await audio.load();
  audio.unlock();
  return audio;
}

const FRAMES = 200000;

/** An arena record with `count` ambient sources spread along a corridor. */
function recordWith(count) {
  const objects = Array.from({ length: count }, (_, i) => ({ type: 1, x: i * 200, y: (i % 5) * 64 }));
  return { grid: { objects }, olist: { byType: () => ({ ambientSound: 50, soundRange: 600 }) } };
}

/** @param {number} count @param {(i: number) => [number, number, number]} place */
async function run(count, place) {
  const audio = await engine();
  const sounds = new ArenaSounds({ audio, record: recordWith(count) });
  sounds.frame(...place(0));
  await settle();
  for (let i = 0; i < 20000; i++) sounds.frame(...place(i));
  await settle();
  globalThis.gc?.();
  const heapBefore = process.memoryUsage().heapUsed;
  const start = process.hrtime.bigint();
  for (let i = 0; i < FRAMES; i++) {
    const [x, y, yaw] = place(i);
    sounds.frame(x, y, yaw);
  }
  const us = Number(process.hrtime.bigint() - start) / 1000 / FRAMES;
  globalThis.gc?.();
  const heapAfter = process.memoryUsage().heapUsed;
  sounds.stop();
  return { us, heapKb: (heapAfter - heapBefore) / 1024 };
}

const turning = (i) => [100, 32, i * 0.0007];
const walking = (i) => [(i * 0.5) % 4000, 32, i * 0.0007];
console.log(`arena sounds: the per-frame listener update, ${FRAMES} frames each`);
for (const [name, place] of [['turning on the spot', turning], ['walking a corridor', walking]]) {
  for (const count of [0, 16, 64, 256]) {
    const { us, heapKb } = await run(count, place);
    const heap = globalThis.gc ? `, heap after the run ${heapKb >= 0 ? '+' : ''}${heapKb.toFixed(1)} KiB` : ' (--expose-gc for the heap figure)';
    console.log(`  ${name}, ${String(count).padStart(3)} ambient sources: ${us.toFixed(3)} us a frame${heap}`);
  }
}

const browser = await launchChromium();
try {
  const { page, problems } = await modulePage(browser);
  await page.evaluate(() => {
    document.body.style.height = '100vh';
    window.__woken = new Promise((resolve) => document.addEventListener('pointerdown', () => resolve(new AudioContext()), { once: true }));
  });
  await page.mouse.click(10, 10);
  const figures = await page.evaluate(async ({ bytes, frames }) => {
    const { AudioEngine } = await import('/web/audio/index.js');
    const { ArenaSounds } = await import('/web/arena-screen/arena-sounds.js');
    const context = await window.__woken;
    await context.resume();
    const results = [];
    for (const count of [0, 16, 64, 256]) {
      const audio = new AudioEngine({
        createContext: () => context,
        timers: { setTimeout, clearTimeout, setInterval, clearInterval, now: () => performance.now() },
        files: { read: async () => Uint8Array.from(bytes) },
        tableSource: async () => ({ count: 51, dir: 'sounds', sounds: new Map([[50, { id: 50, file: 'loop.wav', volume: 5, label: '', empty: false }]]) }),
        filesAllowed: () => true,
        fetch: async () => ({ ok: false, status: 404 }),
      });
      await audio.load();
      audio.unlock();
      const objects = Array.from({ length: count }, (_, i) => ({ type: 1, x: i * 200, y: (i % 5) * 64 }));
      const sounds = new ArenaSounds({ audio, record: { grid: { objects }, olist: { byType: () => ({ ambientSound: 50, soundRange: 600 }) } } });
      sounds.frame(100, 32, 0);
      await new Promise((resolve) => setTimeout(resolve, 50));
      for (let i = 0; i < 2000; i++) sounds.frame(100, 32, i * 0.0007);
      const start = performance.now();
      for (let i = 0; i < frames; i++) sounds.frame(100 + (i % 64), 32, i * 0.0007);
      results.push({ count, us: ((performance.now() - start) * 1000) / frames, running: audio.running() });
      sounds.stop();
    }
    return results;
  }, { bytes: Array.from(shortWave()), frames: 20000 });
  for (const { count, us, running } of figures) {
    console.log(`  Chromium, turning on the spot, ${String(count).padStart(3)} ambient sources: ${us.toFixed(3)} us a frame${running ? '' : ' (the context did not run)'}`);
  }
  if (problems.length > 0) console.log(`  page errors: ${problems.join('; ')}`);
} finally {
  await browser.close();
}
