import { systemClock } from '../../session/clock.js';
import { isDesktopApp } from './desktop-bridge.js';
import { desktopPost } from './desktop-post.js';

/**
 * The offer of a downloaded update: "Restart now" installs it at once, "Later" leaves it for
 * the close of the program. Versions and texts go in as text.
 * @typedef {Window & typeof globalThis} View
 * @typedef {{ view?: View, clock?: import('../../session/clock.js').Clock }} BannerOptions
 */

const PRODUCT = 'Corvantis';
const FIRST_POLL_MS = 4000;
const POLL_MS = 60000;
const NOTE_MS = 8000;

const BANNER_CSS = `
.cv-update{position:fixed;top:10px;left:50%;transform:translateX(-50%);z-index:2147482001;box-sizing:border-box;
  max-width:calc(100vw - 24px);display:flex;flex-wrap:wrap;align-items:center;gap:12px;padding:9px 14px;
  font:600 15px/1.35 system-ui,sans-serif;color:var(--cv-text,#e6f4ff);background:var(--cv-bg,#0d1b2a);
  border:1px solid var(--cv-accent,#4fc3f7);border-radius:8px;box-shadow:0 6px 24px rgba(0,0,0,.6)}
.cv-update-rune{color:var(--cv-accent,#4fc3f7)}
.cv-update-text{flex:1 1 16em}
.cv-update button{font:inherit;cursor:pointer;padding:4px 12px;border-radius:6px;border:1px solid var(--cv-accent,#4fc3f7);
  background:var(--cv-accent,#4fc3f7);color:var(--cv-bg,#0d1b2a)}
.cv-update button:disabled{cursor:default;opacity:.6}
.cv-update button.cv-update-later{font-weight:400;background:transparent;color:var(--cv-text,#e6f4ff);opacity:.8}
.cv-update-note{font-weight:400;color:var(--cv-text-muted,#8fb3d1)}
`;

/** @type {{ element: HTMLElement, timer: unknown, clock: import('../../session/clock.js').Clock } | null} */
let showing = null;

function removeBanner() {
  if (!showing) return;
  showing.clock.clearTimeout(showing.timer);
  showing.element.remove();
  showing = null;
}

/**
 * @param {string} version
 * @param {BannerOptions} [options]
 * @returns {HTMLElement} the banner
 */
export function showUpdateBanner(version, { view = globalThis, clock = systemClock } = {}) {
  const { document } = view;
  removeBanner();
  if (!document.getElementById('cv-update-css')) {
    const style = document.createElement('style');
    style.id = 'cv-update-css';
    style.textContent = BANNER_CSS;
    document.head.appendChild(style);
  }
  const element = document.createElement('div');
  element.className = 'cv-update';
  element.setAttribute('role', 'status');
  const rune = document.createElement('span');
  rune.className = 'cv-update-rune';
  rune.setAttribute('aria-hidden', 'true');
  rune.textContent = '✦';
  const text = document.createElement('span');
  text.className = 'cv-update-text';
  text.textContent = `Update ${version} is ready: Restart now, or it installs when you close ${PRODUCT}`;
  const now = document.createElement('button');
  now.type = 'button';
  now.className = 'cv-update-now';
  now.textContent = 'Restart now';
  const later = document.createElement('button');
  later.type = 'button';
  later.className = 'cv-update-later';
  later.textContent = 'Later';
  element.append(rune, text, now, later);
  const current = { element, timer: /** @type {unknown} */ (null), clock };
  showing = current;

  /** @param {string} note @param {boolean} goes whether the banner goes after a while */
  const turnIntoNote = (note, goes) => {
    now.remove();
    later.remove();
    text.textContent = note;
    text.classList.add('cv-update-note');
    if (goes && showing === current) current.timer = clock.setTimeout(removeBanner, NOTE_MS);
  };
  now.addEventListener('click', async () => {
    now.disabled = true;
    later.disabled = true;
    if (await desktopPost('update/restart', view)) {
      turnIntoNote("Installing… the app reopens by itself in a few seconds. Don't open it yourself while the installer's bar shows.", false);
    } else {
      turnIntoNote(`The update could not start; it installs when you close ${PRODUCT}.`, true);
    }
  });
  later.addEventListener('click', () => {
    desktopPost('update/later', view);
    turnIntoNote(`Update ${version} installs when you close ${PRODUCT}. Don't reopen it while the installer's bar shows.`, true);
  });
  document.body.appendChild(element);
  return element;
}

/**
 * Asks the shell for its update 4 s after start and then every minute, and offers a ready
 * update once per version, never during a match. The state "off" ends the asking.
 * @param {() => boolean} isPlaying
 * @param {BannerOptions} [options]
 */
export function pollDesktopUpdate(isPlaying, { view = globalThis, clock = systemClock } = {}) {
  if (!isDesktopApp(view.location)) return;
  /** @type {string | null} */
  let offered = null;
  /** @type {unknown} */
  let timer = null;

  const ask = async () => {
    timer = clock.setTimeout(ask, POLL_MS);
    let status;
    try {
      const response = await view.fetch('/__desktop/update', { cache: 'no-store' });
      if (!response.ok) return;
      status = await response.json();
    } catch {
      return;
    }
    if (status === null || typeof status !== 'object') return;
    if (status.state === 'off') {
      clock.clearTimeout(timer);
      return;
    }
    const version = typeof status.version === 'string' ? status.version : '';
    if (status.state !== 'ready' || !version || status.deferred !== false || isPlaying() || version === offered) return;
    offered = version;
    showUpdateBanner(version, { view, clock });
  };
  timer = clock.setTimeout(ask, FIRST_POLL_MS);
}
