import { prefStore } from '../shell/pref-store.js';
import { createInputSettings } from './input-settings.js';

/** The page's input settings, over the page's settings store. */
export const {
  bindings,
  keyPreset,
  saveBindings,
  resetBindings,
  choosePreset,
  onBindingsChange,
  lookSettings,
  saveLookSettings,
  mouseSettings,
  saveMouseSettings,
  onMouseSettingsChange,
  deadZones,
  saveDeadZones,
  resetDeadZones,
  vibrationSettings,
  saveVibrationSettings,
  spellSwitches,
  saveSpellSwitches,
  padBindings,
  savePadBindings,
  resetPadBindings,
  onPadBindingsChange,
  padInvertY,
  savePadInvertY,
  padCalibration,
  savePadCalibration,
} = createInputSettings(prefStore);
