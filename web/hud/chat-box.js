import { clearChildren, makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';
import { DEFAULT_BOX_PLACE, clampBoxPlace, forgetBoxPlace, readBoxPlace, saveBoxPlace } from './chat-box-place.js';
import { ChatModel } from './chat-model.js';
import { chatSettings } from './chat-settings.js';
import { chatSettingsPanel } from './chat-settings-panel.js';

/**
 * The arena's chat box: tabs with unread counts, the lines of the active tab with their
 * times, the settings panel, and a place the player can drag and resize. The arena screen
 * renders each line and adds it with its category.
 * @typedef {import('./chat-categories.js').Category} Category
 * @typedef {import('./chat-settings.js').ChatSettings} ChatSettings
 * @typedef {import('./chat-settings.js').ChatSettingsStore} ChatSettingsStore
 * @typedef {import('./chat-settings.js').Prefs} Prefs
 * @typedef {import('./chat-model.js').ChatRow} ChatRow
 * @typedef {import('./chat-box-place.js').BoxPlace} BoxPlace
 *
 * @typedef {object} ChatBoxOptions
 * @property {string} cycleKey the name of the key bound to "Next chat tab"
 * @property {string} [character] the character's name, for settings kept per character
 * @property {ChatSettingsStore} [settings]
 * @property {Prefs} [prefs] where the box's place is kept
 * @property {() => { width: number, height: number }} [view] the view's size at HUD scale 1
 * @property {() => number} [scale] the HUD scale
 */

const END_SLACK_PX = 24;
const DRAG_START_PX = 4;
const PANEL_BELOW_PX = 280;
const MOST_UNREAD = 99;

const SHORT_TIME = new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit' });
const FULL_TIME = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'medium' });
/** @param {number} at */
const shortTime = (at) => SHORT_TIME.format(at);
/** @param {number} at */
const fullTime = (at) => FULL_TIME.format(at);

const windowView = () => ({ width: globalThis.innerWidth, height: globalThis.innerHeight });

export class ChatBox {
  /** @type {HTMLElement | null} */
  #panel = null;
  /** @type {(() => void)[]} */
  #cleanups = [];
  #settingsText = '';
  /** The click that ends a drag is not a click on a tab. */
  #dragEnded = false;
  /** @type {Map<string, () => void>} what the buttons of lines do, by their "data-line-action" */
  #actions = new Map();

  /** @param {ChatBoxOptions} options */
  constructor({ cycleKey, character = '', settings = chatSettings, prefs = prefStore, view = windowView, scale = () => 1 }) {
    this.cycleKey = cycleKey;
    this.character = character;
    this.store = settings;
    this.prefs = prefs;
    this.view = view;
    this.scale = scale;
    this.settings = settings.read(character);
    this.#settingsText = JSON.stringify(this.settings);
    this.model = new ChatModel(this.settings);

    this.tabStrip = makeElement('div.chat-tabs', { role: 'tablist', 'aria-label': 'Chat tabs' });
    this.tabStrip.addEventListener('keydown', (event) => this.#tabKey(event));
    this.gear = makeElement('button.chat-gear', {
      type: 'button', title: 'Chat tabs and filters', 'aria-label': 'Chat tabs and filters', onclick: () => this.toggleSettings(),
    }, '⚙');
    this.head = makeElement('div.chat-head', this.tabStrip, this.gear);
    this.lines = makeElement('div.chat-lines', { role: 'log' });
    // Lines are shown as copies, so their buttons act through the box.
    this.lines.addEventListener('click', (event) => {
      const button = /** @type {Element | null} */ (event.target)?.closest?.('[data-line-action]');
      this.#actions.get(button?.getAttribute('data-line-action') ?? '')?.();
    });
    this.grip = makeElement('div.chat-grip', { title: 'Drag to resize', 'aria-hidden': 'true' });
    this.element = makeElement('div.game-chat', this.head, this.lines, this.grip);
    this.head.addEventListener('click', (event) => {
      if (!this.#dragEnded) return;
      this.#dragEnded = false;
      event.stopPropagation();
      event.preventDefault();
    }, true);
    this.#dragging(this.head, 'move');
    this.#dragging(this.grip, 'size');
    this.#cleanups.push(settings.subscribe(() => this.#settingsSaved()));
    this.place = clampBoxPlace(readBoxPlace(prefs) ?? DEFAULT_BOX_PLACE, view());
    this.#showPlace();
    this.#drawTabs();
    this.#drawLines();
  }

  /**
   * What a line's button with this "data-line-action" does.
   * @param {string} name @param {() => void} run
   */
  lineAction(name, run) {
    this.#actions.set(name, run);
  }

  /**
   * Stamps the line with its time and files it in every tab that shows it.
   * @param {Category} category
   * @param {Node | string} line the rendered line
   * @param {number} [at] milliseconds since 1970
   */
  add(category, line, at = Date.now()) {
    const text = typeof line === 'string' ? line : line.textContent ?? '';
    const atEnd = this.#atEnd();
    const filed = this.model.add({ cat: category, text, line, at });
    const tab = this.model.tab(this.model.active);
    if (filed === 'added' && tab) {
      this.lines.appendChild(this.#row(tab.rows[tab.rows.length - 1]));
      while (this.lines.childElementCount > tab.rows.length) this.lines.firstElementChild?.remove();
    } else if (filed === 'folded' && tab) {
      const last = this.lines.lastElementChild;
      if (last) last.replaceWith(this.#row(tab.rows[tab.rows.length - 1]));
    }
    if (filed !== 'none' && atEnd) this.lines.scrollTop = this.lines.scrollHeight;
    this.#drawUnread();
  }

  /**
   * Makes a tab active, clears its unread count and remembers it.
   * @param {string} id
   */
  select(id) {
    if (!this.model.select(id)) return;
    this.#drawTabs();
    this.#drawLines();
    if (this.settings.tab !== id) this.#save({ ...this.settings, tab: id });
  }

  /** @param {number} direction 1 the next tab, -1 the one before */
  cycle(direction) {
    this.select(this.model.next(direction));
  }

  /** The active tab's lines as they read. */
  texts() {
    return this.model.texts();
  }

  tabNames() {
    return this.model.tabNames();
  }

  /** @param {string} id */
  unread(id) {
    return this.model.unread(id);
  }

  toggleSettings() {
    if (this.#panel) this.closeSettings();
    else this.openSettings();
  }

  openSettings() {
    this.#panel?.remove();
    this.#panel = chatSettingsPanel({
      settings: this.settings,
      character: this.character,
      cycleKey: this.cycleKey,
      change: (settings) => this.#save(settings),
      close: () => this.closeSettings(),
    });
    const top = this.view().height - this.place.bottom - this.place.h;
    this.#panel.classList.toggle('below', top < PANEL_BELOW_PX);
    this.element.appendChild(this.#panel);
    this.gear.setAttribute('aria-expanded', 'true');
  }

  closeSettings() {
    this.#panel?.remove();
    this.#panel = null;
    this.gear.setAttribute('aria-expanded', 'false');
  }

  /** Back to the default size and place; the saved place is forgotten. */
  resetPlace() {
    forgetBoxPlace(this.prefs);
    this.place = clampBoxPlace(DEFAULT_BOX_PLACE, this.view());
    this.#showPlace();
  }

  /** Keeps the place inside the view after the window changed. */
  fit() {
    this.place = clampBoxPlace(this.place, this.view());
    this.#showPlace();
  }

  dispose() {
    for (const cleanup of this.#cleanups.splice(0)) cleanup();
    this.closeSettings();
    this.element.remove();
  }

  /** @param {ChatSettings} settings */
  #save(settings) {
    this.store.save(settings, this.character);
  }

  /** Any chat box saved: take the settings again, rebuild the tabs and refile the history. */
  #settingsSaved() {
    const settings = this.store.read(this.character);
    const text = JSON.stringify(settings);
    if (text === this.#settingsText) return;
    this.#settingsText = text;
    this.settings = settings;
    this.model.configure(settings);
    this.#drawTabs();
    this.#drawLines();
    if (this.#panel) this.openSettings();
  }

  #atEnd() {
    const { scrollHeight, scrollTop, clientHeight } = this.lines;
    return scrollHeight - scrollTop - clientHeight <= END_SLACK_PX;
  }

  /** @param {ChatRow} row */
  #row(row) {
    const { entry } = row;
    const line = typeof entry.line === 'string' ? entry.line : /** @type {Node} */ (entry.line).cloneNode(true);
    const title = row.n > 1 ? `${fullTime(row.first)} – ${fullTime(row.last)}` : fullTime(row.first);
    return makeElement(`div.chat-row.cat-${entry.cat}`,
      makeElement('span.chat-time', { title }, shortTime(row.last)),
      makeElement('span.chat-line', line),
      row.n > 1 && makeElement('span.chat-rep', ` x${row.n}`));
  }

  #drawLines() {
    this.element.classList.toggle('no-times', !this.settings.times);
    clearChildren(this.lines);
    for (const row of this.model.tab(this.model.active)?.rows ?? []) this.lines.appendChild(this.#row(row));
    this.lines.scrollTop = this.lines.scrollHeight;
  }

  #drawTabs() {
    clearChildren(this.tabStrip);
    for (const tab of this.model.tabs) {
      const active = tab.id === this.model.active;
      this.tabStrip.appendChild(makeElement('button.chat-tab', {
        type: 'button',
        role: 'tab',
        'data-tab': tab.id,
        'aria-selected': active ? 'true' : 'false',
        tabindex: active ? '0' : '-1',
        onclick: () => this.select(tab.id),
      }, makeElement('span.tab-name', tab.name), makeElement('span.tab-unread')));
    }
    this.#drawUnread();
  }

  /** Writes each tab's badge and label when its count changed. */
  #drawUnread() {
    for (const button of this.tabStrip.children) {
      const tab = this.model.tab(/** @type {HTMLElement} */ (button).dataset.tab ?? '');
      if (!tab) continue;
      const label = `${tab.name}, ${tab.unread} unread`;
      if (button.getAttribute('aria-label') === label) continue;
      button.setAttribute('aria-label', label);
      const badge = /** @type {HTMLElement} */ (button.lastElementChild);
      badge.textContent = tab.unread > MOST_UNREAD ? '99+' : tab.unread > 0 ? String(tab.unread) : '';
      badge.hidden = tab.unread === 0;
    }
  }

  /** @param {KeyboardEvent} event */
  #tabKey(event) {
    const ids = this.model.tabs.map((tab) => tab.id);
    const at = ids.indexOf(this.model.active);
    const target = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: ids.length - 1 }[event.key];
    if (target === undefined) return;
    event.preventDefault();
    this.select(ids[(target + ids.length) % ids.length]);
    /** @type {HTMLElement | null} */ (this.tabStrip.querySelector('[aria-selected="true"]'))?.focus();
  }

  #showPlace() {
    const { style } = this.element;
    style.left = `${this.place.left}px`;
    style.bottom = `${this.place.bottom}px`;
    style.width = `${this.place.w}px`;
    style.height = `${this.place.h}px`;
  }

  /**
   * Dragging the head moves the box and dragging the grip resizes it, once the pointer moved
   * 4 px; the place is saved when the drag ends.
   * @param {HTMLElement} handle
   * @param {'move' | 'size'} kind
   */
  #dragging(handle, kind) {
    /** @type {{ x: number, y: number, place: BoxPlace, moved: boolean } | null} */
    let drag = null;
    const move = (/** @type {PointerEvent} */ event) => {
      if (!drag) return;
      const scale = this.scale() || 1;
      const dx = (event.clientX - drag.x) / scale;
      const dy = (event.clientY - drag.y) / scale;
      if (!drag.moved && Math.hypot(dx, dy) < DRAG_START_PX) return;
      drag.moved = true;
      const from = drag.place;
      const wanted = kind === 'move'
        ? { ...from, left: from.left + dx, bottom: from.bottom - dy }
        : { ...from, w: from.w + dx, h: from.h - dy };
      this.place = clampBoxPlace(wanted, this.view());
      this.#showPlace();
    };
    const up = () => {
      if (!drag) return;
      const moved = drag.moved;
      drag = null;
      stop();
      if (!moved) return;
      this.#dragEnded = true;
      saveBoxPlace(this.prefs, this.place);
    };
    const stop = () => {
      globalThis.removeEventListener('pointermove', move);
      globalThis.removeEventListener('pointerup', up);
      globalThis.removeEventListener('pointercancel', up);
    };
    const down = (/** @type {PointerEvent} */ event) => {
      if (event.button !== 0 || (kind === 'move' && /** @type {Element} */ (event.target).closest?.('.chat-gear'))) return;
      this.#dragEnded = false;
      drag = { x: event.clientX, y: event.clientY, place: { ...this.place }, moved: false };
      globalThis.addEventListener('pointermove', move);
      globalThis.addEventListener('pointerup', up);
      globalThis.addEventListener('pointercancel', up);
    };
    handle.addEventListener('pointerdown', down);
    this.#cleanups.push(stop);
  }
}
