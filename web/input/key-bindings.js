import { ACTIONS, PRESET_LOOK_DEFAULTS, isPreset, presetDefaults } from './actions.js';
import { changedLookSettings, readLookSettings, writeLookSettings } from './look-settings.js';
import { readStoredBindings, storedBindingsText } from './stored-bindings.js';
import { StoredSetting } from './stored-setting.js';

/**
 * The current key bindings and preset ("cv.keys"), and the look keys' settings whose defaults
 * follow the preset.
 * @typedef {import('./actions.js').PresetId} PresetId
 * @typedef {import('./actions.js').Bindings} Bindings
 * @typedef {{ preset: PresetId, bindings: Bindings }} KeySet
 * @typedef {import('./stored-setting.js').Prefs} Prefs
 */

const KEYS_KEY = 'keys';

/**
 * Every action with a list of at most 2 codes, frozen, so that the kept set cannot be changed
 * behind the store's back.
 * @param {Bindings} bindings
 * @returns {Bindings}
 */
function keptBindings(bindings) {
  return Object.freeze(Object.fromEntries(ACTIONS.map(({ id }) => {
    const codes = Object.hasOwn(bindings, id) && Array.isArray(bindings[id]) ? bindings[id] : [];
    return [id, Object.freeze(codes.slice(0, 2))];
  })));
}

/** @type {import('./stored-setting.js').SettingCodec<KeySet>} */
const keySetCodec = {
  read(prefs) {
    const { preset, bindings } = readStoredBindings(prefs.get(KEYS_KEY));
    return { preset, bindings: keptBindings(bindings) };
  },
  write(prefs, { preset, bindings }) {
    const text = storedBindingsText(bindings, preset);
    if (text === null) prefs.remove(KEYS_KEY);
    else prefs.set(KEYS_KEY, text);
  },
};

export class KeyBindings {
  /** @type {import('./look-settings.js').LookSettings | null} */
  #look = null;

  /** @param {Prefs} prefs */
  constructor(prefs) {
    this.prefs = prefs;
    this.keys = new StoredSetting(prefs, keySetCodec);
  }

  /** @returns {Bindings} */
  bindings() {
    return this.keys.get().bindings;
  }

  /** @returns {PresetId} */
  preset() {
    return this.keys.get().preset;
  }

  /**
   * Stores the bindings as their differences from the preset and tells the listeners.
   * @param {Bindings} bindings
   * @param {PresetId} [preset] the current one when left out
   */
  save(bindings, preset = this.preset()) {
    if (!isPreset(preset)) throw new TypeError(`unknown preset ${JSON.stringify(preset)}`);
    this.keys.set({ preset, bindings: keptBindings(bindings) });
  }

  /** The current preset's keys. */
  reset() {
    this.save(presetDefaults(this.preset()));
  }

  /**
   * The preset's keys; a change of preset also brings back its pitch lock and look step.
   * @param {PresetId} preset
   */
  choosePreset(preset) {
    if (!isPreset(preset)) throw new TypeError(`unknown preset ${JSON.stringify(preset)}`);
    if (preset !== this.preset()) {
      const { step, pitchLock } = PRESET_LOOK_DEFAULTS[preset];
      this.#look = Object.freeze(changedLookSettings(this.lookSettings(), { step, pitchLock }));
      writeLookSettings(this.prefs, preset, this.#look);
    }
    this.save(presetDefaults(preset), preset);
  }

  /**
   * @param {(bindings: Bindings, preset: PresetId) => void} listener
   * @returns {() => void} unsubscribes
   */
  subscribe(listener) {
    return this.keys.subscribe(({ bindings, preset }) => listener(bindings, preset));
  }

  /** @returns {import('./look-settings.js').LookSettings} */
  lookSettings() {
    this.#look ??= Object.freeze(readLookSettings(this.prefs, this.preset()));
    return this.#look;
  }

  /**
   * @param {Partial<import('./look-settings.js').LookSettings>} changes
   * @returns {import('./look-settings.js').LookSettings}
   */
  saveLookSettings(changes) {
    this.#look = Object.freeze(changedLookSettings(this.lookSettings(), changes));
    writeLookSettings(this.prefs, this.preset(), this.#look);
    return this.#look;
  }
}
