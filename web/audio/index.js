export { parseWave } from './wave.js';
export { parseMidi } from './midi.js';
export { MidiSynth } from './midi-synth.js';
export { presetFor } from './instruments.js';
export { drumRecipe, renderDrum, drumNoise, biquadCoefficients } from './drums.js';
export { AudioEngine } from './audio-engine.js';
export { AUDIO_SETTINGS_KEY, AUDIO_DEFAULTS, loadAudioSettings, readableSettings } from './audio-settings.js';
export { AnnouncerPriority, killStreakKey, spreeKey, matchEndKey, MATCH_END_DELAY_S } from './announcer.js';
export { dbToGain, distanceDb, panFor, ambientLevel, screamAllowed, screamCap } from './levels.js';
export {
  FEAT_CHIME, LEVEL_UP, DRUID_SOUND_KEYS, ANNOUNCER_KEYS, MANIFESTS, DRUID_EFFECT_RANGE, BRIAR_DART_II, BRIAR_DART_II_RATE,
  remakeSounds, readSoundManifest, druidSoundKey, druidSoundId, isDruidLoop, druidSoundVolume, announcerSoundId,
} from './remake-sounds.js';
export { readSoundTable } from './sound-table.js';
