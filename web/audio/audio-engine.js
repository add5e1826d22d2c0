import { latin1 } from '../gamefiles/game-file-store.js';
import { loadAudioSettings, readableSettings, storeAudioSettings } from './audio-settings.js';
import { AnnouncerPriority, announcerTakes } from './announcer.js';
import { compressor } from './compressor.js';
import { EFFECT_BASE_DB, DROP_LEVEL, ambientLevel, dbToGain, distanceDb, panFor, screamAllowed, screamCap } from './levels.js';
import { parseMidi } from './midi.js';
import { MidiSynth } from './midi-synth.js';
import { FEAT_CHIME, LEVEL_UP, announcerSoundId, remakeSounds } from './remake-sounds.js';
import { RETRY_AFTER_MS, SoundBuffers } from './sound-buffers.js';
import { readSoundTable } from './sound-table.js';
import { MAX_EFFECTS, effectPool, screamPool } from './voice-pools.js';

/**
 * The page's sound: the game's and the remake's sounds through Web Audio with distance and
 * panning, loops and the ambient slot, the announcer over ducked music, and the music. It is
 * made with everything it talks to: a maker of its audio context (called at the user's first
 * input), local storage, timers, the game file store, the sound table's source and whether
 * game files are allowed.
 *
 * @typedef {import('./sound-buffers.js').SoundDefinition} SoundDefinition
 * @typedef {{ count: number, sounds: Map<number, SoundDefinition>, dir: string }} SoundTable
 * @typedef {{ x: number, y: number, range: number }} SoundPlace
 * @typedef {{ setTimeout: (run: () => void, ms: number) => any, clearTimeout: (id: any) => void,
 *   setInterval: (run: () => void, ms: number) => any, clearInterval: (id: any) => void, now: () => number }} EngineTimers
 * @typedef {{ name: string, gain?: number, fallback?: string }} Song
 */

const HINT_DELAY_MS = 1200;
const HINT_TEXT = 'Click anywhere to enable sound';
const UNLOCK_EVENTS = ['pointerdown', 'mousedown', 'keydown', 'touchstart'];
const GLIDE_S = 0.02;
const AMBIENT_GLIDE_S = 0.05;
const LOOP_FADE_IN_S = 0.15;
const LOOP_FADE_OUT_S = 0.25;
const DUCK_LEVEL = 0.3;
const DUCK_LEAD_S = 0.15;
const DUCK_GLIDE_S = 0.06;
const UNDUCK_GLIDE_S = 0.3;
const LINE_GAP_S = 0.15;
const RECENT_IDS = 64;
const OUTPUT_DB = -2.9;
const TICKS = {
  kill: { hz: 1150, seconds: 0.09, level: 0.22 },
  heal: { hz: 2600, seconds: 0.05, level: 0.1 },
  other: { hz: 1900, seconds: 0.04, level: 0.16 },
};

/** @param {EventTarget | null} target */
function isTextField(target) {
  const element = /** @type {any} */ (target);
  if (!element || typeof element.tagName !== 'string') return false;
  const tag = element.tagName.toLowerCase();
  return tag === 'input' || tag === 'textarea' || tag === 'select' || element.isContentEditable === true;
}

export class AudioEngine {
  /**
   * @param {{ createContext: () => AudioContext, storage?: Pick<Storage, 'getItem' | 'setItem'> | null,
   *   timers: EngineTimers, files: import('./sound-buffers.js').GameFiles, tableSource?: () => Promise<SoundTable>,
   *   filesAllowed: () => boolean, fetch: typeof fetch, log?: (line: string) => void }} deps
   */
  constructor(deps) {
    this.deps = deps;
    this.settings = loadAudioSettings(deps.storage);
    /** @type {AudioContext | null} */
    this.context = null;
    /** @type {SoundTable | null} */
    this.table = null;
    this.listener = { x: 0, y: 0, yaw: 0 };
    this.effects = effectPool();
    this.screams = screamPool();
    this.counts = { decoded: 0, started: 0, dropped: 0, failed: 0, songs: 0, screams: 0, skipped: 0, capped: 0 };
    /** @type {number[]} */
    this.recent = [];
    /** @type {Set<(settings: import('./audio-settings.js').AudioSettings) => void>} */
    this.listeners = new Set();
    this.buffers = new SoundBuffers({
      context: () => this.context,
      files: deps.files,
      filesAllowed: deps.filesAllowed,
      fetch: deps.fetch,
      now: deps.timers.now,
      log: deps.log ?? ((line) => console.warn(line)),
      onDecoded: () => { this.counts.decoded++; },
    });
    /** @type {{ id: number, source: AudioBufferSourceNode | null, gain: GainNode, panner: StereoPannerNode, level: number, pan: number } | null} */
    this.ambientSlot = null;
    /** @type {{ priority: number, until: number, sources: AudioBufferSourceNode[] } | null} */
    this.announcer = null;
    /** @type {Song | null} */
    this.wantedSong = null;
    /** @type {string | null} */
    this.songPlaying = null;
    this.songGain = 1;
    /** @type {Map<string, { song: Promise<import('./midi.js').MidiSong | null>, failedAt?: number }>} */
    this.songs = new Map();
    /** @type {MidiSynth | null} */
    this.synth = null;
    /** @type {HTMLElement | null} */
    this.hint = null;
    this.hintTimer = null;
    this.hintShown = false;
  }

  /** Fills the sound table from its source (else from "Main.dat"), with the remake's sounds added. */
  async load() {
    const table = this.deps.tableSource ? await this.deps.tableSource() : readSoundTable(latin1((await this.deps.files.read('Main.dat')) ?? new Uint8Array()));
    const sounds = new Map(table.sounds);
    for (const sound of remakeSounds()) sounds.set(sound.id, sound);
    this.table = { ...table, sounds };
    return this.table;
  }

  /**
   * Unlocks the sound on the user's first input, mutes on M, shows the hint; gives a function
   * that takes it all away again.
   * @param {Document} document
   */
  install(document) {
    const unlock = () => this.unlock();
    const onKey = (/** @type {KeyboardEvent} */ event) => {
      if (event.repeat || event.ctrlKey || event.altKey || event.metaKey || isTextField(event.target)) return;
      if (event.key === 'm' || event.key === 'M') this.toggleMute();
    };
    for (const type of UNLOCK_EVENTS) document.addEventListener(type, unlock, { capture: true, passive: true });
    document.addEventListener('keydown', onKey);
    this.hint = document.createElement('div');
    this.hint.className = 'audio-hint';
    this.hint.setAttribute('role', 'status');
    this.hint.textContent = HINT_TEXT;
    this.hint.hidden = true;
    document.body.append(this.hint);
    this.hintTimer = this.deps.timers.setTimeout(() => {
      this.hintTimer = null;
      this.hintShown = true;
      this.updateHint();
    }, HINT_DELAY_MS);
    return () => {
      for (const type of UNLOCK_EVENTS) document.removeEventListener(type, unlock, { capture: true });
      document.removeEventListener('keydown', onKey);
      if (this.hintTimer !== null) this.deps.timers.clearTimeout(this.hintTimer);
      this.hintTimer = null;
      this.hint?.remove();
      this.hint = null;
    };
  }

  updateHint() {
    if (this.hint) this.hint.hidden = !this.hintShown || this.settings.muted || this.running();
  }

  running() {
    return this.context?.state === 'running';
  }

  /** Creates the audio context at the first input, resumes a suspended one at every input. */
  unlock() {
    if (!this.context) {
      this.context = this.deps.createContext();
      this.buildGraph(this.context);
      this.context.addEventListener?.('statechange', () => {
        this.updateHint();
        this.decideMusic();
      });
    }
    if (this.context.state === 'suspended') {
      this.context.resume().then(() => {
        this.updateHint();
        this.decideMusic();
      }, () => {});
    }
    this.updateHint();
    this.decideMusic();
  }

  /** @param {AudioContext} context */
  buildGraph(context) {
    this.effectsGain = context.createGain();
    this.musicGain = context.createGain();
    this.duck = context.createGain();
    this.master = context.createGain();
    const limiter = compressor(context, { threshold: -6, knee: 3, ratio: 20, attack: 0.002, release: 0.12 });
    const output = context.createGain();
    output.gain.value = dbToGain(OUTPUT_DB);
    this.effectsGain.connect(this.master);
    this.musicGain.connect(this.duck).connect(this.master);
    this.master.connect(limiter).connect(output).connect(context.destination);
    this.applyGains(true);
  }

  /** Sets the bus gains from the settings, squared; changes glide. */
  applyGains(once = false) {
    if (!this.context) return;
    const { master, effects, music, muted } = this.settings;
    const now = this.context.currentTime;
    const set = (param, value) => (once ? param.setValueAtTime(value, now) : param.setTargetAtTime(value, now, GLIDE_S));
    set(this.master.gain, muted ? 0 : master ** 2);
    set(this.effectsGain.gain, effects ** 2);
    set(this.musicGain.gain, music ** 2 * this.songGain);
  }

  /** @param {number} x @param {number} y @param {number} yaw radians */
  setListener(x, y, yaw) {
    const listener = this.listener;
    listener.x = x;
    listener.y = y;
    listener.yaw = yaw;
  }

  /** The level and pan of a sound at `place`; none when it is out of hearing. */
  placed(level, place) {
    if (!place) return { level, pan: 0 };
    const dx = place.x - this.listener.x;
    const dy = place.y - this.listener.y;
    const db = distanceDb(dx, dy, place.range);
    if (db === undefined) return undefined;
    return { level: level * dbToGain(db), pan: panFor(dx, dy, this.listener.yaw) };
  }

  /** @param {number} id */
  sound(id) {
    const sound = this.table?.sounds.get(id);
    return sound && !sound.empty ? sound : undefined;
  }

  /** @param {number} id */
  remember(id) {
    this.recent.push(id);
    if (this.recent.length > RECENT_IDS) this.recent.shift();
  }

  /**
   * @param {number} id
   * @param {SoundPlace} [place]
   * @param {number} [volume]
   * @param {{ dist: number, cap: number }} [scream]
   * @param {number} [rate]
   * @param {{ s: number, fadeS: number }} [cut]
   * @returns {Promise<boolean>} whether it started
   */
  async play(id, place, volume = 1, scream, rate = 1, cut) {
    const sound = this.sound(id);
    if (!this.running() || !sound) return false;
    const heard = this.placed(dbToGain(EFFECT_BASE_DB) * volume, place);
    if (!heard || heard.level <= DROP_LEVEL) return false;
    this.remember(id);
    const buffer = await this.buffers.get(sound);
    if (!buffer) {
      this.counts.failed++;
      return false;
    }
    if (!this.running()) return false;
    if (scream && !this.screams.admit(scream.dist, scream.cap)) {
      this.counts.capped++;
      return false;
    }
    if (!this.effects.admit(heard.level, MAX_EFFECTS)) {
      this.counts.dropped++;
      return false;
    }
    this.startEffect(buffer, heard.level, heard.pan, rate, cut, scream);
    return true;
  }

  startEffect(buffer, level, pan, rate, cut, scream) {
    const context = /** @type {AudioContext} */ (this.context);
    const now = context.currentTime;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = rate;
    const gain = context.createGain();
    gain.gain.setValueAtTime(level, now);
    const panner = context.createStereoPanner();
    panner.pan.setValueAtTime(pan, now);
    source.connect(gain).connect(panner).connect(this.effectsGain);
    const effect = { measure: level, stop: () => source.stop() };
    const cry = scream ? { measure: scream.dist, stop: () => source.stop() } : null;
    source.onended = () => {
      this.effects.remove(effect);
      if (cry) this.screams.remove(cry);
      panner.disconnect();
    };
    this.effects.add(effect);
    if (cry) {
      this.screams.add(cry);
      this.counts.screams++;
    }
    source.start(now);
    if (cut) {
      gain.gain.setValueAtTime(level, now + Math.max(0, cut.s - cut.fadeS));
      gain.gain.linearRampToValueAtTime(0, now + cut.s);
      source.stop(now + cut.s);
    }
    this.counts.started++;
  }

  /**
   * Plays the first of two sounds that loads (a remake sound that did not load plays silence:
   * the fall-back plays instead); the rate is the first one's.
   * @param {number} id @param {number | undefined} fallback @param {number} [volume] @param {SoundPlace} [place] @param {number} [rate]
   */
  async playOr(id, fallback, volume = 1, place, rate = 1) {
    const sound = this.sound(id);
    const first = sound && this.running() ? this.buffers.loaded(await this.buffers.get(sound)) : false;
    if (first) return this.play(id, place, volume, undefined, rate);
    return fallback === undefined ? false : this.play(fallback, place, volume);
  }

  /**
   * A looping sound at a place.
   * @param {number} id @param {SoundPlace} [place] @param {number} [volume] @param {[number, number]} [range] loop start and end in seconds
   * @param {number} [rate] @param {number} [fadeIn]
   */
  loopAt(id, place, volume = 1, range, rate = 1, fadeIn = LOOP_FADE_IN_S) {
    const handle = { move: (/** @type {SoundPlace} */ _next) => {}, stop: () => {} };
    const sound = this.sound(id);
    if (!this.running() || !sound) return handle;
    const context = /** @type {AudioContext} */ (this.context);
    const base = dbToGain(EFFECT_BASE_DB) * volume;
    const gain = context.createGain();
    const panner = context.createStereoPanner();
    gain.connect(panner).connect(this.effectsGain);
    let stopped = false;
    let current = place;
    /** @type {AudioBufferSourceNode | null} */
    let source = null;
    const levelNow = () => this.placed(base, current) ?? { level: 0, pan: 0 };
    handle.move = (next) => {
      current = next;
      const { level, pan } = levelNow();
      if (!source) return;
      gain.gain.setTargetAtTime(level, context.currentTime, AMBIENT_GLIDE_S);
      panner.pan.setTargetAtTime(pan, context.currentTime, AMBIENT_GLIDE_S);
    };
    handle.stop = () => {
      if (stopped) return;
      stopped = true;
      if (!source) {
        panner.disconnect();
        return;
      }
      const now = context.currentTime;
      gain.gain.cancelScheduledValues(now);
      gain.gain.setTargetAtTime(0, now, LOOP_FADE_OUT_S / 3);
      source.stop(now + LOOP_FADE_OUT_S);
    };
    this.buffers.get(sound).then((buffer) => {
      if (stopped || !buffer || !this.context) return;
      source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      if (range) [source.loopStart, source.loopEnd] = range;
      source.playbackRate.value = rate;
      source.connect(gain);
      source.onended = () => panner.disconnect();
      const { level, pan } = levelNow();
      const now = context.currentTime;
      gain.gain.setValueAtTime(0, now);
      gain.gain.linearRampToValueAtTime(level, now + fadeIn);
      panner.pan.setValueAtTime(pan, now);
      source.start(now);
      this.remember(id);
    });
    return handle;
  }

  /**
   * Keeps the loudest candidate looping in the ambient slot.
   * @param {Array<{ id: number, x: number, y: number, range: number }>} candidates
   */
  ambient(candidates) {
    if (!this.running()) return;
    let best = -1;
    let bestLevel = -Infinity;
    for (let i = 0; i < candidates.length; i++) {
      const candidate = candidates[i];
      const sound = this.sound(candidate.id);
      if (!sound) continue;
      const level = ambientLevel(candidate.x - this.listener.x, candidate.y - this.listener.y, candidate.range, sound.volume);
      if (level !== undefined && level > bestLevel) {
        best = i;
        bestLevel = level;
      }
    }
    if (best < 0) {
      this.stopAmbient();
      return;
    }
    const chosen = candidates[best];
    const context = /** @type {AudioContext} */ (this.context);
    if (this.ambientSlot?.id !== chosen.id) this.startAmbient(context, chosen.id);
    const slot = /** @type {NonNullable<typeof this.ambientSlot>} */ (this.ambientSlot);
    const now = context.currentTime;
    const level = dbToGain(EFFECT_BASE_DB + bestLevel);
    const pan = panFor(chosen.x - this.listener.x, chosen.y - this.listener.y, this.listener.yaw);
    // Only a change is scheduled: a listener standing still adds no automation events.
    if (slot.level !== level) slot.gain.gain.setTargetAtTime(level, now, AMBIENT_GLIDE_S);
    if (slot.pan !== pan) slot.panner.pan.setTargetAtTime(pan, now, AMBIENT_GLIDE_S);
    slot.level = level;
    slot.pan = pan;
  }

  /** Replaces the ambient slot's sound. @param {AudioContext} context @param {number} id */
  startAmbient(context, id) {
    this.stopAmbient();
    const gain = context.createGain();
    gain.gain.setValueAtTime(0, context.currentTime);
    const panner = context.createStereoPanner();
    gain.connect(panner).connect(this.effectsGain);
    const slot = { id, source: null, gain, panner, level: NaN, pan: NaN };
    this.ambientSlot = slot;
    this.buffers.get(this.sound(id)).then((buffer) => {
      if (this.ambientSlot !== slot || !buffer) return;
      slot.source = context.createBufferSource();
      slot.source.buffer = buffer;
      slot.source.loop = true;
      slot.source.connect(gain);
      slot.source.start(context.currentTime);
    });
  }

  stopAmbient() {
    const slot = this.ambientSlot;
    this.ambientSlot = null;
    if (!slot) return;
    slot.source?.stop();
    slot.panner.disconnect();
  }

  /** The ambient slot's sound, if one loops. */
  ambientId() {
    return this.ambientSlot?.id;
  }

  /**
   * A death cry, under the scream settings.
   * @param {number} id
   * @param {{ mine?: boolean, byMe?: boolean, dx?: number, dy?: number }} death
   * @param {SoundPlace} [place]
   * @param {number} players in the arena
   */
  playDeath(id, death, place, players) {
    if (!screamAllowed(this.settings.screams, death)) {
      this.counts.skipped++;
      return false;
    }
    const dist = Math.max(Math.abs(death.dx ?? 0), Math.abs(death.dy ?? 0));
    this.play(id, place, 1, { dist, cap: screamCap(this.settings.screamLimit, players) });
    return true;
  }

  /** @param {string} key @param {number} [delay] seconds @param {number} [priority] */
  playAnnouncer(key, delay = 0, priority = AnnouncerPriority.otherSpree) {
    return this.playAnnouncerLines([key], delay, priority);
  }

  /**
   * Announcer lines one after another, when their priority takes the announcer.
   * @param {string[]} keys @param {number} [delay] seconds @param {number} [priority]
   */
  playAnnouncerLines(keys, delay = 0, priority = AnnouncerPriority.otherSpree) {
    if (!this.running() || !this.settings.announcer) return false;
    const speaking = this.announcerSpeaking() ? this.announcer?.priority : undefined;
    if (!announcerTakes(priority, speaking)) return false;
    this.stopAnnouncer();
    const line = { priority, until: Infinity, sources: [] };
    this.announcer = line;
    const sounds = keys.map((key) => this.sound(announcerSoundId(key) ?? -1)).filter(Boolean);
    Promise.all(sounds.map((sound) => this.buffers.get(sound))).then((buffers) => {
      if (this.announcer !== line || !this.context) return;
      const context = this.context;
      const now = context.currentTime;
      let at = now + delay;
      const gain = context.createGain();
      gain.gain.value = dbToGain(EFFECT_BASE_DB);
      gain.connect(this.effectsGain);
      const ready = buffers.filter(Boolean);
      if (ready.length === 0) {
        gain.disconnect();
        this.announcer = null;
        return;
      }
      this.duck.gain.setTargetAtTime(DUCK_LEVEL, Math.max(now, at - DUCK_LEAD_S), DUCK_GLIDE_S);
      ready.forEach((buffer, i) => {
        if (i > 0) at += LINE_GAP_S;
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(gain);
        source.start(at);
        line.sources.push(source);
        at += buffer.duration;
      });
      line.sources[line.sources.length - 1].onended = () => gain.disconnect();
      line.until = at;
      this.duck.gain.setTargetAtTime(1, at, UNDUCK_GLIDE_S);
    });
    return true;
  }

  stopAnnouncer() {
    const line = this.announcer;
    this.announcer = null;
    if (!line || !this.context) return;
    for (const source of line.sources) source.stop();
    const now = this.context.currentTime;
    this.duck.gain.cancelScheduledValues(now);
    this.duck.gain.setTargetAtTime(1, now, UNDUCK_GLIDE_S);
  }

  announcerSpeaking() {
    return this.announcer !== null && this.context !== null && this.context.currentTime < this.announcer.until;
  }

  /** A short synthesised tick: "kill", "heal" or another. */
  playTick(kind) {
    if (!this.running()) return;
    const { hz, seconds, level } = TICKS[kind] ?? TICKS.other;
    const context = /** @type {AudioContext} */ (this.context);
    const now = context.currentTime;
    const oscillator = context.createOscillator();
    oscillator.type = 'triangle';
    oscillator.frequency.setValueAtTime(hz, now);
    oscillator.frequency.exponentialRampToValueAtTime(hz * 0.7, now + seconds);
    const gain = context.createGain();
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(level, now + 0.004);
    gain.gain.linearRampToValueAtTime(0, now + seconds);
    oscillator.connect(gain).connect(this.effectsGain);
    oscillator.onended = () => gain.disconnect();
    oscillator.start(now);
    oscillator.stop(now + seconds);
  }

  /** The feat chime, or the level-up sound for "level". */
  playFeat(kind) {
    if (!this.settings.featSounds) return;
    this.play(kind === 'level' ? LEVEL_UP : FEAT_CHIME);
  }

  /** Starts the song (or stops the music without one). @param {Song | null} song */
  music(song) {
    this.wantedSong = song ?? null;
    this.decideMusic();
  }

  /** Called when the sign-in state changes: the music decides again. */
  filesChanged() {
    this.decideMusic();
  }

  decideMusic() {
    const song = this.wantedSong;
    const plays = song && this.running() && !this.settings.muted && this.settings.music > 0 && this.deps.filesAllowed();
    if (!plays) {
      this.synth?.stop();
      this.songPlaying = null;
      return;
    }
    if (this.songPlaying === song.name) return;
    this.songPlaying = song.name;
    this.startSong(song);
  }

  /** @param {Song} song */
  async startSong(song) {
    let parsed = await this.readSong(song.name);
    if (!parsed && song.fallback) parsed = await this.readSong(song.fallback);
    if (this.wantedSong !== song || this.songPlaying !== song.name || !this.context) return;
    if (!parsed) {
      this.songPlaying = null;
      return;
    }
    this.synth ??= new MidiSynth(this.context, this.musicGain, { timers: this.deps.timers });
    this.songGain = song.gain ?? 1;
    this.applyGains();
    this.synth.play(parsed);
    this.counts.songs++;
  }

  /** A song read and parsed once; a failure is tried again after 20 seconds. */
  readSong(name) {
    const kept = this.songs.get(name);
    if (kept && !(kept.failedAt !== undefined && this.deps.timers.now() - kept.failedAt >= RETRY_AFTER_MS)) return kept.song;
    const entry = { song: null, failedAt: undefined };
    entry.song = this.deps.files.read(`Sounds/${name}.mid`).then((bytes) => {
      if (!bytes) throw new Error(`no song ${name}`);
      return parseMidi(bytes);
    }).catch(() => {
      entry.failedAt = this.deps.timers.now();
      return null;
    });
    this.songs.set(name, entry);
    return entry.song;
  }

  /** Changes, stores and applies settings, and tells the listeners. */
  set(changes) {
    this.settings = readableSettings({ ...this.settings, ...changes });
    storeAudioSettings(this.deps.storage, this.settings);
    this.applyGains();
    if (!this.settings.announcer) this.stopAnnouncer();
    this.updateHint();
    this.decideMusic();
    for (const listener of this.listeners) listener(this.settings);
  }

  toggleMute() {
    this.set({ muted: !this.settings.muted });
  }

  /** @param {(settings: import('./audio-settings.js').AudioSettings) => void} listener @returns {() => void} */
  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Starts decoding sounds before they are played. @param {number[]} ids */
  preload(ids) {
    if (!this.context) return;
    for (const id of ids) {
      const sound = this.sound(id);
      if (sound) this.buffers.get(sound);
    }
  }

  /** The last played ids and the engine's counts. */
  stats() {
    return { recent: [...this.recent], counts: { ...this.counts } };
  }
}

