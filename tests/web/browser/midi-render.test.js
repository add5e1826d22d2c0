// The synthesiser renders in Chromium's OfflineAudioContext: a short song is audible, 33 notes
// held at once keep 32 voices, and channel 10 plays drums.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { ev, midiFile, shortSong, track } from '../../fixtures/audio/midi-writer.js';
import { launchChromium, modulePage } from './module-page.js';

let browser;
let page;

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
});

after(async () => {
  await browser?.close();
});

/**
 * Renders a song offline, pumping the synthesiser every 60 ms of the render.
 * @param {Uint8Array} bytes
 * @param {number} seconds
 * @returns {Promise<{ peak: number, rms: number, mostVoices: number, drumNotes: number, tones: number, framesLoud: number }>}
 */
function render(bytes, seconds) {
  return page.evaluate(async ({ bytes, seconds }) => {
    const { MidiSynth, parseMidi } = await import('/web/audio/index.js');
    const rate = 22050;
    const context = new OfflineAudioContext(2, Math.ceil(rate * seconds), rate);
    const synth = new MidiSynth(context, context.destination, { timers: null });
    synth.loop(false);
    let mostVoices = 0;
    let tones = 0;
    const pump = () => {
      synth.pump();
      mostVoices = Math.max(mostVoices, synth.voices.length);
      tones = Math.max(tones, synth.voices.filter((voice) => voice.oscillator).length);
    };
    for (let t = 0.06; t < seconds - 0.01; t += 0.06) context.suspend(t).then(() => { pump(); context.resume(); });
    synth.play(parseMidi(Uint8Array.from(bytes)), 0);
    mostVoices = synth.voices.length;
    tones = synth.voices.filter((voice) => voice.oscillator).length;
    const buffer = await context.startRendering();
    let peak = 0;
    let sum = 0;
    let framesLoud = 0;
    for (let ch = 0; ch < buffer.numberOfChannels; ch++) {
      const data = buffer.getChannelData(ch);
      for (const sample of data) {
        peak = Math.max(peak, Math.abs(sample));
        sum += sample * sample;
        if (Math.abs(sample) > 0.01) framesLoud++;
      }
    }
    return { peak, rms: Math.sqrt(sum / (buffer.length * buffer.numberOfChannels)), mostVoices, drumNotes: synth.drums.size, tones, framesLoud };
  }, { bytes: Array.from(bytes), seconds });
}

describe('offline render', () => {
  test('a short song renders to audible samples', async () => {
    const result = await render(shortSong(), 2.5);
    assert.ok(result.peak > 0.05, `peak ${result.peak}`);
    assert.ok(result.peak <= 1.5, `peak ${result.peak}`);
    assert.ok(result.rms > 0.005, `rms ${result.rms}`);
    assert.ok(result.drumNotes >= 4, 'the drum notes were made');
  });

  test('33 notes held at once keep 32 voices', async () => {
    const notes = Array.from({ length: 33 }, (_, i) => 40 + i);
    const song = midiFile({
      format: 0,
      tracks: [track([
        ev.program(0, 0, 48),
        ...notes.map((note) => ev.on(0, 0, note, 90)),
        ev.off(480, 0, notes[0]),
        ...notes.slice(1).map((note) => ev.off(0, 0, note)),
        ev.end(),
      ])],
    });
    const result = await render(song, 1.5);
    assert.equal(result.mostVoices, 32);
    assert.ok(result.rms > 0.005, `rms ${result.rms}`);
  });

  test('channel 10 plays drums, not tones', async () => {
    const hits = [35, 38, 42, 46, 49, 51, 56, 62, 75, 90];
    const song = midiFile({
      format: 0,
      tracks: [track([...hits.flatMap((note, i) => [ev.on(i === 0 ? 0 : 120, 9, note, 120), ev.off(0, 9, note)]), ev.end()])],
    });
    const result = await render(song, 2);
    assert.equal(result.tones, 0);
    assert.equal(result.drumNotes, hits.length);
    assert.ok(result.peak > 0.05, `peak ${result.peak}`);
    assert.ok(result.framesLoud > 2000, `loud frames ${result.framesLoud}`);
  });
});
