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
  BUTTONS, PAD_ACTIONS, defaultPadBindings, padKind, padButtonName, padActionButtons, padHelpRows,
} from './pad-actions.js';
export { bindPadButton, unbindPadButton, padConflicts } from './pad-binding-edits.js';
export { readStoredPadBindings, storedPadBindingsText, readStoredPadAxes, readPadInvertY } from './stored-pad.js';
export { stickLayout, countAxes } from './stick-layout.js';
export { PadMemory, readPad } from './read-pad.js';
export { PadFrames, buttonCounts, menuEdges, padInput } from './pad-input.js';
export { CALIBRATION_RESET, PadCalibration } from './pad-calibration.js';
export {
  PAD_RESET_DONE, PAD_RESET_QUESTION, PadCapture, padConnectedLine, padInvertNotice, padLayoutLine,
} from './pad-capture.js';
export { changedControllerMode, controllerModeCodec, controllerModeOn } from './controller-mode.js';
export { boardScroll, focusStep, lowHealth, padMenuChoice, tipCardButton } from './pad-mode.js';
export * from './settings.js';
