import { CLASSIC_FILTERS } from '../../hud/chat-settings.js';
import { FEED_MODES, FEED_SIZES } from '../../hud/arena-feed-model.js';
import { FEAT_POPUP_CHOICES } from '../../hud/feat-queue.js';
import { HUD_SETTINGS } from '../../hud/hud-settings.js';
import { choiceRow, switchRow } from './settings-rows.js';

/**
 * The rows of the arena's own settings: the chat's, the hit feedback's, the vials', the
 * arena feed's. Their owners are the heads-up display's settings, the chat settings and the
 * page's settings store; the rows only present and cycle them.
 *
 * @typedef {import('../../hud/chat-settings.js').ChatSettings} ChatSettings
 * @typedef {import('./settings-rows.js').SettingRow} SettingRow
 * @typedef {object} HudSources
 * @property {Pick<import('../../hud/hud-settings.js').HudSettings, 'on' | 'choice' | 'set'>} hud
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
 */

const CHAT = 'Arena and chat';
const COLOURS = 'Colours and feedback';
const ART = 'Art and screen';

const HEALTH_BARS_TIP = HUD_SETTINGS.find((row) => row.key === 'hud.classicVials')?.title;
const SHARING_TIP = 'All characters share one set of chat settings, or the character chosen keeps its own.';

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
    switchRow({ label: 'Cast-blocked msgs', section: CHAT, get: () => prefs.get('hud.castWarnings') !== '0', set: (on) => prefs.set('hud.castWarnings', on ? '1' : '0') }),
    voice ? switchRow({ label: 'Voice button', section: CHAT, labels: ['Hidden', 'Shown'], get: voice.hidden, set: voice.setHidden }) : null,
    sources.voiceMark ? switchRow({ label: 'My voice indicator', section: CHAT, labels: ['Shown', 'Hidden'], ...sources.voiceMark }) : null,
  ].filter((row) => row !== null);
  if (!sources.arena) return rows;
  return [
    ...rows,
    switchRow({ label: 'Chat times', section: CHAT, ...chatField(sources, 'classicTimes') }),
    switchRow({ label: 'Scoreboard bots', section: CHAT, labels: ['Shown', 'Hidden'], get: () => prefs.get('sb.bots') === '1', set: (on) => prefs.set('sb.bots', on ? '1' : '0') }),
  ];
}

/** How long feat prints stay, after "Announcer voices": a factor other than 1 is shown. @param {HudSources} sources @returns {SettingRow[]} */
export function featRows({ prefs }) {
  return [choiceRow({
    label: 'Feat prints', section: CHAT,
    choices: FEAT_POPUP_CHOICES.map(({ value, label, factor }) => ({ value, label: factor === 1 ? label : `${label} (x${factor})` })),
    get: () => (FEAT_POPUP_CHOICES.some((choice) => choice.value === prefs.get('featPopups')) ? prefs.get('featPopups') : 'default'),
    set: (value) => prefs.set('featPopups', value),
  })];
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
    hudSwitch(sources, 'hud.funExpPops', 'Fun exp pops', COLOURS),
  ];
}

/** The art rows before "Others' spell skins". @param {HudSources} sources @returns {SettingRow[]} */
export function artRows(sources) {
  const { characterArt } = sources;
  return [
    hudChoice(sources, 'vials', 'Vial colours', ART, [{ value: 'original', label: 'Original' }, { value: 'oldschool', label: 'Old school' }]),
    ...(sources.hybrid ? [{
      ...hudChoice(sources, 'hud.classicVials', 'Health bars', ART, [{ value: '0', label: 'Modern' }, { value: '1', label: 'Classic' }]),
      tip: HEALTH_BARS_TIP,
    }] : []),
    ...(characterArt ? [switchRow({
      label: 'Exp. character sprites', section: ART, get: () => characterArt.get() === 'enhanced', set: (on) => characterArt.set(on ? 'enhanced' : 'original'),
    })] : []),
    hudSwitch(sources, 'hud.resistFx', 'Resists & armour', ART),
    hudSwitch(sources, 'hud.wallCount', 'Wall counter', ART),
    hudSwitch(sources, 'hud.healMissText', 'Heal-miss text', ART),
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
