import { choiceRow, switchRow } from './settings-rows.js';

/**
 * The rows of the Classic settings for what the arena shows: its chat, its feedback, its art
 * and its feed. Each group of rows stands only when its owner is given.
 *
 * @typedef {import('./settings-rows.js').SettingRow} SettingRow
 * @typedef {import('../../hud/chat-settings.js').ChatSettings} ChatSettings
 * @typedef {{ on: (key: string) => boolean, choice: (key: string) => string, set: (key: string, text: string) => void }} HudSwitches
 * @typedef {object} ArenaSources
 * @property {'study' | 'arena'} place
 * @property {boolean} hybrid
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {{ character: string, read: (character: string) => ChatSettings, save: (settings: ChatSettings, character: string) => void,
 *   tabs: (settings: ChatSettings) => readonly { id: string, name: string }[], filters: readonly { id: string, label: string }[], tabKey: string }} [chat]
 * @property {{ hidden: () => boolean, setHidden: (hidden: boolean) => void }} [voice]
 * @property {HudSwitches} [hud]
 * @property {{ tip: (key: string) => string, choices: (key: string) => readonly (readonly [string, string])[] }} [hudRows]
 * @property {{ get: () => string, set: (choice: 'enhanced' | 'original') => void }} [characterArt]
 * @property {readonly { value: string, label: string, factor: number }[]} [featPrints]
 * @property {{ get: () => boolean, set: (on: boolean) => void }} [announcer]
 */

const CHAT = 'Arena and chat';
const COLOURS = 'Colours and feedback';
const ART = 'Art and screen';
const SHARING_TIP = 'All characters share one set of chat settings, or the character chosen keeps its own.';
const FEED_MODES = [
  { value: 'off', label: 'Off' }, { value: 'kills', label: 'Kills & deaths' },
  { value: 'combat', label: 'Kills + my combat' }, { value: 'all', label: 'Everything' },
];
const FEED_SIZES = [{ value: 'small', label: 'Small (4)' }, { value: 'medium', label: 'Medium (6)' }, { value: 'large', label: 'Large (7)' }];

/** A switch of the page's store: on unless "0" (`fallback` true) or only when "1". @param {ArenaSources['prefs']} prefs @param {string} name @param {boolean} fallback */
const storedSwitch = (prefs, name, fallback) => ({
  get: () => (fallback ? prefs.get(name) !== '0' : prefs.get(name) === '1'),
  set: (/** @type {boolean} */ on) => prefs.set(name, on ? '1' : '0'),
});

/** @param {ArenaSources} sources @returns {(SettingRow | null)[]} */
function chatRows(sources) {
  const { chat, prefs } = sources;
  const rows = [];
  if (chat) {
    const { character } = chat;
    const settings = chat.read(character);
    const change = (/** @type {Partial<ChatSettings>} */ part) => chat.save({ ...chat.read(character), ...part }, character);
    if (character) {
      rows.push(switchRow({
        label: 'Chat settings for', section: CHAT, tip: SHARING_TIP, labels: [`${character} only`, 'All characters'],
        get: () => settings.perCharacter, set: (own) => change({ perCharacter: own }),
      }));
    }
    rows.push(choiceRow({
      label: 'Chat shows', section: CHAT, note: `(${chat.tabKey} key)`,
      choices: chat.filters.map(({ id, label }) => ({ value: id, label })), get: () => settings.classic, set: (classic) => change({ classic: /** @type {any} */ (classic) }),
    }));
    if (sources.hybrid && sources.place === 'study') {
      rows.push(choiceRow({
        label: 'Arena chat tab', section: CHAT,
        choices: chat.tabs(settings).map(({ id, name }) => ({ value: id, label: name })), get: () => settings.tab, set: (tab) => change({ tab }),
      }));
    }
    rows.push(switchRow({ label: 'Repeated lines', section: CHAT, labels: ['As one (x5)', 'Each'], get: () => settings.collapse, set: (collapse) => change({ collapse }) }));
  }
  rows.push(switchRow({ label: 'Cast-blocked msgs', section: CHAT, ...storedSwitch(prefs, 'hud.castWarnings', true) }));
  if (sources.voice) {
    const { voice } = sources;
    rows.push(switchRow({ label: 'Voice button', section: CHAT, labels: ['Hidden', 'Shown'], get: voice.hidden, set: voice.setHidden }));
  }
  if (sources.announcer) rows.push(switchRow({ label: 'Announcer voices', section: CHAT, ...sources.announcer }));
  if (sources.featPrints) {
    const choices = sources.featPrints.map(({ value, label, factor }) => ({ value, label: factor === 1 ? label : `${label} (x${factor})` }));
    rows.push(choiceRow({
      label: 'Feat prints', section: CHAT, choices,
      get: () => (choices.some((choice) => choice.value === prefs.get('featPopups')) ? prefs.get('featPopups') : 'default'),
      set: (value) => prefs.set('featPopups', value),
    }));
  }
  return rows;
}

/**
 * The switches and choices the heads-up display keeps.
 * @param {HudSwitches} hud @param {NonNullable<ArenaSources['hudRows']>} table
 */
function hudRowMakers(hud, table) {
  return {
    /** @param {string} label @param {string} section @param {string} key */
    toggle: (label, section, key) => switchRow({ label, section, tip: table.tip(key) || undefined, get: () => hud.on(key), set: (on) => hud.set(key, on ? '1' : '0') }),
    /** @param {string} label @param {string} section @param {string} key @param {string[]} [labels] */
    pick: (label, section, key, labels) => choiceRow({
      label, section, tip: table.tip(key) || undefined,
      choices: table.choices(key).map(([value, shown], i) => ({ value, label: labels?.[i] ?? shown })),
      get: () => hud.choice(key), set: (value) => hud.set(key, value),
    }),
  };
}

/** @param {ArenaSources} sources @returns {(SettingRow | null)[]} */
function feedbackRows(sources) {
  const { hud, hudRows: table } = sources;
  if (!hud || !table) return [];
  const { toggle, pick } = hudRowMakers(hud, table);
  return [
    toggle('Hit marker', COLOURS, 'hud.hitMarker'),
    toggle('Kill banners', COLOURS, 'hud.killBanners'),
    toggle('Hit sound', COLOURS, 'hud.hitSound'),
    toggle('Hit text', COLOURS, 'hud.hitText'),
    pick('Hit text size', COLOURS, 'hud.hitTextSize'),
    pick('Hit text position', COLOURS, 'hud.hitTextPosition'),
    toggle('Fun exp pops', COLOURS, 'hud.funExpPops'),
  ];
}

/** @param {ArenaSources} sources @returns {(SettingRow | null)[]} */
function artRows(sources) {
  const { prefs, characterArt, hud, hudRows: table } = sources;
  const made = hud && table ? hudRowMakers(hud, table) : null;
  const feedMode = FEED_MODES.some((mode) => mode.value === prefs.get('hud.arenaFeed')) ? prefs.get('hud.arenaFeed') : 'off';
  const feedSize = FEED_SIZES.some((size) => size.value === prefs.get('hud.arenaFeedSize')) ? prefs.get('hud.arenaFeedSize') : 'medium';
  return [
    made && made.pick('Vial colours', ART, 'vials'),
    made && sources.hybrid ? made.pick('Health bars', ART, 'hud.classicVials', ['Modern', 'Classic']) : null,
    characterArt ? switchRow({
      label: 'Exp. character sprites', section: ART, get: () => characterArt.get() === 'enhanced', set: (on) => characterArt.set(on ? 'enhanced' : 'original'),
    }) : null,
    made && made.toggle('Resists & armour', ART, 'hud.resistFx'),
    made && made.toggle('Wall counter', ART, 'hud.wallCount'),
    made && made.toggle('Heal-miss text', ART, 'hud.healMissText'),
    choiceRow({
      label: 'Others\' spell skins', section: ART, choices: [{ value: 'show', label: 'On' }, { value: 'hide', label: 'Off' }],
      get: () => (prefs.get('skins.others') === 'hide' ? 'hide' : 'show'), set: (value) => prefs.set('skins.others', value),
    }),
    made && made.toggle('Spree announcements', ART, 'hud.spreeNews'),
    choiceRow({ label: 'Arena feed', section: ART, choices: FEED_MODES, get: () => feedMode, set: (value) => prefs.set('hud.arenaFeed', value) }),
    choiceRow({ label: 'Arena feed size', section: ART, choices: FEED_SIZES, get: () => feedSize, set: (value) => prefs.set('hud.arenaFeedSize', value) }),
  ];
}

/** @param {ArenaSources} sources @returns {SettingRow[]} */
export function arenaSettingsRows(sources) {
  return [...chatRows(sources), ...feedbackRows(sources), ...artRows(sources)].filter((row) => row !== null);
}
