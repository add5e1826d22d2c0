/**
 * RIFF WAVE files: integer PCM of 8 to 32 bits, 32-bit floats, and the extensible form
 * (tag 65534) whose sub-format says which of the two it holds. Samples become one float
 * array per channel.
 *
 * @typedef {{ id: string, size: number }} WaveChunk
 * @typedef {{ formatTag: number, channels: number, sampleRate: number, bitsPerSample: number,
 *   frames: number, data: Float32Array[], chunks: WaveChunk[] }} Wave
 */

const INTEGER = 1;
const FLOAT = 3;
const EXTENSIBLE = 65534;
const MAX_CHANNELS = 32;
const MIN_RATE = 3000;
const MAX_RATE = 768000;

/** @param {Uint8Array} bytes @param {number} at */
function tag(bytes, at) {
  return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]);
}

/** @param {Uint8Array | ArrayBuffer} input */
function asBytes(input) {
  return input instanceof Uint8Array ? input : new Uint8Array(input);
}

/**
 * @param {Uint8Array | ArrayBuffer} input
 * @returns {Wave}
 */
export function parseWave(input) {
  const bytes = asBytes(input);
  if (bytes.length < 12 || tag(bytes, 0) !== 'RIFF' || tag(bytes, 8) !== 'WAVE') throw new Error('not a RIFF WAVE file');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  /** @type {WaveChunk[]} */
  const chunks = [];
  let format = null;
  let data = null;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = tag(bytes, at);
    const size = view.getUint32(at + 4, true);
    const start = at + 8;
    const held = Math.min(size, bytes.length - start);
    chunks.push({ id, size });
    if (id === 'fmt ' && !format && held >= 16) format = { start, size: held };
    if (id === 'data' && !data) data = { start, size: held };
    at = start + size + (size & 1);
  }
  if (!format) throw new Error('no fmt chunk');
  if (!data) throw new Error('no data chunk');

  const formatTag = view.getUint16(format.start, true);
  const channels = view.getUint16(format.start + 2, true);
  const sampleRate = view.getUint32(format.start + 4, true);
  const declaredAlign = view.getUint16(format.start + 12, true);
  const bitsPerSample = view.getUint16(format.start + 14, true);
  let kind = formatTag;
  if (formatTag === EXTENSIBLE) {
    // The sub-format GUID begins with the tag it stands for.
    kind = format.size >= 40 ? view.getUint16(format.start + 24, true) : 0;
    if (kind !== INTEGER && kind !== FLOAT) throw new Error(`unsupported format tag ${formatTag}`);
  } else if (formatTag !== INTEGER && formatTag !== FLOAT) {
    throw new Error(`unsupported format tag ${formatTag}`);
  }
  const sampleBytes = bitsPerSample / 8;
  const sizeFits = kind === FLOAT ? sampleBytes === 4 : Number.isInteger(sampleBytes) && sampleBytes >= 1 && sampleBytes <= 4;
  if (!sizeFits || channels < 1 || channels > MAX_CHANNELS) throw new Error(`unsupported ${bitsPerSample}-bit x ${channels}`);
  const frameBytes = sampleBytes * channels;
  const blockAlign = declaredAlign === 0 ? frameBytes : declaredAlign;
  if (blockAlign < frameBytes) throw new Error(`bad block align ${declaredAlign}`);
  if (sampleRate < MIN_RATE || sampleRate > MAX_RATE) throw new Error(`unsupported sample rate ${sampleRate}`);

  const frames = Math.floor(data.size / blockAlign);
  const read = sampleReader(view, kind, sampleBytes);
  const out = Array.from({ length: channels }, () => new Float32Array(frames));
  for (let frame = 0; frame < frames; frame++) {
    const at = data.start + frame * blockAlign;
    for (let ch = 0; ch < channels; ch++) out[ch][frame] = read(at + ch * sampleBytes);
  }
  return { formatTag, channels, sampleRate, bitsPerSample, frames, data: out, chunks };
}

/**
 * @param {DataView} view @param {number} kind @param {number} sampleBytes
 * @returns {(at: number) => number}
 */
function sampleReader(view, kind, sampleBytes) {
  if (kind === FLOAT) return (at) => view.getFloat32(at, true);
  switch (sampleBytes) {
    case 1: return (at) => (view.getUint8(at) - 128) / 128;
    case 2: return (at) => view.getInt16(at, true) / 32768;
    case 3: return (at) => (((view.getUint8(at + 2) << 24) | (view.getUint8(at + 1) << 16) | (view.getUint8(at) << 8)) >> 8) / 8388608;
    default: return (at) => view.getInt32(at, true) / 2147483648;
  }
}
