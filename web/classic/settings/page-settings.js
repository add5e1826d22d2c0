import { loadAudioSettings, storeAudioSettings } from '../../audio/audio-settings.js';
import { chatSettings } from '../../hud/chat-settings.js';
import { hudSettings } from '../../hud/hud-settings.js';
import { keyName } from '../../input/key-codes.js';
import { bindings } from '../../input/settings.js';
import { pageKeyStore } from '../../shell/page-storage.js';
import { interfaceMode, prefStore, setInterfaceMode } from '../../shell/settings.js';
import { classicFontStyle, setClassicFontStyle } from '../kit/font-style.js';
import { setTeamColourSettings, teamColourSettings } from '../team-colours.js';
import { classicSettingsRows } from './classic-settings-rows.js';
import { hasWideTavern, wideTavern } from './wide-tavern.js';

/**
 * The settings rows of this page, read from and written to the settings' owners.
 * @param {{ smallTouch: boolean, arena?: boolean }} facts
 */
export function pageSettingsRows({ smallTouch, arena = false }) {
  const mode = interfaceMode();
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
    prefs: prefStore,
    teamColours: teamColourSettings,
    setTeamColours: (change) => setTeamColourSettings(/** @type {any} */ (change)),
    hud: {
      hud: hudSettings,
      chat: { get: () => chatSettings.read(), set: (settings) => chatSettings.save(settings) },
      prefs: prefStore,
      chatKey: () => keyName(bindings().chatTab?.[0] ?? 'Backquote'),
      arena,
    },
  });
}
