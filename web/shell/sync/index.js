export { PrefsSync, prefsSync } from './prefs-sync.js';
export { SETTING_KEYS, SHELL_KEY_DEFAULTS, shellSetting } from './key-catalogue.js';
export { acceptPrefs, prefsJson, SYNCED_FIXED_KEYS, SYNCED_VALUE_LIMIT } from '../../world/synced-prefs.js';
