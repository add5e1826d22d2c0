import { loadAudioSettings, storeAudioSettings } from '../../audio/audio-settings.js';
import { chatSettings } from '../../hud/chat-settings.js';
import { hudSettings } from '../../hud/hud-settings.js';
import { keyName } from '../../input/key-codes.js';
import { bindings, saveMouseSettings, saveSpellSwitches } from '../../input/settings.js';
import { pageKeyStore } from '../../shell/page-storage.js';
import { interfaceMode, prefStore, setInterfaceMode } from '../../shell/settings.js';
import { classicFontStyle, setClassicFontStyle } from '../kit/font-style.js';
import { setTeamColourSettings, teamColourSettings } from '../team-colours.js';
import { classicSettingsRows } from './classic-settings-rows.js';
import { hasWideTavern, wideTavern } from './wide-tavern.js';

/**
 * @typedef {{ get: (name: string) => string, set: (name: string, text: string) => void }} Prefs
 */

/** @type {Record<string, (text: string) => void>} the input settings keep these in memory: they are changed through their owner */
const INPUT_OWNED = {
  'mouse.invertY': (text) => saveMouseSettings({ invertY: text === '1' }),
  'mouse.sensitivity': (text) => saveMouseSettings({ sensitivity: Number(text) }),
  autocast: (text) => saveSpellSwitches({ autocast: text === '1' }),
  wheelSpells: (text) => saveSpellSwitches({ wheelSpells: text === '1' }),
};

/** The store as the rows write it, the input settings' keys through their owner, so that a change takes effect at once. @param {Prefs} prefs @returns {Prefs} */
const ownedPrefs = (prefs) => ({
  get: (name) => prefs.get(name),
  set: (name, text) => (Object.hasOwn(INPUT_OWNED, name) ? INPUT_OWNED[name](text) : prefs.set(name, text)),
});

/**
 * The settings rows of this page, read from and written to the settings' owners.
 * @param {{ smallTouch: boolean, arena?: boolean, prefs?: Prefs }} facts `prefs` in place of the page's store, for a screen that follows a change itself
 */
export function pageSettingsRows({ smallTouch, arena = false, prefs = prefStore }) {
  const mode = interfaceMode();
  const store = ownedPrefs(prefs);
  return classicSettingsRows({
    mode: interfaceMode,
    setMode: setInterfaceMode,
    wideTavern: hasWideTavern(mode) ? {
      get: () => wideTavern(mode, prefStore.get('classic.wideTavern'), smallTouch),
      set: (on) => prefStore.set('classic.wideTavern', on ? '1' : '0'),
    } : null,
    font: classicFontStyle,
    setFont: (style) => setClassicFontStyle(/** @type {any} */ (style)),
    sound: () => loadAudioSettings(pageKeyStore),
    setSound: (change) => {
      storeAudioSettings(pageKeyStore, { ...loadAudioSettings(pageKeyStore), ...change });
    },
    prefs: store,
    teamColours: teamColourSettings,
    setTeamColours: (change) => setTeamColourSettings(/** @type {any} */ (change)),
    hud: {
      hud: hudSettings,
      chat: { get: () => chatSettings.read(), set: (settings) => chatSettings.save(settings) },
      prefs: store,
      chatKey: () => keyName(bindings().chatTab?.[0] ?? 'Backquote'),
      arena,
    },
  });
}
