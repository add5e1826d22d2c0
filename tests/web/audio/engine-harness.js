// An audio engine on a fake context, clock, storage, game file store and fetch.
import { AudioEngine } from '../../../web/audio/index.js';
import { FakeAudioContext } from '../../fakes/fake-audio-context.js';
import { waveFile } from '../../fixtures/audio/wave-writer.js';
import { FakeClock, settle } from '../session/fake-clock.js';

/** A short mono WAVE of `frames` frames. */
export const shortWave = (frames = 2205) => waveFile({ rate: 22050, bits: 16, channels: [Array.from({ length: frames }, (_, i) => (i % 50) * 400)] });

export class MemoryStorage {
  constructor(items = {}) {
    this.items = new Map(Object.entries(items));
  }

  getItem(key) {
    return this.items.has(key) ? this.items.get(key) : null;
  }

  setItem(key, value) {
    this.items.set(key, String(value));
  }
}

/**
 * @param {{ sounds?: Array<[number, string, number?]>, files?: Record<string, Uint8Array>, answers?: Record<string, unknown>,
 *   allowed?: boolean, state?: string, storage?: MemoryStorage }} [options]
 *   sounds as [id, file, volume]; files by lower-case path; fetch answers by URL (JSON values, or text for audio)
 */
export async function engineWith({ sounds = [], files = {}, answers = {}, allowed = true, state = 'running', storage = new MemoryStorage() } = {}) {
  const clock = new FakeClock();
  const context = new FakeAudioContext({ state });
  const reads = [];
  const fetched = [];
  const lines = [];
  const access = { allowed };
  const table = {
    count: sounds.length,
    dir: 'sounds',
    sounds: new Map(sounds.map(([id, file, volume = 5]) => [id, { id, file, volume, label: '', empty: file.toLowerCase() === 'empty.wav' }])),
  };
  const engine = new AudioEngine({
    createContext: () => context,
    storage,
    timers: {
      setTimeout: (run, ms) => clock.setTimeout(run, ms),
      clearTimeout: (id) => clock.clearTimeout(id),
      setInterval: (run, ms) => clock.setInterval(run, ms),
      clearInterval: (id) => clock.clearInterval(id),
      now: () => clock.now(),
    },
    files: {
      read: async (path) => {
        reads.push(path);
        const bytes = files[path.toLowerCase()];
        if (bytes instanceof Error) throw bytes;
        return bytes;
      },
    },
    tableSource: async () => table,
    filesAllowed: () => access.allowed,
    fetch: async (url, init) => {
      fetched.push([url, init?.cache]);
      if (!(url in answers)) return { ok: false, status: 404, json: async () => null, arrayBuffer: async () => new ArrayBuffer(0) };
      const answer = answers[url];
      return {
        ok: true,
        status: 200,
        json: async () => (typeof answer === 'string' ? JSON.parse(answer) : answer),
        arrayBuffer: async () => new TextEncoder().encode(String(answer)).buffer,
      };
    },
    log: (line) => lines.push(line),
  });
  await engine.load();
  return { engine, context, clock, reads, fetched, lines, access, storage, settle };
}

/** The gain set on the effect that source `source` plays through. */
export function effectLevel(source) {
  return source.outputs[0].gain.value;
}
