export { parseWave } from './wave.js';
export { parseMidi } from './midi.js';
export { MidiSynth } from './midi-synth.js';
export { presetFor } from './instruments.js';
export { drumRecipe, renderDrum, drumNoise, biquadCoefficients } from './drums.js';
