import { makeElement } from './dom.js';
import { INTERFACE_MODES } from './interface-modes.js';
import { interfaceMode, setInterfaceMode } from './settings.js';
import { cleanUpWithScreen } from './screens.js';
import { toggleTheme } from './theme.js';

/**
 * The bar across the top of the signed-in screens: the product name, the place, the account
 * and one menu. The menu opens with Enter, Space or a click, moves with the arrow keys and
 * closes with Escape (from its items or its button), a click outside, or when the focus
 * leaves it.
 *
 * @typedef {{ label: string, run: () => void, checked?: boolean }} MenuItem
 */

/**
 * @param {string} label
 * @param {() => (MenuItem | null)[]} items built each time the menu opens
 */
export function menuButton(label, items) {
  const button = makeElement('button.menu-button', { type: 'button', 'aria-haspopup': 'menu', 'aria-expanded': 'false' }, label);
  const list = makeElement('div.menu', { role: 'menu', hidden: true });
  const wrap = makeElement('div.menu-wrap', button, list);

  const entries = () => /** @type {HTMLElement[]} */ ([...list.querySelectorAll('[role^="menuitem"]')]);
  /** @param {boolean} [focusButton] */
  const close = (focusButton = false) => {
    if (list.hidden) return;
    list.hidden = true;
    button.setAttribute('aria-expanded', 'false');
    if (focusButton) button.focus();
  };
  const open = () => {
    list.replaceChildren(...items().map((item) => item === null
      ? makeElement('div.menu-separator', { role: 'separator' })
      : makeElement('button.menu-item', {
        type: 'button',
        role: item.checked === undefined ? 'menuitem' : 'menuitemradio',
        'aria-checked': item.checked === undefined ? undefined : String(item.checked),
        onclick: () => {
          close(true);
          item.run();
        },
      }, item.label)));
    list.hidden = false;
    button.setAttribute('aria-expanded', 'true');
    entries()[0]?.focus();
  };
  button.addEventListener('click', () => (list.hidden ? open() : close()));
  button.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || list.hidden) return;
    event.preventDefault();
    close();
  });
  wrap.addEventListener('focusout', (event) => {
    if (!wrap.contains(/** @type {Node | null} */ (event.relatedTarget))) close();
  });
  list.addEventListener('keydown', (event) => {
    const all = entries();
    const at = all.indexOf(/** @type {HTMLElement} */ (document.activeElement));
    if (event.key === 'Escape') close(true);
    else if (event.key === 'ArrowDown') all[(at + 1) % all.length]?.focus();
    else if (event.key === 'ArrowUp') all[(at - 1 + all.length) % all.length]?.focus();
    else if (event.key === 'Home') all[0]?.focus();
    else if (event.key === 'End') all[all.length - 1]?.focus();
    else return;
    event.preventDefault();
  });
  /** @param {Event} event */
  const outside = (event) => {
    if (!wrap.contains(/** @type {Node} */ (event.target))) close();
  };
  document.addEventListener('pointerdown', outside);
  cleanUpWithScreen(() => document.removeEventListener('pointerdown', outside));
  return wrap;
}

/**
 * @param {{ place: string, account: string, signOut: () => void }} options
 */
export function topBar({ place, account, signOut }) {
  const menu = menuButton('Menu', () => [
    ...INTERFACE_MODES.map((entry) => ({
      label: entry.toggleLabel,
      checked: entry.mode === interfaceMode(),
      run: () => setInterfaceMode(entry.mode),
    })),
    null,
    { label: 'Light or dark theme', run: () => toggleTheme() },
    { label: 'Log out', run: signOut },
  ]);
  return makeElement('header.top-bar',
    makeElement('span.top-bar-title', 'Corvantis'),
    makeElement('span.top-bar-place', place),
    makeElement('span.top-bar-spacer'),
    makeElement('span.top-bar-account', account),
    menu);
}
