/**
 * The synthesiser's drums (channel 10): each note a sum of parts, rendered once per note and
 * sample rate. A tone glides exponentially from f0 to f1; noise is white noise from a 32-bit
 * generator through a biquad filter; every part decays by 60 dB over its length.
 *
 * @typedef {{ tone: 'sine' | 'triangle' | 'square', f0: number, f1: number, length: number, level: number }} TonePart
 * @typedef {{ noise: 'highpass' | 'bandpass', f: number, q: number, length: number, level: number }} NoisePart
 * @typedef {TonePart | NoisePart} DrumPart
 */

const tone = (wave, f0, f1, length, level) => ({ tone: wave, f0, f1, length, level });
const noise = (filter, f, length, level, q = 0.8) => ({ noise: filter, f, q, length, level });

/** @param {number} note @returns {DrumPart[]} */
export function drumRecipe(note) {
  switch (note) {
    case 35: case 36: return [tone('sine', 150, 45, 0.3, 1.2)];
    case 38: case 40: return [tone('triangle', 220, 160, 0.12, 0.5), noise('highpass', 1500, 0.2, 0.6)];
    case 37: return [tone('triangle', 800, 600, 0.05, 0.4)];
    case 39: return [noise('bandpass', 1200, 0.15, 0.9, 1.5)];
    case 42: case 44: return [noise('highpass', 7000, 0.06, 0.35)];
    case 46: return [noise('highpass', 7000, 0.35, 0.3)];
    case 41: case 43: case 45: case 47: case 48: case 50: {
      const c = 80 + (note - 41) * 18;
      return [tone('sine', 1.6 * c, c, 0.35, 0.9)];
    }
    case 49: case 52: case 55: case 57: return [noise('highpass', 4000, 1.4, 0.35)];
    case 51: case 59: return [noise('bandpass', 6000, 0.6, 0.25, 2), tone('square', 3200, 3100, 0.4, 0.05)];
    case 53: return [tone('square', 2400, 2300, 0.5, 0.2)];
    case 54: case 69: case 70: return [noise('highpass', 5000, 0.12, 0.3)];
    case 56: return [tone('square', 560, 540, 0.25, 0.25)];
    default:
      if (note >= 60 && note <= 68) {
        const c = 180 + (68 - note) * 40;
        return [tone('sine', 1.3 * c, c, 0.18, 0.6)];
      }
      if (note >= 73 && note <= 81) return [tone('triangle', 1200 + (note - 73) * 150, 1000, 0.08, 0.3)];
      return [noise('bandpass', 2000, 0.1, 0.4)];
  }
}

/** @param {TonePart['tone']} wave @param {number} phase in cycles */
function waveAt(wave, phase) {
  const frac = phase - Math.floor(phase);
  if (wave === 'sine') return Math.sin(2 * Math.PI * frac);
  if (wave === 'square') return frac < 0.5 ? 1 : -1;
  return 1 - 4 * Math.abs(frac - 0.5);
}

/** The cookbook biquad's coefficients, divided by a0. */
export function biquadCoefficients(filter, f, q, rate) {
  const w = (2 * Math.PI * Math.min(f, 0.45 * rate)) / rate;
  const cos = Math.cos(w);
  const alpha = Math.sin(w) / (2 * q);
  const b = filter === 'highpass' ? [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2] : [alpha, 0, -alpha];
  const a0 = 1 + alpha;
  return { b0: b[0] / a0, b1: b[1] / a0, b2: b[2] / a0, a1: (-2 * cos) / a0, a2: (1 - alpha) / a0 };
}

/** The drum generator's white noise: a 32-bit linear congruential generator. */
export function drumNoise(note) {
  let state = (625341585 ^ note) >>> 0;
  return () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state / 2 ** 31 - 1;
  };
}

/** @param {Float32Array} out @param {TonePart} part @param {number} rate */
function addTone(out, part, rate) {
  const n = Math.ceil(part.length * rate);
  const k = Math.log(part.f1 / part.f0) / n;
  const decay = Math.log(0.001) / n;
  let phase = 0;
  for (let i = 0; i < n; i++) {
    out[i] += waveAt(part.tone, phase) * part.level * Math.exp(decay * i);
    phase += (part.f0 * Math.exp(k * i)) / rate;
  }
}

/** @param {Float32Array} out @param {NoisePart} part @param {number} rate @param {number} note */
function addNoise(out, part, rate, note) {
  const n = Math.ceil(part.length * rate);
  const { b0, b1, b2, a1, a2 } = biquadCoefficients(part.noise, part.f, part.q, rate);
  const decay = Math.log(0.001) / n;
  const white = drumNoise(note);
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  for (let i = 0; i < n; i++) {
    const x = white();
    const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] += y * part.level * Math.exp(decay * i);
  }
}

/** The samples of one drum note at a sample rate. */
export function renderDrum(note, rate) {
  const parts = drumRecipe(note);
  const out = new Float32Array(Math.ceil(Math.max(...parts.map((part) => part.length)) * rate) + 1);
  for (const part of parts) {
    if ('tone' in part) addTone(out, part, rate);
    else addNoise(out, part, rate, note);
  }
  return out;
}
