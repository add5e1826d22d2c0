import { makeElement } from '../dom.js';
import { pageKeyStore } from '../page-storage.js';
import { shellSetting } from '../sync/key-catalogue.js';
import { prefsSync } from '../sync/prefs-sync.js';
import { isDesktopApp } from './desktop-bridge.js';
import { desktopPost } from './desktop-post.js';

const CLOSE_THE_WINDOW = 'The game could not close itself: close its window instead.';

let open = false;

/**
 * The quit button: in the desktop program, and in a browser when "cv.quitButton" is "1".
 * @param {string} [spec] the element to make, a link-style button by default
 * @returns {HTMLElement | null}
 */
export function quitButton(spec = 'button.link') {
  if (!isDesktopApp() && shellSetting(pageKeyStore, 'cv.quitButton') !== '1') return null;
  return makeElement(`${spec}.quit-game`, {
    type: 'button',
    title: 'Close the game',
    onclick: (/** @type {Event} */ event) => {
      event.stopPropagation();
      showQuitDialog();
    },
  }, 'Quit game');
}

/**
 * Asks whether to close the program; "Quit" asks the shell to close it, after the settings
 * waiting to go to the server have gone (the window closes 250 ms after the request).
 */
export function showQuitDialog() {
  if (open) return;
  open = true;
  const before = /** @type {HTMLElement | null} */ (document.activeElement);
  const status = makeElement('p.small.muted', { role: 'status', 'aria-live': 'polite' });
  const quit = makeElement('button.primary', { type: 'button', autofocus: true }, 'Quit');
  const cancel = makeElement('button', { type: 'button' }, 'Cancel');
  const panel = makeElement('div.panel.quit-panel', { role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Quit game' },
    makeElement('h2', 'Quit Corvantis?'),
    makeElement('p.muted', 'The game closes. Your characters are kept on the server.'),
    makeElement('div.quit-actions', quit, cancel),
    status);
  const overlay = makeElement('div.whats-new-overlay.quit-overlay', panel);

  const close = () => {
    globalThis.removeEventListener('keydown', escape, true);
    overlay.remove();
    open = false;
    before?.focus?.();
  };
  const escape = (/** @type {KeyboardEvent} */ event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    close();
  };
  quit.addEventListener('click', async () => {
    quit.setAttribute('disabled', '');
    status.textContent = 'Closing…';
    prefsSync.flush();
    if (await desktopPost('quit')) return;
    quit.removeAttribute('disabled');
    status.textContent = CLOSE_THE_WINDOW;
  });
  cancel.addEventListener('click', close);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) close();
  });
  globalThis.addEventListener('keydown', escape, true);
  document.body.appendChild(overlay);
  quit.focus({ preventScroll: true });
}
