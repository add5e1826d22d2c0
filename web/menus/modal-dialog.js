import { makeElement } from '../shell/dom.js';

/**
 * A modal dialog of the menus: Escape or a click outside closes it unless it is busy, and Tab
 * cycles through its controls.
 */

const CONTROLS = 'button:not([disabled]), input:not([disabled]), select:not([disabled])';

/**
 * @param {{ title: string, body: Node[], busy: () => boolean, onClose?: () => void }} parts
 * @returns {{ root: HTMLElement, close: () => void }}
 */
export function openModal({ title, body, busy, onClose }) {
  const dialog = makeElement('div.menu-dialog.panel', { role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
    makeElement('h3.menu-dialog-title', title), ...body);
  const root = makeElement('div.menu-dialog-overlay', dialog);
  let open = true;
  const close = () => {
    if (!open) return;
    open = false;
    document.removeEventListener('keydown', key, true);
    root.remove();
    onClose?.();
  };
  const key = (/** @type {KeyboardEvent} */ event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      if (!busy()) close();
      return;
    }
    if (event.key !== 'Tab') return;
    const controls = /** @type {HTMLElement[]} */ ([...dialog.querySelectorAll(CONTROLS)]);
    if (controls.length === 0) return;
    event.preventDefault();
    const at = controls.indexOf(/** @type {HTMLElement} */ (document.activeElement));
    const next = at < 0 ? (event.shiftKey ? controls.length - 1 : 0) : (at + (event.shiftKey ? -1 : 1) + controls.length) % controls.length;
    controls[next].focus();
  };
  root.addEventListener('click', (event) => {
    if (event.target === root && !busy()) close();
  });
  document.addEventListener('keydown', key, true);
  document.body.append(root);
  /** @type {HTMLElement | null} */ (dialog.querySelector(CONTROLS))?.focus();
  return { root, close };
}
