// One pump of the synthesiser with 32 voices sounding, in Chromium's OfflineAudioContext: the
// song holds 32 notes on eight channels while bends and controllers stream in.
// Run: node benchmarks/web/synth-pump.bench.js
import { ev, midiFile, track } from '../../tests/fixtures/audio/midi-writer.js';
import { launchChromium, modulePage } from '../../tests/web/browser/module-page.js';

function heldChords() {
  const tracks = [];
  for (let ch = 0; ch < 8; ch++) {
    const events = [ev.program(0, ch, ch * 16 + 1)];
    for (let n = 0; n < 4; n++) events.push(ev.on(0, ch, 40 + ch * 5 + n, 100));
    for (let i = 0; i < 400; i++) events.push(ev.bend(10, ch, ((i * 331) % 8000) - 4000), ev.control(0, ch, 11, 90 + (i % 30)));
    for (let n = 0; n < 4; n++) events.push(ev.off(0, ch, 40 + ch * 5 + n));
    events.push(ev.end());
    tracks.push(track(events));
  }
  return midiFile({ format: 1, division: 480, tracks });
}

const browser = await launchChromium();
try {
  const { page } = await modulePage(browser);
  const result = await page.evaluate(async (bytes) => {
    const { MidiSynth, parseMidi } = await import('/web/audio/index.js');
    const rate = 44100;
    const seconds = 4;
    const context = new OfflineAudioContext(2, rate * seconds, rate);
    const synth = new MidiSynth(context, context.destination, { timers: null });
    synth.loop(false);
    const times = [];
    const voices = [];
    for (let t = 0.06; t < seconds - 0.1; t += 0.06) {
      context.suspend(t).then(() => {
        const start = performance.now();
        synth.pump();
        times.push(performance.now() - start);
        voices.push(synth.voices.length);
        context.resume();
      });
    }
    synth.play(parseMidi(Uint8Array.from(bytes)), 0);
    const started = performance.now();
    await context.startRendering();
    const renderMs = performance.now() - started;
    times.sort((a, b) => a - b);
    return { pumps: times.length, median: times[times.length >> 1], p95: times[Math.floor(times.length * 0.95)], max: times.at(-1), voices: Math.max(...voices), renderMs, seconds };
  }, Array.from(heldChords()));
  console.log(`synthesiser pump, ${result.voices} voices sounding: median ${result.median.toFixed(3)} ms, p95 ${result.p95.toFixed(3)} ms, max ${result.max.toFixed(3)} ms over ${result.pumps} pumps`);
  console.log(`offline render of ${result.seconds} s at 44.1 kHz: ${result.renderMs.toFixed(0)} ms`);
} finally {
  await browser.close();
}
