import { tabsOf } from './chat-settings.js';

/**
 * The chat box's lines: the whole history (800 lines) and, per tab, its rows (200), each row a
 * line with its repeat count and times; unread counts per tab.
 * @typedef {import('./chat-categories.js').Category} Category
 * @typedef {import('./chat-settings.js').ChatSettings} ChatSettings
 *
 * @typedef {object} ChatEntry
 * @property {Category} cat
 * @property {string} text what folding compares
 * @property {unknown} line the rendered line, kept as it came
 * @property {number} at milliseconds since 1970
 *
 * @typedef {object} ChatRow
 * @property {ChatEntry} entry the first line of the row
 * @property {number} n
 * @property {number} first
 * @property {number} last
 *
 * @typedef {object} ChatTab
 * @property {string} id
 * @property {string} name
 * @property {Set<Category>} cats
 * @property {ChatRow[]} rows
 * @property {number} unread
 *
 * @typedef {'none' | 'added' | 'folded'} Filed what filing did to the active tab
 */

export const HISTORY_LINES = 800;
export const TAB_ROWS = 200;

export class ChatModel {
  /** @type {ChatEntry[]} */
  history = [];
  /** @type {ChatTab[]} */
  tabs = [];
  active = 'all';
  /** @type {Set<Category>} */
  muted = new Set();
  collapse = true;

  /** @param {ChatSettings} settings */
  constructor(settings) {
    this.configure(settings);
  }

  /**
   * Rebuilds the tabs from the settings and files the kept history into them again. The
   * history stays as it is and nothing counts as unread anew; a tab that remains keeps its
   * count, a new one starts at 0.
   * @param {ChatSettings} settings
   */
  configure(settings) {
    const before = new Map(this.tabs.map((tab) => [tab.id, tab.unread]));
    this.muted = new Set(settings.muted.filter((cat) => cat !== 'admin'));
    this.collapse = settings.collapse;
    this.tabs = tabsOf(settings).map((tab) => ({ id: tab.id, name: tab.name, cats: new Set(tab.cats), rows: [], unread: before.get(tab.id) ?? 0 }));
    this.active = this.tab(settings.tab) ? settings.tab : 'all';
    for (const entry of this.history) this.#file(entry, false);
  }

  /** @param {string} id */
  tab(id) {
    return this.tabs.find((tab) => tab.id === id) ?? null;
  }

  /**
   * @param {ChatTab} tab
   * @param {Category} cat
   */
  shows(tab, cat) {
    return cat === 'admin' || (!this.muted.has(cat) && tab.cats.has(cat));
  }

  /**
   * Appends a line to the history and files it in every tab that shows it.
   * @param {ChatEntry} entry
   * @returns {Filed}
   */
  add(entry) {
    this.history.push(entry);
    if (this.history.length > HISTORY_LINES) this.history.splice(0, this.history.length - HISTORY_LINES);
    return this.#file(entry, true);
  }

  /**
   * @param {ChatEntry} entry
   * @param {boolean} countUnread
   * @returns {Filed}
   */
  #file(entry, countUnread) {
    /** @type {Filed} */
    let filed = 'none';
    for (const tab of this.tabs) {
      if (!this.shows(tab, entry.cat)) continue;
      const last = tab.rows[tab.rows.length - 1];
      let outcome;
      if (this.collapse && last && last.entry.cat === entry.cat && last.entry.text === entry.text) {
        last.n += 1;
        last.last = entry.at;
        outcome = 'folded';
      } else {
        tab.rows.push({ entry, n: 1, first: entry.at, last: entry.at });
        if (tab.rows.length > TAB_ROWS) tab.rows.splice(0, tab.rows.length - TAB_ROWS);
        outcome = 'added';
      }
      if (tab.id === this.active) filed = /** @type {Filed} */ (outcome);
      else if (countUnread) tab.unread += 1;
    }
    return filed;
  }

  /**
   * Makes a tab active and clears its unread count.
   * @param {string} id
   */
  select(id) {
    const tab = this.tab(id);
    if (!tab) return false;
    this.active = id;
    tab.unread = 0;
    return true;
  }

  /**
   * The tab after (1) or before (-1) the active one.
   * @param {number} direction
   */
  next(direction) {
    const at = this.tabs.findIndex((tab) => tab.id === this.active);
    return this.tabs[(at + (direction < 0 ? -1 : 1) + this.tabs.length) % this.tabs.length].id;
  }

  /**
   * The rows of a tab as they read, " x<n>" after a folded one.
   * @param {string} [id]
   */
  texts(id = this.active) {
    return (this.tab(id)?.rows ?? []).map((row) => (row.n > 1 ? `${row.entry.text} x${row.n}` : row.entry.text));
  }

  tabNames() {
    return this.tabs.map((tab) => tab.name);
  }

  /** @param {string} id */
  unread(id) {
    return this.tab(id)?.unread ?? 0;
  }
}
