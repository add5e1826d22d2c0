import { manifestOf, readSoundManifest } from './remake-sounds.js';
import { parseWave } from './wave.js';

/**
 * Each sound's buffer, decoded once and shared: the game's WAVE files through the game file
 * store (only while game files are allowed), the remake's sounds from their manifests' Ogg or
 * MP3 files. A failed read or decode is tried again after 20 seconds.
 *
 * @typedef {{ id: number, file: string, volume: number, label: string, empty: boolean }} SoundDefinition
 * @typedef {{ read: (path: string) => Promise<Uint8Array | undefined> }} GameFiles
 */

export const RETRY_AFTER_MS = 20000;

export class SoundBuffers {
  /**
   * @param {{ context: () => BaseAudioContext | null, files: GameFiles, filesAllowed: () => boolean,
   *   fetch: typeof fetch, now: () => number, log: (line: string) => void, onDecoded: () => void }} deps
   */
  constructor(deps) {
    this.deps = deps;
    /** @type {Map<number, Promise<AudioBuffer | null>>} */
    this.loads = new Map();
    /** @type {Map<number, number>} when a load failed */
    this.failedAt = new Map();
    /** @type {Map<string, Promise<import('./remake-sounds.js').SoundCatalogue>>} */
    this.catalogues = new Map();
    /** @type {Set<string>} files whose silence was told */
    this.silent = new Set();
    /** @type {WeakSet<AudioBuffer>} the silent buffers that stand in for sounds that did not load */
    this.silences = new WeakSet();
  }

  /** Whether a buffer is a sound that loaded: not none, and not the silence of one that did not. @param {AudioBuffer | null} buffer */
  loaded(buffer) {
    return buffer !== null && !this.silences.has(buffer);
  }

  /**
   * @param {SoundDefinition} sound
   * @returns {Promise<AudioBuffer | null>}
   */
  get(sound) {
    const failed = this.failedAt.get(sound.id);
    if (failed !== undefined && this.deps.now() - failed >= RETRY_AFTER_MS) {
      this.failedAt.delete(sound.id);
      this.loads.delete(sound.id);
    }
    let load = this.loads.get(sound.id);
    if (!load) {
      const manifest = manifestOf(sound.id);
      if (!manifest && !this.deps.filesAllowed()) return Promise.resolve(null);
      load = (manifest ? this.remake(sound, manifest) : this.game(sound)).catch(() => {
        this.failedAt.set(sound.id, this.deps.now());
        return null;
      });
      this.loads.set(sound.id, load);
    }
    return load;
  }

  /** @param {SoundDefinition} sound */
  async game(sound) {
    if (sound.empty) return null;
    const bytes = await this.deps.files.read(`Sounds/${sound.file}`);
    if (!bytes) return null;
    const wave = parseWave(bytes);
    if (wave.frames === 0) return null;
    const buffer = this.deps.context().createBuffer(wave.channels, wave.frames, wave.sampleRate);
    wave.data.forEach((samples, ch) => buffer.copyToChannel(samples, ch));
    this.deps.onDecoded();
    return buffer;
  }

  /** @param {SoundDefinition} sound @param {import('./remake-sounds.js').MANIFESTS['druid']} manifest */
  async remake(sound, manifest) {
    const entry = (await this.catalogue(manifest)).get(sound.file.toLowerCase());
    if (!entry) return this.silence(sound.file, `not in ${manifest.path}`, 1);
    for (const url of [entry.ogg, entry.mp3]) {
      if (!url) continue;
      try {
        const response = await this.deps.fetch(url);
        if (!response.ok) continue;
        const buffer = await this.deps.context().decodeAudioData(await response.arrayBuffer());
        if (entry.gain !== 1) {
          for (let ch = 0; ch < buffer.numberOfChannels; ch++) {
            const samples = buffer.getChannelData(ch);
            for (let i = 0; i < samples.length; i++) samples[i] *= entry.gain;
          }
        }
        this.deps.onDecoded();
        return buffer;
      } catch {
        // The MP3 may still load.
      }
    }
    return this.silence(sound.file, 'its files did not load', entry.frames ?? 1);
  }

  /** @param {import('./remake-sounds.js').MANIFESTS['druid']} manifest */
  catalogue(manifest) {
    let catalogue = this.catalogues.get(manifest.path);
    if (!catalogue) {
      catalogue = this.deps.fetch(manifest.path, { cache: 'no-store' })
        .then((response) => (response.ok ? response.json() : null))
        .then((json) => readSoundManifest(json, manifest), () => new Map());
      this.catalogues.set(manifest.path, catalogue);
    }
    return catalogue;
  }

  /** A silent buffer, told once per file. */
  silence(file, reason, frames) {
    if (!this.silent.has(file)) {
      this.silent.add(file);
      this.deps.log(`sound: ${file} plays silence (${reason})`);
    }
    const context = this.deps.context();
    const buffer = context.createBuffer(1, frames, context.sampleRate);
    this.silences.add(buffer);
    return buffer;
  }
}
