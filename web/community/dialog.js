import { makeElement } from '../shell/dom.js';

/**
 * The community dialogs' frame: a modal layer over the page with a titled panel and a Close
 * button. Keys go to the top dialog (the game behind sees none), clicks on the page behind do nothing,
 * Escape or a click beside the panel closes it unless the dialog is busy.
 *
 * @typedef {object} DialogOptions
 * @property {string} title
 * @property {string} kind names the dialog's class ("leaderboard", ...)
 * @property {(event: KeyboardEvent) => boolean} [onKey] true when the dialog used the key
 * @property {() => boolean} [busy] while true, Escape and clicks beside do not close
 * @property {() => void} [onClose] after the dialog is gone, once
 *
 * @typedef {{ root: HTMLElement, panel: HTMLElement, body: HTMLElement, closeButton: HTMLElement, close: () => void, isOpen: () => boolean }} Dialog
 */

const KEPT_FROM_PAGE = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'wheel', 'contextmenu'];
const KEY_EVENTS = ['keydown', 'keyup'];

/** @type {HTMLElement[]} the open dialogs' layers, the top one last */
const stack = [];

/**
 * @param {DialogOptions} options
 * @returns {Dialog}
 */
export function openDialog({ title, kind, onKey, busy, onClose }) {
  const closeButton = makeElement('button.community-close', { type: 'button' }, 'Close');
  const body = makeElement('div.community-body');
  const panel = makeElement(`section.community-dialog.${kind}`, { role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
    makeElement('header.community-head', makeElement('h2', title), closeButton), body);
  const root = makeElement('div.community-layer', panel);
  let open = true;

  const close = () => {
    if (!open) return;
    open = false;
    stack.splice(stack.indexOf(root), 1);
    for (const type of KEY_EVENTS) globalThis.removeEventListener(type, keyDown, true);
    root.remove();
    onClose?.();
  };
  /**
   * Keys go to the top dialog wherever the focus is (a redraw may drop it); the page behind
   * sees none. Their default actions (typing, pressing a button) still happen.
   * @param {Event} event
   */
  const keyDown = (event) => {
    if (stack.at(-1) !== root || !(event instanceof KeyboardEvent)) return;
    event.stopPropagation();
    if (event.type !== 'keydown') return;
    if (onKey?.(event)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Escape' && !busy?.()) {
      event.preventDefault();
      close();
    }
  };
  /** @param {Event} event */
  const keepFromPage = (event) => {
    event.stopPropagation();
    if (event.type === 'click' && event.target === root && !busy?.()) close();
  };
  for (const type of KEY_EVENTS) globalThis.addEventListener(type, keyDown, true);
  for (const type of KEPT_FROM_PAGE) root.addEventListener(type, keepFromPage);
  closeButton.addEventListener('click', close);
  if (document.pointerLockElement) document.exitPointerLock?.();
  stack.push(root);
  document.body.append(root);
  closeButton.focus();
  return { root, panel, body, closeButton, close, isOpen: () => open };
}

/**
 * One dialog of a kind at a time: `open` does nothing while one is shown.
 */
export function dialogSlot() {
  /** @type {Dialog | null} */
  let shown = null;
  return Object.freeze({
    isOpen: () => shown !== null,
    current: () => shown,
    /** @param {DialogOptions} options */
    open(options) {
      if (shown) return null;
      shown = openDialog({
        ...options,
        onClose: () => {
          shown = null;
          options.onClose?.();
        },
      });
      return shown;
    },
    close: () => shown?.close(),
  });
}
