export { ACTIONS, FIXED_KEYS, PRESETS, PRESET_LOOK_DEFAULTS, presetDefaults } from './actions.js';
export { isBindable, keyName, actionKeys } from './key-codes.js';
export { bindKey, unbindKey, conflicts } from './binding-edits.js';
export { readStoredBindings, storedBindingsText } from './stored-bindings.js';
export { LookKeys } from './look-keys.js';
export { KEYBOARD_LOCK_NOTE, KeyboardLock, keyboardLockCodes } from './keyboard-lock.js';
export { mouseLook, steepLookInfo } from './mouse-look.js';
export { WheelSpells } from './wheel-spells.js';
export { Autocast } from './autocast.js';
export { DEFAULT_DEAD_ZONES, applyDeadZone } from './dead-zones.js';
export { Rumble, STRENGTHS, VIBRATION_PATTERNS } from './rumble.js';
export { InputRecovery } from './input-recovery.js';
export { showResumePrompt, resumePromptLines } from './resume-prompt.js';
export { createInputSettings } from './input-settings.js';
export {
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
} from './settings.js';
