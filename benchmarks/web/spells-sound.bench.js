// The spell patch chain on the game's 354-record file and on one already patched, WAVE
// decoding of 16-bit stereo, and MIDI parsing.
// Run: node benchmarks/web/spells-sound.bench.js
import { parseMidi, parseWave } from '../../web/audio/index.js';
import { applySpellPatches } from '../../web/spells/index.js';
import { midiFile, ev, track } from '../../tests/fixtures/audio/midi-writer.js';
import { stereoSine } from '../../tests/fixtures/audio/wave-writer.js';
import { gameSpellFile } from '../../tests/fixtures/spells/spell-file-builder.js';

const ROUNDS = 5;

/** The best of ROUNDS runs of `run` repeated `times` times: milliseconds per run. */
function bestMs(run, times) {
  let best = Infinity;
  for (let round = 0; round < ROUNDS; round++) {
    const start = performance.now();
    for (let i = 0; i < times; i++) run();
    best = Math.min(best, (performance.now() - start) / times);
  }
  return best;
}

const gameFile = gameSpellFile();
const patched = applySpellPatches(gameFile).file;
const chainMs = bestMs(() => applySpellPatches(gameFile), 50);
const patchedMs = bestMs(() => applySpellPatches(patched), 50);
console.log(`${'spell patch chain, 354-record file'.padEnd(44)} ${chainMs.toFixed(3).padStart(10)} ms`);
console.log(`${'spell patch chain, file already patched'.padEnd(44)} ${patchedMs.toFixed(3).padStart(10)} ms`);

const wave = stereoSine(44100 * 10);
const waveMs = bestMs(() => parseWave(wave), 10);
console.log(`${'parseWave, 16-bit stereo 44.1 kHz'.padEnd(44)} ${(wave.length / 1e6 / (waveMs / 1000)).toFixed(1).padStart(10)} MB/s`);

/** Eight tracks of notes, controllers and bends under running status. */
function busySong() {
  const tracks = [track([ev.tempo(0, 500000), ev.tempo(96000, 400000), ev.end()])];
  for (let ch = 0; ch < 8; ch++) {
    const events = [ev.program(0, ch, ch * 8)];
    for (let i = 0; i < 2000; i++) {
      events.push(ev.on(i === 0 ? 0 : 24, ch, 40 + (i % 40), 90), ev.running(24, 40 + (i % 40), 0));
      if (i % 8 === 0) events.push(ev.control(0, ch, 7, 80 + (i % 40)), ev.bend(0, ch, (i * 97) % 8000));
    }
    events.push(ev.end());
    tracks.push(track(events));
  }
  return midiFile({ format: 1, division: 480, tracks });
}
const song = busySong();
const events = parseMidi(song).events.length;
const midiMs = bestMs(() => parseMidi(song), 10);
console.log(`${'parseMidi'.padEnd(44)} ${Math.round(events / (midiMs / 1000)).toLocaleString('en-US').padStart(10)} events/s (${events} events, ${song.length} bytes)`);
