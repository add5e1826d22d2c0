import { CLASSIC_FILTERS } from '../../hud/chat-settings.js';
import { FEED_MODES, FEED_SIZES } from '../../hud/arena-feed-model.js';
import { FEAT_POPUP_CHOICES } from '../../hud/feat-queue.js';
import { CROSSHAIR_COLOURS, CROSSHAIR_SIZES } from '../../hud/crosshair-setting.js';
import { HUD_SETTINGS, expNumbersAlways } from '../../hud/hud-settings.js';
import { choiceRow, switchRow } from './settings-rows.js';

/**
 * The rows of the arena's own settings: the chat's, the hit feedback's, the vials', the
 * arena feed's. Their owners are the heads-up display's settings, the chat settings and the
 * page's settings store; the rows only present and cycle them.
 *
 * @typedef {import('../../hud/chat-settings.js').ChatSettings} ChatSettings
 * @typedef {import('./settings-rows.js').SettingRow} SettingRow
 * @typedef {object} HudSources
 * @property {Pick<import('../../hud/hud-settings.js').HudSettings, 'on' | 'choice' | 'text' | 'set'>} hud
 * @property {{ get: () => ChatSettings, set: (settings: ChatSettings) => void }} chat
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {() => string} chatKey the name of the key that cycles the chat tabs
 * @property {boolean} arena the list shows in an arena
 * @property {string} [character] the character chosen: its chat settings may be its own
 * @property {boolean} [hybrid] the interface mode is Hybrid
 * @property {(settings: ChatSettings) => readonly { id: string, name: string }[]} [chatTabs] the chat tabs the settings make
 * @property {{ hidden: () => boolean, setHidden: (hidden: boolean) => void }} [voice] the voice button's setting
 * @property {{ get: () => boolean, set: (shown: boolean) => void }} [voiceMark] the player's own voice mark, when the server told it
 * @property {{ get: () => string, set: (choice: 'enhanced' | 'original') => void }} [characterArt] the experimental character sprites
 * @property {{ get: () => boolean, set: (on: boolean) => void }} [featSounds] the feat sounds of the sound settings
 * @property {{ get: () => SeasonRanks, set: (setting: SeasonRanks) => void }} [seasonRanks] the account's season ranks, once the server told them
 * @property {TipsSource} [tips] the account's tips, once the server told them
 * @property {{ get: () => import('../../hud/crosshair-setting.js').CrosshairLook, set: (change: { colour?: string, size?: string }) => void }} [crosshair]
 * @property {(choice: 'enhanced' | 'original') => void} [setSpellEffects] the experimental spell effects' switch
 * @property {() => void} [songRotation] opens the song rotation dialog (a bard in an arena)
 *
 * @typedef {'on' | 'hidden' | 'off'} SeasonRanks
 * @typedef {object} TipsSource
 * @property {boolean} serverOff the server's rules switch tips off
 * @property {boolean} off the player chose no more tips
 * @property {(off: boolean) => void} setOff
 * @property {() => void} reset every tip again, from the start
 */

const CHAT = 'Arena and chat';
const COLOURS = 'Colours and feedback';
const ART = 'Art and screen';

const HEALTH_BARS_TIP = HUD_SETTINGS.find((row) => row.key === 'hud.classicVials')?.title;
const SHARING_TIP = 'All characters share one set of chat settings, or the character chosen keeps its own.';

const SEASON_RANKS = /** @type {const} */ ([{ value: 'on', label: 'On' }, { value: 'hidden', label: 'Hidden' }, { value: 'off', label: 'Off' }]);
const FEATS = /** @type {const} */ ([
  { value: 'both', label: 'Sounds + lines' }, { value: 'lines', label: 'Lines only' }, { value: 'sounds', label: 'Sounds only' }, { value: 'off', label: 'Off' },
]);
const FEAT_LINES = 'feats';

const FEED_LABELS = /** @type {Record<keyof typeof FEED_MODES, string>} */ ({ off: 'Off', kills: 'Kills & deaths', combat: 'Kills + my combat', all: 'Everything' });
const SIZE_LABELS = /** @type {Record<keyof typeof FEED_SIZES, string>} */ ({ small: 'Small', medium: 'Medium', large: 'Large' });

/** @param {HudSources} sources @param {string} key @param {string} label @param {string} section */
const hudSwitch = ({ hud }, key, label, section) => switchRow({ label, section, get: () => hud.on(key), set: (on) => hud.set(key, on ? '1' : '0') });

/**
 * @param {HudSources} sources @param {string} key @param {string} label @param {string} section
 * @param {readonly { value: string, label: string }[]} choices
 */
const hudChoice = ({ hud }, key, label, section, choices) => choiceRow({ label, section, choices, get: () => hud.choice(key), set: (value) => hud.set(key, value) });

/**
 * A change of one field of the chat settings.
 * @template {keyof ChatSettings} K @param {HudSources} sources @param {K} field
 */
const chatField = ({ chat }, field) => ({
  get: () => chat.get()[field],
  set: (/** @type {ChatSettings[K]} */ value) => chat.set({ ...chat.get(), [field]: value }),
});

/** The chat rows, before "Announcer voices". @param {HudSources} sources @returns {SettingRow[]} */
export function chatRows(sources) {
  const { prefs, voice } = sources;
  const settings = sources.chat.get();
  const rows = [
    sources.character ? switchRow({
      label: 'Chat settings for', section: CHAT, tip: SHARING_TIP, labels: [`${sources.character} only`, 'All characters'], ...chatField(sources, 'perCharacter'),
    }) : null,
    choiceRow({
      label: 'Chat shows', section: CHAT, note: `(${sources.chatKey()} key)`,
      choices: CLASSIC_FILTERS.map(({ id, label }) => ({ value: id, label })), ...chatField(sources, 'classic'),
    }),
    sources.hybrid && !sources.arena && sources.chatTabs ? choiceRow({
      label: 'Arena chat tab', section: CHAT, choices: sources.chatTabs(settings).map(({ id, name }) => ({ value: id, label: name })), ...chatField(sources, 'tab'),
    }) : null,
    switchRow({ label: 'Repeated lines', section: CHAT, labels: ['As one (x5)', 'Each'], ...chatField(sources, 'collapse') }),
    hudSwitch(sources, 'dm.banner', 'DM banners', CHAT),
    switchRow({ label: 'Cast-blocked msgs', section: CHAT, get: () => prefs.get('hud.castWarnings') !== '0', set: (on) => prefs.set('hud.castWarnings', on ? '1' : '0') }),
    voice ? switchRow({ label: 'Voice button', section: CHAT, labels: ['Hidden', 'Shown'], get: voice.hidden, set: voice.setHidden }) : null,
    sources.voiceMark ? switchRow({ label: 'My voice indicator', section: CHAT, labels: ['Shown', 'Hidden'], ...sources.voiceMark }) : null,
    sources.seasonRanks ? choiceRow({ label: 'Season ranks', section: CHAT, choices: SEASON_RANKS, ...sources.seasonRanks }) : null,
  ].filter((row) => row !== null);
  const arenaRows = sources.arena ? [
    switchRow({ label: 'Chat times', section: CHAT, ...chatField(sources, 'classicTimes') }),
    switchRow({ label: 'Scoreboard bots', section: CHAT, labels: ['Shown', 'Hidden'], get: () => prefs.get('sb.bots') === '1', set: (on) => prefs.set('sb.bots', on ? '1' : '0') }),
  ] : [];
  return [...rows, ...arenaRows, ...(sources.featSounds ? [featsRow(sources, sources.featSounds)] : [])];
}

/**
 * "Feats": the feat sounds (the sound settings') and the feat lines (the chat's "Feats"
 * category, muted or not) as one choice.
 * @param {HudSources} sources @param {NonNullable<HudSources['featSounds']>} featSounds
 */
function featsRow(sources, featSounds) {
  const { chat } = sources;
  return choiceRow({
    label: 'Feats', section: CHAT, choices: FEATS,
    get: () => {
      const lines = !chat.get().muted.includes(FEAT_LINES);
      const sounds = featSounds.get();
      if (lines) return sounds ? 'both' : 'lines';
      return sounds ? 'sounds' : 'off';
    },
    set: (value) => {
      const settings = chat.get();
      const lines = value === 'both' || value === 'lines';
      const muted = settings.muted.filter((category) => category !== FEAT_LINES);
      chat.set({ ...settings, muted: lines ? muted : [...muted, FEAT_LINES] });
      featSounds.set(value === 'both' || value === 'sounds');
    },
  });
}

/**
 * "Tips": on or off for the account, or "Off (server)" without arrows while the server's rules
 * switch them off; "Reset" shows every tip again.
 * @param {TipsSource} tips @returns {SettingRow}
 */
function tipsRow(tips) {
  const action = { label: 'Reset', run: () => tips.reset() };
  if (tips.serverOff) return { label: 'Tips', section: CHAT, value: 'Off (server)', action };
  return { ...switchRow({ label: 'Tips', section: CHAT, get: () => !tips.off, set: (on) => tips.setOff(!on) }), action };
}

/** How long feat prints stay, after "Announcer voices": a factor other than 1 is shown. @param {HudSources} sources @returns {SettingRow[]} */
export function featRows({ prefs, tips }) {
  return [choiceRow({
    label: 'Feat prints', section: CHAT,
    choices: FEAT_POPUP_CHOICES.map(({ value, label, factor }) => ({ value, label: factor === 1 ? label : `${label} (x${factor})` })),
    get: () => (FEAT_POPUP_CHOICES.some((choice) => choice.value === prefs.get('featPopups')) ? prefs.get('featPopups') : 'default'),
    set: (value) => prefs.set('featPopups', value),
  }), ...(tips ? [tipsRow(tips)] : [])];
}

/** The hit feedback rows, after the team colour rows. @param {HudSources} sources @returns {SettingRow[]} */
export function feedbackRows(sources) {
  return [
    hudSwitch(sources, 'hud.hitMarker', 'Hit marker', COLOURS),
    hudSwitch(sources, 'hud.killBanners', 'Kill banners', COLOURS),
    hudSwitch(sources, 'hud.hitSound', 'Hit sound', COLOURS),
    hudSwitch(sources, 'hud.hitText', 'Hit text', COLOURS),
    hudChoice(sources, 'hud.hitTextSize', 'Hit text size', COLOURS, [{ value: 'small', label: 'Small' }, { value: 'medium', label: 'Medium' }, { value: 'large', label: 'Large' }]),
    hudChoice(sources, 'hud.hitTextPosition', 'Hit text position', COLOURS, [{ value: 'bottom', label: 'Bottom' }, { value: 'crosshair', label: 'Crosshair' }]),
    ...(sources.crosshair ? crosshairRows(sources.crosshair) : []),
    hudSwitch(sources, 'hud.funExpPops', 'Fun exp pops', COLOURS),
    ...(sources.hybrid ? [choiceRow({
      label: 'Experience numbers', section: COLOURS, choices: [{ value: 'hover', label: 'On hover' }, { value: 'always', label: 'Always' }],
      get: () => (expNumbersAlways(sources.hud, 'hybrid') ? 'always' : 'hover'), set: (value) => sources.hud.set('hud.expNumbers', value),
    })] : []),
    hudChoice(sources, 'guildNames', 'Guild names', COLOURS, [{ value: 'none', label: 'None' }, { value: 'tag', label: 'Tag' }, { value: 'full', label: 'Full' }]),
  ];
}

/** The crosshair's colour and its size, the size with its preview. @param {NonNullable<HudSources['crosshair']>} crosshair @returns {SettingRow[]} */
function crosshairRows(crosshair) {
  const look = crosshair.get();
  return [
    choiceRow({
      label: 'Crosshair colour', section: COLOURS, choices: CROSSHAIR_COLOURS.map(({ value, label }) => ({ value, label })),
      get: () => look.colour, set: (colour) => crosshair.set({ colour }),
    }),
    {
      ...choiceRow({ label: 'Crosshair size', section: COLOURS, choices: CROSSHAIR_SIZES, get: () => String(look.size), set: (size) => crosshair.set({ size }) }),
      preview: 'crosshair',
    },
  ];
}

/** The art rows before "Others' spell skins". @param {HudSources} sources @returns {SettingRow[]} */
export function artRows(sources) {
  const { characterArt, prefs } = sources;
  return [
    hudChoice(sources, 'vials', 'Vial colours', ART, [{ value: 'original', label: 'Original' }, { value: 'oldschool', label: 'Old school' }]),
    ...(sources.hybrid ? [{
      ...hudChoice(sources, 'hud.classicVials', 'Health bars', ART, [{ value: '0', label: 'Modern' }, { value: '1', label: 'Classic' }]),
      tip: HEALTH_BARS_TIP,
    }] : []),
    ...(characterArt ? [switchRow({
      label: 'Exp. character sprites', section: ART, get: () => characterArt.get() === 'enhanced', set: (on) => characterArt.set(on ? 'enhanced' : 'original'),
    })] : []),
    switchRow({
      label: 'Experimental spell FX', section: ART, get: () => prefs.get('art.spells') === 'enhanced',
      set: (on) => (sources.setSpellEffects ?? ((choice) => prefs.set('art.spells', choice)))(on ? 'enhanced' : 'original'),
    }),
    hudSwitch(sources, 'hud.resistFx', 'Resists & armour', ART),
    hudSwitch(sources, 'hud.wallCount', 'Wall counter', ART),
    hudSwitch(sources, 'hud.healMissText', 'Heal-miss text', ART),
    switchRow({
      label: 'Exp. arena textures', section: ART, get: () => prefs.get('art.arena') === 'enhanced', set: (on) => prefs.set('art.arena', on ? 'enhanced' : 'original'),
    }),
  ];
}

/** The art rows after "Others' spell skins": spree lines and the arena feed. @param {HudSources} sources @returns {SettingRow[]} */
export function feedRows(sources) {
  const { prefs } = sources;
  const stored = (/** @type {string} */ name, /** @type {string} */ fallback, /** @type {object} */ values) => ({
    get: () => (Object.hasOwn(values, prefs.get(name)) ? prefs.get(name) : fallback),
    set: (/** @type {string} */ value) => prefs.set(name, value),
  });
  return [
    hudSwitch(sources, 'hud.spreeNews', 'Spree announcements', ART),
    choiceRow({
      label: 'Arena feed', section: ART, choices: Object.keys(FEED_MODES).map((value) => ({ value, label: FEED_LABELS[/** @type {keyof typeof FEED_MODES} */ (value)] })),
      ...stored('hud.arenaFeed', 'off', FEED_MODES),
    }),
    choiceRow({
      label: 'Arena feed size', section: ART,
      choices: Object.entries(FEED_SIZES).map(([value, size]) => ({ value, label: `${SIZE_LABELS[/** @type {keyof typeof FEED_SIZES} */ (value)]} (${size.lines})` })),
      ...stored('hud.arenaFeedSize', 'medium', FEED_SIZES),
    }),
  ];
}
