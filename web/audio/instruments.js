/**
 * The synthesiser's instruments: additive tones chosen by program family (program / 8), with
 * a few programs of their own.
 *
 * @typedef {{ id: string, harmonics: number[], attack: number, decay: number, sustain: number,
 *   release: number, gain: number, vibrato: number }} Preset
 */

/** n harmonics of amplitude 1 / k^p. */
const h = (n, p) => Array.from({ length: n }, (_, i) => 1 / (i + 1) ** p);
/** The same with every even harmonic 0. */
const odd = (n, p) => h(n, p).map((amp, i) => ((i + 1) % 2 === 0 ? 0 : amp));

/** Family: harmonics, attack, decay, sustain, release, gain, vibrato in cents. */
const FAMILIES = [
  [[1, 0.45, 0.3, 0.18, 0.12, 0.07, 0.05, 0.03], 0.004, 0.9, 0, 0.25, 0.55, 0],
  [[1, 0, 0.35, 0, 0.12, 0, 0, 0.06], 0.002, 0.6, 0, 0.3, 0.5, 0],
  [[1, 0.8, 0.5, 0.35, 0, 0.25, 0, 0.2], 0.01, 0.2, 0.9, 0.08, 0.3, 0],
  [h(10, 1.3), 0.003, 0.7, 0.05, 0.15, 0.45, 0],
  [[1, 0.5, 0.22, 0.1, 0.05], 0.005, 0.5, 0.55, 0.1, 0.65, 0],
  [h(14, 1.15), 0.12, 1, 0.85, 0.35, 0.3, 6],
  [h(10, 1.5), 0.18, 1, 0.85, 0.4, 0.32, 5],
  [h(12, 0.9), 0.04, 0.4, 0.75, 0.15, 0.3, 0],
  [odd(11, 1.1), 0.03, 0.4, 0.8, 0.1, 0.3, 4],
  [[1, 0.12, 0.05, 0.02], 0.05, 0.4, 0.85, 0.15, 0.45, 5],
  [h(12, 1), 0.01, 0.3, 0.8, 0.12, 0.28, 0],
  [h(8, 1.6), 0.4, 1.5, 0.8, 0.8, 0.28, 3],
  [[1, 0.3, 0.1, 0.05], 0.2, 1.2, 0.6, 0.8, 0.3, 0],
  [h(8, 1.4), 0.004, 0.5, 0.1, 0.15, 0.4, 0],
  [[1, 0.2, 0.05], 0.002, 0.35, 0, 0.2, 0.5, 0],
  [[1, 0.2], 0.05, 0.8, 0.4, 0.6, 0.2, 0],
].map(([harmonics, attack, decay, sustain, release, gain, vibrato], family) => Object.freeze({
  id: `family ${family}`, harmonics, attack, decay, sustain, release, gain, vibrato,
}));

/** Programs with a sound of their own: the family it starts from and what it changes. */
const PROGRAMS = {
  24: [3, { decay: 1.1 }],
  25: [3, { decay: 1.1 }],
  32: [4, { harmonics: [1, 0.3, 0.08] }],
  33: [4, { harmonics: [1, 0.4, 0.12, 0.05] }],
  34: [4, { harmonics: [1, 0.5, 0.2, 0.1] }],
  45: [3, { decay: 0.35, sustain: 0 }],
  46: [3, { harmonics: [1, 0.3, 0.1], decay: 0.8, sustain: 0 }],
  47: [14, { harmonics: [1, 0.3], decay: 0.5, gain: 0.8 }],
  52: [6, { harmonics: [1, 0.25, 0.08, 0.03], gain: 0.35 }],
  53: [6, { harmonics: [1, 0.2, 0.05], gain: 0.35 }],
  54: [6, { harmonics: [1, 0.3, 0.1], gain: 0.35 }],
  88: [11, {}],
  89: [11, {}],
};

const PRESETS = Array.from({ length: 128 }, (_, program) => {
  const own = PROGRAMS[program];
  if (!own) return FAMILIES[program >> 3];
  const [family, changes] = own;
  return Object.freeze({ ...FAMILIES[family], id: `program ${program}`, ...changes });
});

/** @param {number} program 0 to 127 @returns {Preset} */
export function presetFor(program) {
  return PRESETS[program & 127];
}
