import { compressor } from './compressor.js';
import { renderDrum } from './drums.js';
import { presetFor } from './instruments.js';

/**
 * Plays a parsed MIDI song on Web Audio, on any `BaseAudioContext` (an `OfflineAudioContext`
 * renders it too): additive instruments by program family, synthesised drums on channel 10,
 * events scheduled a little ahead by a pump and the song looped.
 *
 * @typedef {import('./midi.js').MidiSong} MidiSong
 * @typedef {import('./midi.js').MidiEvent} MidiEvent
 * @typedef {{ setInterval: (run: () => void, ms: number) => any, clearInterval: (id: any) => void }} Timers
 */

const MAX_VOICES = 32;
const PUMP_MS = 60;
const AHEAD_S = 0.4;
const ASLEEP_S = 1;
const ROUND_GAP_S = 1;
const MAX_ROUNDS_PER_PUMP = 4;
const DRUM_CHANNEL = 9;
const VIBRATO_HZ = 5.5;
const STEAL_FADE_S = 0.03;
const STOP_FADE_S = 0.08;
const MAX_PARTIALS_HZ = 10000;

class Channel {
  /** @param {BaseAudioContext} context @param {AudioNode} output */
  constructor(context, output) {
    this.gain = context.createGain();
    this.panner = context.createStereoPanner();
    this.gain.connect(this.panner).connect(output);
    this.reset(0);
  }

  /** @param {number} at */
  reset(at) {
    this.program = 0;
    this.volume = 100;
    this.expression = 127;
    this.bend = 0;
    this.bendRange = 2;
    this.sustain = false;
    this.parameter = 16383;
    this.applyGain(at);
    this.panner.pan.setValueAtTime(0, at);
  }

  /** @param {number} at */
  applyGain(at) {
    this.gain.gain.setValueAtTime(((this.volume / 127) * (this.expression / 127)) ** 2, at);
  }

  bendCents() {
    return (this.bend / 8192) * this.bendRange * 100;
  }
}

/**
 * @typedef {{ ch: number, note: number, start: number, end: number, envelope: GainNode,
 *   source: AudioScheduledSourceNode, oscillator: OscillatorNode | null, sustained: boolean,
 *   released: boolean, release: number }} Voice
 */

export class MidiSynth {
  /**
   * @param {BaseAudioContext} context
   * @param {AudioNode} destination
   * @param {{ timers?: Timers | null }} [options] the pump's timer; without one the owner pumps
   */
  constructor(context, destination, { timers = globalThis } = {}) {
    this.context = context;
    this.timers = timers;
    this.output = context.createGain();
    this.output.gain.value = 0.6;
    this.output.connect(compressor(context, { threshold: -12, knee: 12, ratio: 4, attack: 0.01, release: 0.25 })).connect(destination);
    this.channels = Array.from({ length: 16 }, () => new Channel(context, this.output));
    /** @type {Voice[]} */
    this.voices = [];
    /** @type {MidiSong | null} */
    this.song = null;
    this.looping = true;
    this.roundStart = 0;
    this.next = 0;
    this.timer = null;
    /** @type {Map<number, AudioBuffer>} */
    this.drums = new Map();
    /** @type {Map<string, PeriodicWave>} */
    this.waves = new Map();
    /** @type {OscillatorNode | null} */
    this.vibrato = null;
    this.pumpRun = () => this.pump();
  }

  /**
   * @param {MidiSong} song
   * @param {number} [start] when the song begins (soon after now by default)
   */
  play(song, start = this.context.currentTime + 0.1) {
    this.stop();
    this.song = song;
    this.roundStart = start;
    this.next = 0;
    for (const channel of this.channels) channel.reset(start);
    if (this.timers) this.timer = this.timers.setInterval(this.pumpRun, PUMP_MS);
    this.pump();
  }

  stop() {
    if (this.timer !== null) this.timers?.clearInterval(this.timer);
    this.timer = null;
    this.song = null;
    const now = this.context.currentTime;
    for (const voice of this.voices) {
      holdAt(voice.envelope.gain, now);
      voice.envelope.gain.linearRampToValueAtTime(0, now + STOP_FADE_S);
      stopAt(voice, now + STOP_FADE_S);
    }
    this.voices = [];
  }

  playing() {
    return this.song;
  }

  /** @param {boolean} [flag] whether the song repeats */
  loop(flag = true) {
    this.looping = flag;
    return this.looping;
  }

  /** Schedules what falls due before the horizon. */
  pump() {
    const song = this.song;
    if (!song) return;
    const now = this.context.currentTime;
    const horizon = now + AHEAD_S;
    const nextMoment = () => this.roundStart + (this.next < song.events.length ? song.events[this.next].time : song.duration);
    if (nextMoment() < now - ASLEEP_S) {
      // The page slept: bring controllers and programs up to date without sounding notes.
      while (this.next < song.events.length && this.roundStart + song.events[this.next].time < now) {
        this.apply(song.events[this.next++], now, true);
      }
    }
    for (let rounds = 0; rounds < MAX_ROUNDS_PER_PUMP;) {
      while (this.next < song.events.length && this.roundStart + song.events[this.next].time < horizon) {
        const event = song.events[this.next++];
        this.apply(event, Math.max(this.roundStart + event.time, now), false);
      }
      if (this.next < song.events.length) return;
      if (!this.looping) {
        this.song = null;
        if (this.timer !== null) this.timers?.clearInterval(this.timer);
        this.timer = null;
        return;
      }
      const nextRound = this.roundStart + song.duration + ROUND_GAP_S;
      if (nextRound >= horizon) return;
      this.roundStart = nextRound;
      this.next = 0;
      for (const channel of this.channels) channel.reset(nextRound);
      rounds++;
    }
  }

  /** @param {MidiEvent} event @param {number} at @param {boolean} catchingUp */
  apply(event, at, catchingUp) {
    if (event.kind === 'tempo') return;
    const channel = this.channels[event.ch];
    switch (event.kind) {
      case 'control': this.control(channel, event.ch, event.control, event.value, at); break;
      case 'program': channel.program = event.program; break;
      case 'bend':
        channel.bend = event.value;
        this.retune(event.ch, channel, at);
        break;
      case 'off':
        // A drum plays out its sound: a note-off right after the hit would cut it silent.
        if (event.ch === DRUM_CHANNEL) break;
        for (const voice of this.voices) {
          if (voice.ch !== event.ch || voice.note !== event.note || voice.released || voice.sustained) continue;
          if (channel.sustain) voice.sustained = true;
          else this.release(voice, at);
        }
        break;
      case 'on':
        if (!catchingUp) this.startVoice(event.ch, event.note, event.vel, at);
        break;
      default:
    }
  }

  /** @param {Channel} channel @param {number} ch @param {number} control @param {number} value @param {number} at */
  control(channel, ch, control, value, at) {
    switch (control) {
      case 7: channel.volume = value; channel.applyGain(at); break;
      case 11: channel.expression = value; channel.applyGain(at); break;
      case 10: channel.panner.pan.setValueAtTime(Math.max(-1, Math.min(1, (value - 64) / 64)), at); break;
      case 64: {
        const on = value >= 64;
        if (channel.sustain && !on) this.releaseSustained(ch, at);
        channel.sustain = on;
        break;
      }
      case 101: channel.parameter = (value << 7) | (channel.parameter & 0x7f); break;
      case 100: channel.parameter = (channel.parameter & 0x3f80) | value; break;
      case 6: if (channel.parameter === 0) channel.bendRange = value; break;
      case 120: case 123:
        for (const voice of this.voices) if (voice.ch === ch) this.release(voice, at);
        break;
      case 121:
        channel.expression = 127;
        channel.applyGain(at);
        channel.bend = 0;
        this.retune(ch, channel, at);
        if (channel.sustain) this.releaseSustained(ch, at);
        channel.sustain = false;
        break;
      default:
    }
  }

  /** @param {number} ch @param {number} at */
  releaseSustained(ch, at) {
    for (const voice of this.voices) if (voice.ch === ch && voice.sustained) this.release(voice, at);
  }

  /** @param {number} ch @param {Channel} channel @param {number} at */
  retune(ch, channel, at) {
    const cents = channel.bendCents();
    for (const voice of this.voices) if (voice.ch === ch && voice.oscillator) voice.oscillator.detune.setValueAtTime(cents, at);
  }

  /** @param {number} ch @param {number} note @param {number} velocity @param {number} at */
  startVoice(ch, note, velocity, at) {
    this.voices = this.voices.filter((voice) => voice.end > at);
    if (this.voices.length >= MAX_VOICES) {
      const oldest = this.voices.shift();
      holdAt(oldest.envelope.gain, at);
      oldest.envelope.gain.linearRampToValueAtTime(0, at + STEAL_FADE_S);
      stopAt(oldest, at + STEAL_FADE_S);
    }
    const level = (velocity / 127) ** 1.6;
    const channel = this.channels[ch];
    const envelope = this.context.createGain();
    envelope.connect(channel.gain);
    if (ch === DRUM_CHANNEL) {
      const source = this.context.createBufferSource();
      source.buffer = this.drum(note);
      envelope.gain.setValueAtTime(level, at);
      source.connect(envelope);
      source.onended = () => envelope.disconnect();
      source.start(at);
      const end = at + source.buffer.duration;
      source.stop(end);
      this.voices.push({ ch, note, start: at, end, envelope, source, oscillator: null, sustained: false, released: false, release: 0 });
      return;
    }
    const preset = presetFor(channel.program);
    const frequency = 440 * 2 ** ((note - 69) / 12);
    const peak = level * preset.gain;
    envelope.gain.setValueAtTime(0, at);
    envelope.gain.linearRampToValueAtTime(peak, at + preset.attack);
    envelope.gain.setTargetAtTime(peak * preset.sustain, at + preset.attack, preset.decay / 3);
    const oscillator = this.context.createOscillator();
    oscillator.setPeriodicWave(this.wave(preset, Math.max(1, Math.floor(MAX_PARTIALS_HZ / frequency))));
    oscillator.frequency.setValueAtTime(frequency, at);
    oscillator.detune.setValueAtTime(channel.bendCents(), at);
    /** @type {GainNode | null} */
    let depth = null;
    if (preset.vibrato) {
      depth = this.context.createGain();
      depth.gain.value = preset.vibrato;
      this.vibratoSource().connect(depth).connect(oscillator.detune);
    }
    oscillator.connect(envelope);
    oscillator.onended = () => {
      depth?.disconnect();
      envelope.disconnect();
    };
    oscillator.start(at);
    let end = Infinity;
    if (preset.sustain === 0) {
      end = at + preset.attack + preset.decay * 2.5 + 0.05;
      oscillator.stop(end);
    }
    this.voices.push({ ch, note, start: at, end, envelope, source: oscillator, oscillator, sustained: false, released: false, release: preset.release });
  }

  /** @param {Voice} voice @param {number} at */
  release(voice, at) {
    if (voice.released) return;
    voice.released = true;
    voice.sustained = false;
    const release = voice.oscillator ? voice.release : STEAL_FADE_S;
    holdAt(voice.envelope.gain, at);
    voice.envelope.gain.setTargetAtTime(0, at, release / 3);
    const end = at + release * 1.5 + 0.02;
    if (end < voice.end) stopAt(voice, end);
  }

  /** @param {number} note */
  drum(note) {
    let buffer = this.drums.get(note);
    if (!buffer) {
      const samples = renderDrum(note, this.context.sampleRate);
      buffer = this.context.createBuffer(1, samples.length, this.context.sampleRate);
      buffer.copyToChannel(samples, 0);
      this.drums.set(note, buffer);
    }
    return buffer;
  }

  /** @param {import('./instruments.js').Preset} preset @param {number} limit at most this many harmonics */
  wave(preset, limit) {
    const count = Math.min(limit, preset.harmonics.length);
    const key = `${preset.id}:${count}`;
    let wave = this.waves.get(key);
    if (!wave) {
      const real = new Float32Array(count + 1);
      const imag = new Float32Array(count + 1);
      for (let k = 1; k <= count; k++) imag[k] = preset.harmonics[k - 1];
      wave = this.context.createPeriodicWave(real, imag);
      this.waves.set(key, wave);
    }
    return wave;
  }

  vibratoSource() {
    if (!this.vibrato) {
      this.vibrato = this.context.createOscillator();
      this.vibrato.frequency.value = VIBRATO_HZ;
      this.vibrato.start();
    }
    return this.vibrato;
  }
}

/** Holds a parameter at its value at `at`, dropping what was planned after. */
function holdAt(param, at) {
  if (typeof param.cancelAndHoldAtTime === 'function') param.cancelAndHoldAtTime(at);
  else param.cancelScheduledValues(at);
}

/** @param {Voice} voice @param {number} at */
function stopAt(voice, at) {
  voice.end = at;
  voice.source.stop(at);
}
