/**
 * The sound settings, kept as JSON under "cv.audio" in local storage.
 *
 * @typedef {{ master: number, effects: number, music: number, muted: boolean,
 *   screams: 'all' | 'near' | 'off', screamLimit: 'auto' | 'on' | 'off', featSounds: boolean,
 *   announcer: boolean }} AudioSettings
 */

export const AUDIO_SETTINGS_KEY = 'cv.audio';

/** @type {Readonly<AudioSettings>} */
export const AUDIO_DEFAULTS = Object.freeze({
  master: 0.8,
  effects: 0.8,
  music: 0.7,
  muted: false,
  screams: 'all',
  screamLimit: 'auto',
  featSounds: true,
  announcer: true,
});

const isLevel = (value) => typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= 1;
const isFlag = (value) => typeof value === 'boolean';
const RULES = {
  master: isLevel,
  effects: isLevel,
  music: isLevel,
  muted: isFlag,
  screams: (value) => ['all', 'near', 'off'].includes(value),
  screamLimit: (value) => ['auto', 'on', 'off'].includes(value),
  featSounds: isFlag,
  announcer: isFlag,
};

/** Settings from any value: each unreadable one takes its default. */
export function readableSettings(value) {
  const given = typeof value === 'object' && value !== null ? value : {};
  /** @type {Record<string, unknown>} */
  const settings = {};
  for (const [key, fallback] of Object.entries(AUDIO_DEFAULTS)) settings[key] = RULES[key](given[key]) ? given[key] : fallback;
  return /** @type {AudioSettings} */ (settings);
}

/** @param {Pick<Storage, 'getItem'> | null | undefined} storage */
export function loadAudioSettings(storage) {
  try {
    const text = storage?.getItem(AUDIO_SETTINGS_KEY);
    return readableSettings(text ? JSON.parse(text) : {});
  } catch {
    return { ...AUDIO_DEFAULTS };
  }
}

/** @param {Pick<Storage, 'setItem'> | null | undefined} storage @param {AudioSettings} settings */
export function storeAudioSettings(storage, settings) {
  try {
    storage?.setItem(AUDIO_SETTINGS_KEY, JSON.stringify(settings));
    return true;
  } catch {
    return false;
  }
}
