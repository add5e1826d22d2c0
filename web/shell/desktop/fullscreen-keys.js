import { systemClock } from '../../session/clock.js';
import { isDesktopApp } from './desktop-bridge.js';

/**
 * Fullscreen in the desktop program: F11 switches it, holding Esc for a second leaves it, and
 * an exit button shows outside matches. The hint and the button go inside the fullscreen
 * element, so they show over it. (The desktop window hands Esc and F to the page while in
 * fullscreen instead of leaving at once; those key-downs are not marked as trusted.)
 * @typedef {Window & typeof globalThis} View
 */

const HOLD_MS = 1000;
const REFRESH_MS = 500;
const HINT_MS = 4000;
const LEAVE_HINT = 'Press F11 or hold Esc to leave fullscreen';
const BUTTON_TITLE = 'Fill the screen (F11, or press and hold Esc, leaves)';

/** @type {WeakSet<object>} */
const installed = new WeakSet();

/**
 * @param {() => boolean} isPlaying
 * @param {{ view?: View, clock?: import('../../session/clock.js').Clock }} [options]
 */
export function installFullscreenKeys(isPlaying, { view = globalThis, clock = systemClock } = {}) {
  const { document } = view;
  if (installed.has(view) || !isDesktopApp(view.location) || !document.fullscreenEnabled) return;
  installed.add(view);

  /** @type {unknown} */
  let hold = null;
  /** @type {{ element: HTMLElement, timer: unknown } | null} */
  let hint = null;

  const inFullscreen = () => document.fullscreenElement !== null && document.fullscreenElement !== undefined;
  // The body stands in for the whole document, whose own children are only head and body.
  const host = () => (document.fullscreenElement === document.documentElement ? document.body : document.fullscreenElement);
  const leave = () => {
    if (inFullscreen()) document.exitFullscreen().catch(() => {});
  };
  const toggle = () => {
    if (inFullscreen()) leave();
    else document.documentElement.requestFullscreen().catch(() => {});
  };
  const cancelHold = () => {
    if (hold !== null) clock.clearTimeout(hold);
    hold = null;
  };
  const dropHint = () => {
    if (!hint) return;
    clock.clearTimeout(hint.timer);
    hint.element.remove();
    hint = null;
  };

  const exit = document.createElement('button');
  exit.type = 'button';
  exit.className = 'desktop-exit-fullscreen';
  exit.title = LEAVE_HINT;
  exit.textContent = 'Exit fullscreen';
  exit.addEventListener('click', (event) => {
    event.stopPropagation();
    leave();
  });
  for (const type of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'dblclick', 'contextmenu']) {
    exit.addEventListener(type, (event) => event.stopPropagation());
  }

  const refresh = () => {
    for (const button of document.querySelectorAll('.fullscreen-button')) {
      if (button.getAttribute('title') !== BUTTON_TITLE) button.setAttribute('title', BUTTON_TITLE);
    }
    const place = inFullscreen() && !isPlaying() ? host() : null;
    if (place && exit.parentNode !== place) place.appendChild(exit);
    else if (!place) exit.remove();
  };

  view.addEventListener('keydown', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) toggle();
    } else if (event.key === 'Escape' && inFullscreen() && hold === null) {
      hold = clock.setTimeout(() => {
        hold = null;
        leave();
      }, HOLD_MS);
    }
  }, true);
  view.addEventListener('keyup', (event) => {
    if (event.key === 'F11') {
      event.preventDefault();
      event.stopImmediatePropagation();
    } else if (event.key === 'Escape') {
      cancelHold();
    }
  }, true);
  view.addEventListener('blur', cancelHold);
  document.addEventListener('fullscreenchange', () => {
    dropHint();
    if (inFullscreen()) {
      const element = document.createElement('div');
      element.className = 'app-fullscreen-hint';
      element.setAttribute('role', 'status');
      element.textContent = LEAVE_HINT;
      host()?.appendChild(element);
      hint = { element, timer: clock.setTimeout(dropHint, HINT_MS) };
    } else {
      cancelHold();
    }
    refresh();
  });
  clock.setInterval(refresh, REFRESH_MS);
  refresh();
}
