import { prefStore } from '../shell/pref-store.js';
import { CATEGORY_IDS } from './chat-categories.js';

/**
 * The chat box's settings: tabs, filters, folding and times, kept as JSON under "cv.chat" or,
 * for one character, under "cv.chat.c.<name>". Reading takes whatever is stored and falls back
 * field by field; saving tells every open chat box.
 * @typedef {import('./chat-categories.js').Category} Category
 * @typedef {{ get: (name: string) => string, set: (name: string, text: string) => void, remove: (name: string) => void }} Prefs
 *
 * @typedef {object} CustomTab
 * @property {'c1' | 'c2'} id
 * @property {string} name
 * @property {Category[]} cats
 *
 * @typedef {object} ChatSettings
 * @property {string} tab
 * @property {Category[]} muted
 * @property {boolean} collapse
 * @property {CustomTab[]} custom
 * @property {'all' | 'chatkills' | 'chat'} classic
 * @property {'all' | 'chat' | 'guild'} tavern
 * @property {boolean} perCharacter
 * @property {boolean} times
 * @property {boolean} classicTimes
 *
 * @typedef {{ id: string, name: string, cats: readonly Category[] }} TabDefinition
 */

/** @type {readonly Category[]} */
const CHAT_CATEGORIES = Object.freeze(['chat', 'team', 'whisper', 'guild', 'admin']);

/** @type {readonly TabDefinition[]} */
export const FIXED_TABS = Object.freeze([
  { id: 'all', name: 'All', cats: CATEGORY_IDS },
  { id: 'chat', name: 'Chat', cats: CHAT_CATEGORIES },
  { id: 'combat', name: 'Combat', cats: Object.freeze(['kills', 'combat', 'healing']) },
  { id: 'guild', name: 'Guild', cats: Object.freeze(['guild']) },
].map((tab) => Object.freeze(tab)));

/** The Classic interface's filter cycle. */
export const CLASSIC_FILTERS = Object.freeze([
  { id: 'all', label: 'Everything', cats: CATEGORY_IDS },
  { id: 'chatkills', label: 'Chat + kills', cats: Object.freeze([...CHAT_CATEGORIES, 'kills', 'healing', 'feats']) },
  { id: 'chat', label: 'Chat only', cats: CHAT_CATEGORIES },
].map((filter) => Object.freeze(filter)));

export const CUSTOM_IDS = Object.freeze(/** @type {const} */ (['c1', 'c2']));
/** @type {readonly Category[]} */
export const NEW_TAB_CATEGORIES = Object.freeze(['chat', 'team', 'whisper']);
const NAME_LENGTH = 12;

/** @returns {ChatSettings} */
export function defaultChatSettings() {
  return { tab: 'all', muted: [], collapse: true, custom: [], classic: 'all', tavern: 'all', perCharacter: false, times: true, classicTimes: false };
}

/** @param {string} id */
export const defaultTabName = (id) => (id === 'c2' ? 'Mine 2' : 'Mine');

/**
 * A custom tab's name: blanks collapsed, trimmed, at most 12 characters, "Mine" when empty.
 * @param {unknown} name
 * @param {string} id
 */
export function customTabName(name, id) {
  const text = typeof name === 'string' ? name.replace(/\s+/g, ' ').trim() : '';
  return [...text].slice(0, NAME_LENGTH).join('').trim() || defaultTabName(id);
}

/**
 * Known categories, each once, in any stored list.
 * @param {unknown} value
 * @param {readonly Category[]} fallback
 * @returns {Category[]}
 */
function categoryList(value, fallback) {
  if (!Array.isArray(value)) return [...fallback];
  return CATEGORY_IDS.filter((id) => id !== 'admin' && value.includes(id));
}

/**
 * @param {unknown} value
 * @returns {CustomTab[]}
 */
function customTabs(value) {
  if (!Array.isArray(value)) return [];
  /** @type {CustomTab[]} */
  const tabs = [];
  for (const entry of value) {
    if (tabs.length === CUSTOM_IDS.length) break;
    if (entry === null || typeof entry !== 'object') continue;
    const id = /** @type {any} */ (entry).id;
    if (!CUSTOM_IDS.includes(id) || tabs.some((tab) => tab.id === id)) continue;
    tabs.push({ id, name: customTabName(/** @type {any} */ (entry).name, id), cats: categoryList(/** @type {any} */ (entry).cats, NEW_TAB_CATEGORIES) });
  }
  return tabs;
}

/**
 * @template {string} T
 * @param {unknown} value
 * @param {readonly T[]} choices
 * @returns {T}
 */
const oneOf = (value, choices) => (choices.includes(/** @type {T} */ (value)) ? /** @type {T} */ (value) : choices[0]);

/**
 * @param {unknown} value
 * @param {boolean} fallback
 */
const flag = (value, fallback) => (typeof value === 'boolean' ? value : fallback);

/**
 * Settings from anything stored, field by field.
 * @param {unknown} stored
 * @returns {ChatSettings}
 */
export function normalizeChatSettings(stored) {
  const base = defaultChatSettings();
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return base;
  const value = /** @type {Record<string, unknown>} */ (stored);
  const custom = customTabs(value.custom);
  const tabIds = [...FIXED_TABS.map((tab) => tab.id), ...custom.map((tab) => tab.id)];
  return {
    tab: typeof value.tab === 'string' && tabIds.includes(value.tab) ? value.tab : base.tab,
    muted: categoryList(value.muted, base.muted),
    collapse: flag(value.collapse, base.collapse),
    custom,
    classic: oneOf(value.classic, /** @type {const} */ (['all', 'chatkills', 'chat'])),
    tavern: oneOf(value.tavern, /** @type {const} */ (['all', 'chat', 'guild'])),
    perCharacter: flag(value.perCharacter, base.perCharacter),
    times: flag(value.times, base.times),
    classicTimes: flag(value.classicTimes, base.classicTimes),
  };
}

/** @param {string} text */
function parsed(text) {
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

/** @param {string} character */
const characterKey = (character) => `chat.c.${character.toLowerCase()}`;

/**
 * The tabs the settings make: the fixed ones, then the player's own.
 * @param {ChatSettings} settings
 * @returns {TabDefinition[]}
 */
export function tabsOf(settings) {
  return [...FIXED_TABS, ...settings.custom];
}

/** The chat settings over the settings store, with the open chat boxes as listeners. */
export class ChatSettingsStore {
  /** @type {Set<(settings: ChatSettings, character: string) => void>} */
  #listeners = new Set();

  /** @param {Prefs} prefs */
  constructor(prefs) {
    this.prefs = prefs;
  }

  /**
   * A character's own settings when it keeps them, else the shared ones.
   * @param {string} [character]
   * @returns {ChatSettings}
   */
  read(character = '') {
    if (character) {
      const own = parsed(this.prefs.get(characterKey(character)));
      if (own && own.perCharacter === true) return normalizeChatSettings(own);
    }
    return { ...normalizeChatSettings(parsed(this.prefs.get('chat'))), perCharacter: false };
  }

  /**
   * @param {ChatSettings} settings
   * @param {string} [character]
   */
  save(settings, character = '') {
    const clean = normalizeChatSettings(settings);
    if (clean.perCharacter && character) {
      this.prefs.set(characterKey(character), JSON.stringify(clean));
    } else {
      this.prefs.set('chat', JSON.stringify({ ...clean, perCharacter: false }));
      if (character) this.prefs.remove(characterKey(character));
    }
    for (const listener of [...this.#listeners]) listener(clean, character);
  }

  /** The stored settings changed outside this page (the account's copy came in): every listener reads them again. */
  changedElsewhere() {
    const settings = this.read();
    for (const listener of [...this.#listeners]) listener(settings, '');
  }

  /**
   * @param {(settings: ChatSettings, character: string) => void} listener
   * @returns {() => void} removes it
   */
  subscribe(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }
}

/** The page's chat settings, shared by every chat box. */
export const chatSettings = new ChatSettingsStore(prefStore);
