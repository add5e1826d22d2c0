/**
 * Standard MIDI files to one timed list of events. Numbers are big-endian; a chunk or track
 * length is cut to the file, and an event cut short by the end of its track ends the track.
 *
 * @typedef {{ tick: number, time: number, kind: 'tempo', usPerQuarter: number }
 *   | { tick: number, time: number, kind: 'on', ch: number, note: number, vel: number }
 *   | { tick: number, time: number, kind: 'off', ch: number, note: number }
 *   | { tick: number, time: number, kind: 'control', ch: number, control: number, value: number }
 *   | { tick: number, time: number, kind: 'program', ch: number, program: number }
 *   | { tick: number, time: number, kind: 'bend', ch: number, value: number }} MidiEvent
 * @typedef {{ noteOn: number, noteOff: number, control: number, program: number, bend: number,
 *   pressure: number, meta: number, sysex: number }} MidiCounts
 * @typedef {{ format: number, division: number, tracks: number, events: MidiEvent[], ticks: number,
 *   duration: number, counts: MidiCounts }} MidiSong
 */

const DEFAULT_TEMPO = 500000;
const SORT_RANK = { tempo: 0, off: 1 };

/** @param {Uint8Array} bytes @param {number} at */
function tag(bytes, at) {
  return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

/** @param {Uint8Array} bytes @param {number} at */
function u32(bytes, at) {
  return ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
}

/** Thrown inside a track when an event runs past the track's end. */
const CUT = Symbol('cut');

class TrackReader {
  /** @param {Uint8Array} bytes @param {number} start @param {number} end */
  constructor(bytes, start, end) {
    this.bytes = bytes;
    this.at = start;
    this.end = end;
  }

  more() {
    return this.at < this.end;
  }

  byte() {
    if (this.at >= this.end) throw CUT;
    return this.bytes[this.at++];
  }

  /** A variable-length number: 7 bits a byte, at most 4 bytes. */
  varLength() {
    let value = 0;
    for (let i = 0; i < 4; i++) {
      const byte = this.byte();
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return value;
    }
    return value;
  }

  /** @param {number} length */
  skip(length) {
    if (length > this.end - this.at) throw CUT;
    this.at += length;
  }
}

/**
 * @param {Uint8Array | ArrayBuffer} input
 * @returns {MidiSong}
 */
export function parseMidi(input) {
  const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
  if (bytes.length < 14 || tag(bytes, 0) !== 'MThd') throw new Error('not a MIDI file');
  const headerLength = u32(bytes, 4);
  const format = (bytes[8] << 8) | bytes[9];
  const trackCount = (bytes[10] << 8) | bytes[11];
  const division = (bytes[12] << 8) | bytes[13];
  if (division & 0x8000) throw new Error('SMPTE time division is not supported');
  // With no ticks per quarter note no event would have a time.
  if (division === 0) throw new Error('time division 0 is not supported');

  /** @type {MidiCounts} */
  const counts = { noteOn: 0, noteOff: 0, control: 0, program: 0, bend: 0, pressure: 0, meta: 0, sysex: 0 };
  /** @type {Array<MidiEvent & { order: number }>} */
  const events = [];
  let ticks = 0;
  let at = 8 + headerLength;
  for (let i = 0; i < trackCount; i++) {
    if (at > bytes.length - 8) throw new Error(`track ${i} missing`);
    const id = tag(bytes, at);
    if (id !== 'MTrk') throw new Error(`track ${i}: chunk ${id}`);
    const length = u32(bytes, at + 4);
    const start = at + 8;
    const end = start + Math.min(length, bytes.length - start);
    ticks = Math.max(ticks, readTrack(new TrackReader(bytes, start, end), i, events, counts));
    at = start + length;
  }

  events.sort((a, b) => a.tick - b.tick || (SORT_RANK[a.kind] ?? 2) - (SORT_RANK[b.kind] ?? 2) || a.order - b.order);
  let tempo = DEFAULT_TEMPO;
  let time = 0;
  let lastTick = 0;
  for (const event of events) {
    time += ((event.tick - lastTick) * tempo) / division / 1e6;
    lastTick = event.tick;
    event.time = time;
    delete event.order;
    if (event.kind === 'tempo') tempo = event.usPerQuarter;
  }
  const duration = time + ((Math.max(ticks, lastTick) - lastTick) * tempo) / division / 1e6;
  return { format, division, tracks: trackCount, events: /** @type {MidiEvent[]} */ (events), ticks, duration, counts };
}

/**
 * Reads one track's events into `events`; gives the track's last tick.
 * @param {TrackReader} reader @param {number} index
 * @param {Array<MidiEvent & { order: number }>} events @param {MidiCounts} counts
 */
function readTrack(reader, index, events, counts) {
  let tick = 0;
  let running = 0;
  const push = (event) => events.push({ ...event, tick, time: 0, order: events.length });
  try {
    while (reader.more()) {
      tick += reader.varLength();
      let status = reader.byte();
      if (status === 0xff) {
        const type = reader.byte();
        const length = reader.varLength();
        if (type === 0x51 && length === 3) {
          const b = reader.bytes;
          reader.skip(3);
          push({ kind: 'tempo', usPerQuarter: (b[reader.at - 3] << 16) | (b[reader.at - 2] << 8) | b[reader.at - 1] });
          continue;
        }
        reader.skip(length);
        if (type === 0x2f) break;
        counts.meta++;
        continue;
      }
      if (status === 0xf0 || status === 0xf7) {
        reader.skip(reader.varLength());
        counts.sysex++;
        continue;
      }
      if (status >= 0xf1) {
        // System common messages, out of place in a file: read past with their data bytes.
        reader.skip(status === 0xf2 ? 2 : status === 0xf1 || status === 0xf3 ? 1 : 0);
        running = 0;
        continue;
      }
      let first;
      if (status & 0x80) {
        running = status;
        first = reader.byte() & 0x7f;
      } else {
        if (!running) throw new Error(`track ${index}: data byte without status`);
        first = status;
        status = running;
      }
      const kind = status & 0xf0;
      const ch = status & 0x0f;
      if (kind === 0xc0) {
        push({ kind: 'program', ch, program: first });
        counts.program++;
      } else if (kind === 0xd0) {
        counts.pressure++;
      } else {
        const second = reader.byte() & 0x7f;
        if (kind === 0x90 && second > 0) {
          push({ kind: 'on', ch, note: first, vel: second });
          counts.noteOn++;
        } else if (kind === 0x90 || kind === 0x80) {
          push({ kind: 'off', ch, note: first });
          counts.noteOff++;
        } else if (kind === 0xb0) {
          push({ kind: 'control', ch, control: first, value: second });
          counts.control++;
        } else if (kind === 0xe0) {
          push({ kind: 'bend', ch, value: second * 128 + first - 8192 });
          counts.bend++;
        } else {
          counts.pressure++;
        }
      }
    }
  } catch (error) {
    if (error !== CUT) throw error;
  }
  return tick;
}
