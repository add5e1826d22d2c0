import { makeElement } from '../shell/dom.js';

/**
 * The full-window layer that the what's-new viewer and the guide open in. While it is open,
 * key presses stop at the window before the game sees them (their releases pass, so a key
 * held at opening is released in the game), and pointer events inside stay out of the page.
 */

const KEPT_FROM_PAGE = ['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'click', 'auxclick', 'contextmenu'];

/** @type {HTMLElement[]} open overlays, the top one last */
const stack = [];

/** Whether a viewer or the guide is open; the arena's input asks before it acts. */
export const isOverlayOpen = () => stack.length > 0;

/**
 * Shows the panel over the page and focuses `focus`. Escape or a click beside the panel
 * closes the top one; `close` does too, once.
 * @param {{ panel: HTMLElement, focus: HTMLElement, classic: boolean, onClose?: () => void }} options
 * @returns {{ overlay: HTMLElement, close: () => void }}
 */
export function openOverlay({ panel, focus, classic, onClose }) {
  const overlay = makeElement(classic ? 'div.whats-new-overlay.classic' : 'div.whats-new-overlay', panel);
  let open = true;

  /** @param {KeyboardEvent} event */
  const keyPress = (event) => {
    event.stopPropagation();
    if (event.key === 'Escape' && stack.at(-1) === overlay) {
      event.preventDefault();
      close();
    }
  };
  /** @param {Event} event */
  const keepFromPage = (event) => {
    event.stopPropagation();
    if (event.type === 'click' && event.target === overlay) close();
  };
  const close = () => {
    if (!open) return;
    open = false;
    stack.splice(stack.indexOf(overlay), 1);
    globalThis.removeEventListener('keydown', keyPress, { capture: true });
    for (const type of KEPT_FROM_PAGE) overlay.removeEventListener(type, keepFromPage);
    overlay.remove();
    onClose?.();
  };

  globalThis.addEventListener('keydown', keyPress, { capture: true });
  for (const type of KEPT_FROM_PAGE) overlay.addEventListener(type, keepFromPage);
  if (document.pointerLockElement) document.exitPointerLock?.();
  stack.push(overlay);
  document.body.append(overlay);
  focus.focus();
  return { overlay, close };
}
