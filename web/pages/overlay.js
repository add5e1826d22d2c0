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
 * @typedef {{ panel: HTMLElement, closeButton: HTMLElement, classic: boolean, onClose?: () => void }} OverlayOptions
 * @typedef {{ overlay: HTMLElement, close: () => void }} ShownOverlay
 */

/**
 * Shows the panel over the page and focuses its Close button. The button, Escape or a click
 * beside the panel closes the top one; `close` does too, once.
 * @param {OverlayOptions} options
 * @returns {ShownOverlay}
 */
export function openOverlay({ panel, closeButton, classic, onClose }) {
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
  closeButton.addEventListener('click', close);
  if (document.pointerLockElement) document.exitPointerLock?.();
  stack.push(overlay);
  document.body.append(overlay);
  closeButton.focus();
  return { overlay, close };
}

/** One kind of overlay (the viewer, the guide), shown at most once at a time. */
export function overlaySlot() {
  /** @type {ShownOverlay | null} */
  let shown = null;
  return Object.freeze({
    isOpen: () => shown !== null,
    /** @param {OverlayOptions} options */
    show({ onClose, ...options }) {
      shown = openOverlay({
        ...options,
        onClose: () => {
          shown = null;
          onClose?.();
        },
      });
      return shown;
    },
  });
}
