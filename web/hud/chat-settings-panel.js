import { makeElement } from '../shell/dom.js';
import { CATEGORIES } from './chat-categories.js';
import { CUSTOM_IDS, NEW_TAB_CATEGORIES, customTabName, defaultTabName } from './chat-settings.js';

/**
 * The chat box's panel "Chat tabs and filters". Every change hands a new settings record to
 * `change`; the box saves it, and the panel is built again from what was saved.
 * @typedef {import('./chat-settings.js').ChatSettings} ChatSettings
 * @typedef {import('./chat-categories.js').Category} Category
 *
 * @typedef {object} PanelOptions
 * @property {ChatSettings} settings
 * @property {string} character the character's name, or "" outside a character
 * @property {string} cycleKey the name of the key bound to "Next chat tab"
 * @property {(settings: ChatSettings) => void} change
 * @property {() => void} close
 */

/**
 * @param {string} label
 * @param {boolean} checked
 * @param {(checked: boolean) => void} toggled
 * @param {{ title?: string, disabled?: boolean }} [extra]
 */
function checkRow(label, checked, toggled, extra = {}) {
  const box = makeElement('input', {
    type: 'checkbox',
    checked,
    disabled: extra.disabled,
    onchange: (/** @type {Event} */ event) => toggled(/** @type {HTMLInputElement} */ (event.target).checked),
  });
  return makeElement('label.chat-check', extra.title ? { title: extra.title } : {}, box, ` ${label}`);
}

/**
 * @param {Category[]} list
 * @param {Category} cat
 * @param {boolean} on
 */
const withCategory = (list, cat, on) => (on ? [...new Set([...list, cat])] : list.filter((item) => item !== cat));

/** @param {PanelOptions} options */
export function chatSettingsPanel({ settings, character, cycleKey, change, close }) {
  const update = (/** @type {Partial<ChatSettings>} */ part) => change({ ...settings, ...part });
  const everyTab = CATEGORIES.map((category) => (category.id === 'admin'
    ? checkRow('Admin announcements (always)', true, () => {}, { disabled: true, title: 'Announcements from the administrators always show' })
    : checkRow(category.label, !settings.muted.includes(category.id),
      (on) => update({ muted: withCategory(settings.muted, category.id, !on) }), { title: category.hint })));

  const tabs = settings.custom.map((tab) => {
    const replace = (/** @type {Partial<import('./chat-settings.js').CustomTab>} */ part) =>
      update({ custom: settings.custom.map((other) => (other.id === tab.id ? { ...other, ...part } : other)) });
    const name = makeElement('input.chat-tab-name', {
      type: 'text',
      maxlength: 12,
      value: tab.name,
      'aria-label': 'Tab name',
      onchange: (/** @type {Event} */ event) => replace({ name: customTabName(/** @type {HTMLInputElement} */ (event.target).value, tab.id) }),
    });
    return makeElement('fieldset.chat-own-tab', { 'data-tab': tab.id },
      name,
      ...CATEGORIES.filter((category) => category.id !== 'admin').map((category) =>
        checkRow(category.label, tab.cats.includes(category.id), (on) => replace({ cats: withCategory(tab.cats, category.id, on) }))),
      makeElement('button.chat-remove', {
        type: 'button',
        onclick: () => update({ custom: settings.custom.filter((other) => other.id !== tab.id), tab: settings.tab === tab.id ? 'all' : settings.tab }),
      }, 'Remove'));
  });

  const freeId = CUSTOM_IDS.find((id) => !settings.custom.some((tab) => tab.id === id));
  const add = freeId && makeElement('button.chat-add', {
    type: 'button',
    onclick: () => update({ custom: [...settings.custom, { id: freeId, name: defaultTabName(freeId), cats: [...NEW_TAB_CATEGORIES] }], tab: freeId }),
  }, 'Add a tab');

  const panel = makeElement('div.chat-settings.panel', { role: 'dialog', 'aria-label': 'Chat tabs and filters' },
    makeElement('div.chat-settings-head', makeElement('strong', 'Chat tabs and filters'),
      makeElement('button.chat-settings-close', { type: 'button', title: 'Close', 'aria-label': 'Close', onclick: close }, '×')),
    makeElement('div.chat-section', makeElement('div.chat-section-head', 'Show in every tab'), ...everyTab),
    checkRow('Collapse repeats ("... x5")', settings.collapse, (on) => update({ collapse: on })),
    checkRow('Show times (your clock)', settings.times, (on) => update({ times: on }),
      { title: "Each line's time, in your computer's time zone; hover a time for the date" }),
    character && checkRow(`Keep these for ${character} only`, settings.perCharacter, (on) => update({ perCharacter: on })),
    makeElement('div.chat-section', makeElement('div.chat-section-head', 'Your tabs'), ...tabs, add),
    makeElement('div.chat-note', `${cycleKey} cycles the tabs (Controls: Next chat tab). Announcements show in every tab. Kept on this browser.`));
  panel.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    close();
  });
  return panel;
}
