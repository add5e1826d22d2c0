// MIDI decoding: events, running status, times across tempo changes, the order at one tick,
// and every failure.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { parseMidi } from '../../../web/audio/index.js';
import { ev, midiFile, otherChunk, shortSong, track } from '../../fixtures/audio/midi-writer.js';
import { makeRandom } from '../wire/prng.js';

const brief = (events) => events.map(({ tick, kind, ...rest }) => {
  delete rest.time;
  return [tick, kind, ...Object.values(rest)];
});

describe('events', () => {
  test('a format 0 file with running status, velocity 0, control, program, bend and pressure', () => {
    const song = parseMidi(midiFile({
      format: 0,
      division: 96,
      tracks: [track([
        ev.program(0, 2, 48),
        ev.on(0, 2, 60, 90),
        ev.running(10, 64, 80),
        ev.running(10, 60, 0),
        ev.control(0, 2, 7, 100),
        ev.bend(5, 2, -8192),
        ev.bend(0, 2, 8191),
        ev.keyPressure(0, 2, 64, 30),
        ev.channelPressure(0, 2, 40),
        ev.sysex(0, [0x7e, 0x7f, 0x09, 0x01, 0xf7]),
        ev.text(0, 'melody'),
        ev.off(1, 2, 64),
        ev.end(100),
      ])],
    }));
    assert.equal(song.format, 0);
    assert.equal(song.division, 96);
    assert.equal(song.tracks, 1);
    assert.deepEqual(brief(song.events), [
      [0, 'program', 2, 48],
      [0, 'on', 2, 60, 90],
      [10, 'on', 2, 64, 80],
      [20, 'off', 2, 60],
      [20, 'control', 2, 7, 100],
      [25, 'bend', 2, -8192],
      [25, 'bend', 2, 8191],
      [26, 'off', 2, 64],
    ]);
    assert.deepEqual(song.counts, { noteOn: 2, noteOff: 2, control: 1, program: 1, bend: 2, pressure: 2, meta: 1, sysex: 1 });
    assert.equal(song.ticks, 126);
    assert.equal(song.duration, (126 * 500000) / 96 / 1e6);
  });

  test('a tempo change from 500000 to 250000 at tick 480 with division 480 puts tick 960 at 0.75 s', () => {
    const song = parseMidi(midiFile({
      division: 480,
      tracks: [track([ev.tempo(480, 250000), ev.end()]), track([ev.on(960, 0, 60), ev.off(480, 0, 60), ev.end()])],
    }));
    const on = song.events.find((event) => event.kind === 'on');
    assert.equal(on.tick, 960);
    assert.equal(on.time, 0.75);
    assert.equal(song.events.at(-1).time, 1);
    assert.equal(song.duration, 1);
  });

  test('events at one tick: tempo first, then note-offs, then the rest in reading order', () => {
    const song = parseMidi(midiFile({
      tracks: [
        track([ev.on(100, 0, 60), ev.control(0, 0, 10, 20), ev.off(0, 0, 62), ev.end()]),
        track([ev.program(100, 1, 5), ev.off(0, 1, 60), ev.tempo(0, 400000), ev.end()]),
      ],
    }));
    assert.deepEqual(brief(song.events), [
      [100, 'tempo', 400000],
      [100, 'off', 0, 62],
      [100, 'off', 1, 60],
      [100, 'on', 0, 60, 100],
      [100, 'control', 0, 10, 20],
      [100, 'program', 1, 5],
    ]);
  });

  test('a track longer than the file is cut, and an event cut short ends it', () => {
    const bytes = midiFile({ tracks: [track([ev.on(0, 0, 60), ev.off(10, 0, 60), ev.on(10, 0, 62)], 4000)] });
    const song = parseMidi(bytes.slice(0, bytes.length - 1));
    assert.deepEqual(brief(song.events), [[0, 'on', 0, 60, 100], [10, 'off', 0, 60]]);
  });

  test('a short song has its tracks, notes and drums', () => {
    const song = parseMidi(shortSong());
    assert.equal(song.tracks, 3);
    assert.equal(song.counts.noteOn, 16);
    assert.ok(song.events.some((event) => event.kind === 'on' && event.ch === 9));
    assert.ok(song.duration > 1.5);
  });
});

describe('failures', () => {
  const header = (division) => midiFile({ division, tracks: [track([ev.end()])] });
  const cases = [
    ['a WAVE file', Uint8Array.from([...'RIFF\0\0\0\0WAVEfmt '].map((c) => c.charCodeAt(0))), 'not a MIDI file'],
    ['13 bytes', header(480).slice(0, 13), 'not a MIDI file'],
    ['an SMPTE division', header(0xe728), 'SMPTE time division is not supported'],
    ['a division of 0', header(0), 'time division 0 is not supported'],
    ['a missing track', midiFile({ trackCount: 2, tracks: [track([ev.end()])] }), 'track 1 missing'],
    ['a track cut off in its header', midiFile({ tracks: [track([ev.end()]).slice(0, 6)] }), 'track 0 missing'],
    ['another chunk in place of a track', midiFile({ tracks: [otherChunk('XFIH', [1, 2])] }), 'track 0: chunk XFIH'],
    ['a data byte without status', midiFile({ tracks: [track([ev.end()]), track([[0, 0x40, 0x40], ev.end()])] }), 'track 1: data byte without status'],
  ];
  for (const [what, bytes, message] of cases) {
    test(what, () => assert.throws(() => parseMidi(bytes), { message }));
  }
});

test('any bytes give a song or an error of the decoder, with finite times', () => {
  const random = makeRandom(0x31d1);
  const messages = /^(not a MIDI file|SMPTE time division is not supported|time division 0 is not supported|track \d+ missing|track \d+: chunk .{4}|track \d+: data byte without status)$/s;
  const seeds = [shortSong(), midiFile({ format: 0, tracks: [track([ev.tempo(0, 300000), ev.on(0, 1, 40), ev.running(5, 41, 0), ev.sysex(2, [1, 2, 0xf7]), ev.end()])] })];
  let decoded = 0;
  for (let round = 0; round < 3000; round++) {
    const bytes = Uint8Array.from(random.pick(seeds));
    for (let flips = random.int(1, 8); flips > 0; flips--) bytes[random.int(0, bytes.length - 1)] = random.int(0, 255);
    const cut = random.next() < 0.3 ? bytes.slice(0, random.int(0, bytes.length)) : bytes;
    try {
      const song = parseMidi(cut);
      assert.ok(song.events.length <= cut.length, 'no more events than bytes');
      assert.ok(Number.isFinite(song.duration));
      for (const event of song.events) assert.ok(Number.isFinite(event.time) && event.time >= 0);
      decoded++;
    } catch (error) {
      assert.ok(!(error instanceof RangeError), `round ${round}: ${error.stack}`);
      assert.match(error.message, messages, `round ${round}`);
    }
  }
  assert.ok(decoded > 100, `some mutated files still decode (${decoded})`);
});
