import { GameSocket } from '../../session/game-socket.js';
import { serverBuildIsNewer } from './server-build.js';
import { shellRequest } from './shell-request.js';

/**
 * The page's side of the desktop program: plain HTTP requests under "/__desktop/" on its own
 * origin, links and new windows sent to the system browser, and the notice of a newer game.
 * Every function takes the window it works on (the page's own by default).
 * @typedef {Window & typeof globalThis} View
 *
 * @typedef {object} DesktopInfo
 * @property {string} version empty until known
 * @property {boolean} experimental true unless the shell says exactly false
 */

const DESKTOP_HOST = 'cvapp.localhost';
const DESKTOP_SCHEME = 'cvapp:';
const STALE_CHECK_MS = 500;

/** @type {DesktopInfo} */
export const desktopInfo = { version: '', experimental: true };

let staleNoticeShown = false;

/** @param {{ hostname: string, protocol: string } | undefined} [location] */
export function isDesktopApp(location = globalThis.location) {
  return Boolean(location) && (location.hostname === DESKTOP_HOST || location.protocol === DESKTOP_SCHEME);
}

/**
 * The system the desktop program runs on, from the user agent as the web view gives it: the
 * wording says "Mac" or "Linux" there, and "Windows" everywhere else.
 * @typedef {'windows' | 'mac' | 'linux'} DesktopSystem
 * @param {View} [view]
 * @returns {DesktopSystem}
 */
export function desktopSystem(view = globalThis) {
  const agent = view.navigator?.userAgent ?? '';
  if (!isDesktopApp(view.location)) return 'windows';
  if (/Macintosh|Mac OS X/.test(agent)) return 'mac';
  if (/Linux|X11/.test(agent)) return 'linux';
  return 'windows';
}

/** @type {Record<DesktopSystem, string>} */
const SYSTEM_NAME = { windows: 'Windows', mac: 'Mac', linux: 'Linux' };
/** @type {Record<DesktopSystem, string>} */
const COMPUTER = { windows: 'PC', mac: 'Mac', linux: 'PC' };

/** @param {DesktopInfo} info @param {DesktopSystem} system */
export function editionLabel(info, system) {
  const experimental = info.experimental ? ' - experimental build' : '';
  const version = info.version ? ` ${info.version}` : '';
  return `${SYSTEM_NAME[system]} app${experimental}${version}`;
}

/** @param {{ experimental: boolean }} info @param {DesktopSystem} system */
export function aboutLine(info, system) {
  const computer = COMPUTER[system];
  if (info.experimental) {
    return `This is an experimental ${SYSTEM_NAME[system]} build. Sign-in opens in your web browser; the game's art is kept on this ${computer}.`;
  }
  return `Sign-in opens in your web browser. The game's art is kept on this ${computer}, so screens and arenas load from disk.`;
}

export const DESKTOP_SIGN_IN_NOTE = 'Finish signing in with Discord in your browser, then come back here.';

/** @param {{ experimental: boolean }} info @param {DesktopSystem} system */
export function newerServerText(info, system) {
  if (info.experimental) {
    return 'The game has been updated since this experimental app was built. If something looks wrong, get the newest build or play in your browser.';
  }
  if (system === 'mac') {
    return 'The game has been updated since this version of the app was built. If something looks wrong, get the newest Mac app or play in your browser.';
  }
  return 'The game has been updated since this version of the app was built. The app updates itself when a new version is out; if something looks wrong meanwhile, play in your browser.';
}

/**
 * @param {string} command the name after "/__desktop/"
 * @param {RequestInit & { body?: unknown }} [options]
 * @param {View} [view]
 * @returns {Promise<Record<string, any>>} the answer's JSON; an empty record when it is none
 */
export async function desktopCall(command, options = {}, view = globalThis) {
  const response = await shellRequest(`/__desktop/${command}`, { cache: 'no-store', ...options }, view.fetch.bind(view));
  let answer = {};
  try {
    const parsed = JSON.parse(await response.text());
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) answer = parsed;
  } catch {
    answer = {};
  }
  if (!response.ok) {
    const error = /** @type {{ error?: unknown }} */ (answer).error;
    throw new Error(typeof error === 'string' && error ? error : `The app could not do that (${response.status}).`);
  }
  return answer;
}

/** @param {View} [view] @returns {Promise<DesktopInfo>} */
export async function fetchDesktopInfo(view = globalThis) {
  const answer = await desktopCall('info', { method: 'GET' }, view);
  desktopInfo.version = typeof answer.version === 'string' ? answer.version : '';
  desktopInfo.experimental = answer.experimental !== false;
  return desktopInfo;
}

/**
 * Signs in through the system browser; resolves when the browser sign-in has finished.
 * @param {View} [view]
 * @returns {Promise<string>} the signed-in user's name
 */
export async function desktopSignIn(view = globalThis) {
  const answer = await desktopCall('sign-in', { method: 'POST' }, view);
  return typeof answer.name === 'string' ? answer.name : '';
}

/**
 * A fresh address of the game's WebSocket, with its one-time ticket.
 * @param {View} [view]
 * @returns {Promise<string>}
 */
export async function desktopSocketUrl(view = globalThis) {
  const answer = await desktopCall('ws-url', { method: 'POST' }, view);
  const url = answer.url;
  if (typeof url !== 'string' || !/^wss?:\/\//.test(url)) throw new Error('The app gave no game address.');
  return url;
}

/**
 * What the shell is asked to open for a link: a path of the page's own origin stays a path
 * (the shell opens it on the live server); other links only when they are http(s).
 * @param {string} url
 * @param {string} pageHref
 * @returns {string | null}
 */
export function externalTarget(url, pageHref) {
  let target;
  try {
    target = new URL(url, pageHref);
  } catch {
    return null;
  }
  const page = new URL(pageHref);
  if (target.origin === page.origin && target.protocol === page.protocol) {
    return `${target.pathname}${target.search}${target.hash}`;
  }
  return target.protocol === 'https:' || target.protocol === 'http:' ? target.href : null;
}

/**
 * Opens a link in the user's browser; never fails.
 * @param {string} url
 * @param {View} [view]
 */
export async function desktopOpenExternal(url, view = globalThis) {
  const target = externalTarget(url, view.location.href);
  if (target === null) return;
  try {
    await desktopCall(
      'open',
      { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ url: target }) },
      view,
    );
  } catch {
    // Opening a link is best effort: the page stays as it is.
  }
}

/**
 * What a click on a link does in the desktop program.
 * @param {{ href: string, download: boolean, target: string }} link the href as written
 * @param {string} pageHref
 * @returns {'page' | 'sign-in' | 'outside'}
 */
export function linkDestination(link, pageHref) {
  const href = link.href.trim();
  if (link.download || /^(blob|data):/i.test(href)) return 'page';
  let url = null;
  try {
    url = new URL(href, pageHref);
  } catch {
    url = null;
  }
  const page = new URL(pageHref);
  if (url && url.origin === page.origin && url.pathname === '/auth/discord') return 'sign-in';
  if (link.target === '_blank') return 'outside';
  if (href === '' || href.startsWith('#') || /^javascript:/i.test(href) || !url) return 'page';
  if (url.origin === page.origin && url.pathname === page.pathname) return 'page';
  return 'outside';
}

/**
 * In the desktop program: the socket asks the shell for its address, links and new windows
 * go to the system browser, "/auth/discord" runs the desktop sign-in, printing is off.
 * @param {() => void} signIn the page's desktop sign-in
 * @param {View} [view]
 */
export function installDesktopHooks(signIn, view = globalThis) {
  if (!isDesktopApp(view.location)) return;
  const { document } = view;
  document.documentElement.classList.add('desktop-app');
  GameSocket.resolveUrl = () => desktopSocketUrl(view);

  fetchDesktopInfo(view).then(
    () => {
      refreshDesktopTexts(view);
      document.dispatchEvent(new view.Event('cv-desktop-info'));
    },
    () => {},
  );

  document.addEventListener(
    'click',
    (event) => {
      if (event.defaultPrevented) return;
      const start = /** @type {Element | null} */ (event.target);
      const anchor = start && typeof start.closest === 'function' ? start.closest('a[href]') : null;
      if (!anchor) return;
      const where = linkDestination(
        {
          href: anchor.getAttribute('href') ?? '',
          download: anchor.hasAttribute('download'),
          target: anchor.getAttribute('target') ?? '',
        },
        view.location.href,
      );
      if (where === 'page') return;
      event.preventDefault();
      if (where === 'sign-in') signIn();
      else desktopOpenExternal(/** @type {HTMLAnchorElement} */ (anchor).href, view);
    },
    true,
  );

  const ownOpen = view.open.bind(view);
  view.open = (/** @type {string | URL | undefined} */ url, ...rest) => {
    if (url === undefined || url === null || String(url) === '') return ownOpen(url, ...rest);
    if (String(url) !== 'about:blank') desktopOpenExternal(String(url), view);
    return null;
  };

  document.addEventListener(
    'keydown',
    (event) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'p') {
        event.preventDefault();
        event.stopPropagation();
      }
    },
    true,
  );
}

/** @param {View} [view] */
export function refreshDesktopTexts(view = globalThis) {
  const system = desktopSystem(view);
  for (const element of view.document.querySelectorAll('.desktop-edition')) {
    element.textContent = editionLabel(desktopInfo, system);
  }
  for (const element of view.document.querySelectorAll('.desktop-hint')) {
    element.textContent = aboutLine(desktopInfo, system);
  }
}

/**
 * Tells the user once per page when the live server runs a newer game than the program.
 * @param {string} serverBuild
 * @param {string} pageBuild
 * @param {() => boolean} isPlaying
 * @param {View} [view]
 */
export function noticeServerBuild(serverBuild, pageBuild, isPlaying, view = globalThis) {
  if (isDesktopApp(view.location) && serverBuildIsNewer(serverBuild, pageBuild)) showDesktopStaleNotice(isPlaying, view);
}

/**
 * @param {() => boolean} isPlaying the notice hides while this is true
 * @param {View} [view]
 */
export function showDesktopStaleNotice(isPlaying, view = globalThis) {
  if (!isDesktopApp(view.location) || staleNoticeShown) return;
  staleNoticeShown = true;
  const { document } = view;
  const notice = document.createElement('div');
  notice.className = 'desktop-stale';
  notice.setAttribute('role', 'status');
  Object.assign(notice.style, {
    position: 'fixed',
    top: '10px',
    left: '50%',
    transform: 'translateX(-50%)',
    maxWidth: 'calc(100% - 24px)',
    padding: '8px 12px',
    borderRadius: '6px',
    border: '1px solid var(--cv-accent, #4fc3f7)',
    background: 'var(--cv-bg, #0d1b2a)',
    color: 'var(--cv-text, #e6f4ff)',
    font: '14px/1.35 system-ui, sans-serif',
    zIndex: '2147482001',
  });
  const text = document.createElement('span');
  text.textContent = newerServerText(desktopInfo, desktopSystem(view));
  const ok = document.createElement('button');
  ok.type = 'button';
  ok.textContent = 'OK';
  notice.append(text, ' ', ok);
  const check = () => {
    notice.hidden = isPlaying();
  };
  check();
  const timer = view.setInterval(check, STALE_CHECK_MS);
  ok.addEventListener('click', () => {
    view.clearInterval(timer);
    notice.remove();
  });
  document.body.append(notice);
}
