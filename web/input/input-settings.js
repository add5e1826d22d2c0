import { changedControllerMode, controllerModeCodec } from './controller-mode.js';
import { DEFAULT_DEAD_ZONES, changedDeadZones, deadZonesCodec } from './dead-zones.js';
import { KeyBindings } from './key-bindings.js';
import { changedMouseSettings, mouseSettingsCodec } from './mouse-look.js';
import { createPadSettings } from './pad-settings.js';
import { changedVibrationSettings, vibrationCodec } from './rumble.js';
import { StoredSetting } from './stored-setting.js';
import { storedSwitch, switchText } from './stored-values.js';

/**
 * Every setting of the arena's input over one settings store: the key bindings and look keys,
 * the mouse, the stick dead zones, vibration, the autocast and wheel-spell switches, and the
 * controller's bindings, calibrations and look inversion, and controller mode.
 * @typedef {import('./stored-setting.js').Prefs} Prefs
 * @typedef {{ autocast: boolean, wheelSpells: boolean }} SpellSwitches
 */

/** @type {import('./stored-setting.js').SettingCodec<SpellSwitches>} */
const spellSwitchesCodec = {
  read: (prefs) => ({
    autocast: storedSwitch(prefs.get('autocast'), true),
    wheelSpells: storedSwitch(prefs.get('wheelSpells'), true),
  }),
  write(prefs, { autocast, wheelSpells }) {
    prefs.set('autocast', switchText(autocast));
    prefs.set('wheelSpells', switchText(wheelSpells));
  },
};

/**
 * @template T
 * @param {StoredSetting<T>} setting
 * @param {(before: T, changes: Partial<T>) => T} change
 * @returns {(changes: Partial<T>) => T}
 */
function saverOf(setting, change) {
  return (changes) => {
    const value = Object.freeze(change(setting.get(), changes));
    setting.set(value);
    return value;
  };
}

/** @param {Prefs} prefs */
export function createInputSettings(prefs) {
  const keys = new KeyBindings(prefs);
  const frozen = (codec) => ({ read: (store) => Object.freeze(codec.read(store)), write: codec.write });
  const mouse = new StoredSetting(prefs, frozen(mouseSettingsCodec));
  const zones = new StoredSetting(prefs, frozen(deadZonesCodec));
  const vibration = new StoredSetting(prefs, frozen(vibrationCodec));
  const switches = new StoredSetting(prefs, frozen(spellSwitchesCodec));
  const controller = new StoredSetting(prefs, frozen(controllerModeCodec));
  return Object.freeze({
    ...createPadSettings(prefs),
    bindings: () => keys.bindings(),
    keyPreset: () => keys.preset(),
    /** @type {KeyBindings['save']} */
    saveBindings: (bindings, preset) => keys.save(bindings, preset),
    resetBindings: () => keys.reset(),
    /** @type {KeyBindings['choosePreset']} */
    choosePreset: (preset) => keys.choosePreset(preset),
    /** @type {KeyBindings['subscribe']} */
    onBindingsChange: (listener) => keys.subscribe(listener),
    lookSettings: () => keys.lookSettings(),
    /** @type {KeyBindings['saveLookSettings']} */
    saveLookSettings: (changes) => keys.saveLookSettings(changes),

    mouseSettings: () => mouse.get(),
    /** merges the changes, clamps the sensitivity, stores all three and tells the listeners */
    saveMouseSettings: saverOf(mouse, changedMouseSettings),
    /** @type {typeof mouse.subscribe} */
    onMouseSettingsChange: (listener) => mouse.subscribe(listener),

    deadZones: () => zones.get(),
    saveDeadZones: saverOf(zones, changedDeadZones),
    resetDeadZones: () => zones.set(DEFAULT_DEAD_ZONES),

    vibrationSettings: () => vibration.get(),
    saveVibrationSettings: saverOf(vibration, changedVibrationSettings),

    spellSwitches: () => switches.get(),
    saveSpellSwitches: saverOf(switches, (before, changes) => ({
      autocast: 'autocast' in changes ? changes.autocast === true : before.autocast,
      wheelSpells: 'wheelSpells' in changes ? changes.wheelSpells === true : before.wheelSpells,
    })),

    controllerMode: () => controller.get(),
    saveControllerMode: saverOf(controller, changedControllerMode),
    /** @type {typeof controller.subscribe} */
    onControllerModeChange: (listener) => controller.subscribe(listener),
  });
}
