import { CharacterArtSetting } from '../../art/character-art-setting.js';
import { isVoiceHidden, setVoiceHidden } from '../../community/voice/voice-setting.js';
import { VOICE_MARK } from '../../community/voice/voice-settings-rows.js';
import { SEASON_RANK_SETTINGS, seasonRanksOf } from '../../community/rules/quests.js';
import { chatSettings, tabsOf } from '../../hud/chat-settings.js';
import { crosshairSetting } from '../../hud/crosshair-setting.js';
import { hudSettings } from '../../hud/hud-settings.js';
import { pageTipAccount } from '../../hud/page-tips.js';
import { keyName } from '../../input/key-codes.js';
import { CLASSIC_LIMIT_DEG, STEEP_LIMIT_DEG } from '../../input/mouse-look.js';
import { bindings, saveMouseSettings, saveSpellSwitches } from '../../input/settings.js';
import { GRAPHICS_PROFILES, graphicsSetting, setGraphicsSetting } from '../../render/graphics-setting.js';
import { lookFor } from '../../shell/interface-modes.js';
import { setSpellEffectsArt } from '../../shell/loading/page-art.js';
import { pageAudio } from '../../shell/page-audio.js';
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
  'mouse.steepLook': (text) => saveMouseSettings({ steepLook: text === '1' }),
  autocast: (text) => saveSpellSwitches({ autocast: text === '1' }),
  wheelSpells: (text) => saveSpellSwitches({ wheelSpells: text === '1' }),
};

/** The store as the rows write it, the input settings' keys through their owner, so that a change takes effect at once. @param {Prefs} prefs @returns {Prefs} */
const ownedPrefs = (prefs) => ({
  get: (name) => prefs.get(name),
  set: (name, text) => (Object.hasOwn(INPUT_OWNED, name) ? INPUT_OWNED[name](text) : prefs.set(name, text)),
});

/**
 * The account's tips as the Tips row shows them, once the server told them.
 * @param {import('../../hud/tip-account.js').TipAccount} account
 */
const tipsOf = (account) => (account.known ? {
  serverOff: !account.rules.enabled,
  off: account.off,
  setOff: (/** @type {boolean} */ off) => account.setOff(off),
  reset: () => account.reset(),
} : undefined);

/** The Graphics choices in the order the arrows cycle them. */
const GRAPHICS_ORDER = /** @type {const} */ (['classic', 'enhanced', 'low']);
const characterArt = new CharacterArtSetting(prefStore);

/** Where the page can go full screen: whether it is, and the switch. */
function fullscreen() {
  if (!globalThis.document?.fullscreenEnabled) return null;
  return {
    get: () => Boolean(document.fullscreenElement),
    set: (/** @type {boolean} */ on) => {
      if (on) document.documentElement.requestFullscreen?.().catch(() => {});
      else document.exitFullscreen?.().catch(() => {});
    },
  };
}

/**
 * The settings rows of this page, read from and written to the settings' owners.
 * @param {{ smallTouch: boolean, arena?: boolean, prefs?: Prefs, character?: string, client?: any, songRotation?: () => void }} facts
 *   `prefs` in place of the page's store, for a screen that follows a change itself; `character`
 *   the character chosen, whose chat settings may be its own; `client` the session, for the
 *   settings the server keeps; `songRotation` opens a bard's song rotation
 */
export function pageSettingsRows({ smallTouch, arena = false, prefs = prefStore, character = '', client = null, songRotation }) {
  const mode = interfaceMode();
  const store = ownedPrefs(prefs);
  return classicSettingsRows({
    mode: interfaceMode,
    setMode: setInterfaceMode,
    wideTavern: hasWideTavern(mode) ? {
      get: () => wideTavern(mode, prefStore.get('classic.wideTavern'), smallTouch),
      set: (on) => prefStore.set('classic.wideTavern', on ? '1' : '0'),
    } : null,
    fullscreen: fullscreen(),
    font: classicFontStyle,
    setFont: (style) => setClassicFontStyle(/** @type {any} */ (style)),
    sound: () => pageAudio().settings,
    setSound: (change) => pageAudio().set(change),
    prefs: store,
    teamColours: teamColourSettings,
    setTeamColours: (change) => setTeamColourSettings(/** @type {any} */ (change)),
    graphics: {
      get: () => graphicsSetting(lookFor(mode, 'arena')),
      set: (value) => setGraphicsSetting(/** @type {any} */ (value)),
      profiles: GRAPHICS_ORDER.map((value) => GRAPHICS_PROFILES[value]),
    },
    steep: { degrees: STEEP_LIMIT_DEG, usable: !smallTouch, fixedDegrees: CLASSIC_LIMIT_DEG },
    hud: {
      hud: hudSettings,
      chat: { get: () => chatSettings.read(character), set: (settings) => chatSettings.save(settings, character) },
      prefs: store,
      chatKey: () => keyName(bindings().chatTab?.[0] ?? 'Backquote'),
      arena,
      character,
      hybrid: mode === 'hybrid',
      chatTabs: tabsOf,
      voice: { hidden: () => isVoiceHidden(), setHidden: (hidden) => setVoiceHidden(hidden) },
      voiceMark: client?.voicePresence ? {
        get: () => client.voicePresence?.hide !== 1,
        set: (shown) => {
          client.voiceDo?.(shown ? VOICE_MARK.show : VOICE_MARK.hide).catch?.(() => {});
        },
      } : undefined,
      characterArt,
      featSounds: { get: () => pageAudio().settings.featSounds, set: (featSounds) => pageAudio().set({ featSounds }) },
      seasonRanks: client?.quests ? {
        get: () => seasonRanksOf(client.quests),
        set: (setting) => {
          client.questSeasonRanks?.(SEASON_RANK_SETTINGS.indexOf(setting)).catch?.(() => {});
        },
      } : undefined,
      tips: client?.onTips ? tipsOf(pageTipAccount(client)) : undefined,
      crosshair: crosshairSetting,
      setSpellEffects: setSpellEffectsArt,
      songRotation,
    },
  });
}
