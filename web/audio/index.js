export { parseWave } from './wave.js';
export { parseMidi } from './midi.js';
