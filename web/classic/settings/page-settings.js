import { pageAudio } from '../../shell/page-audio.js';
import { interfaceMode, prefStore, setInterfaceMode } from '../../shell/settings.js';
import { classicFontStyle, setClassicFontStyle } from '../kit/font-style.js';
import { setTeamColourSettings, teamColourSettings } from '../team-colours.js';
import { classicSettingsRows } from './classic-settings-rows.js';
import { hasWideTavern, wideTavern } from './wide-tavern.js';

/**
 * The settings rows of this page, read from and written to the settings' owners.
 * @param {{ smallTouch: boolean }} facts
 */
export function pageSettingsRows({ smallTouch }) {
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
    sound: () => pageAudio().settings,
    setSound: (change) => pageAudio().set(change),
    prefs: prefStore,
    teamColours: teamColourSettings,
    setTeamColours: (change) => setTeamColourSettings(/** @type {any} */ (change)),
  });
}
