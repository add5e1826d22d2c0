// The page's start, in the order later steps rely on. The settings module comes first: loading
// it takes the first-run decision before anything reads the interface mode.
import { interfaceMode, menuLook, onInterfaceModeChange } from './settings.js';
import { GameClient, closeReasonText, systemClock } from '../session/index.js';
import {
  DESKTOP_SIGN_IN_NOTE,
  aboutLine,
  desktopInfo,
  desktopSignIn,
  editionLabel,
  installDesktopHooks,
  installFullscreenKeys,
  isDesktopApp,
  desktopSystem,
  noticeServerBuild,
  pollDesktopUpdate,
  quitButton,
} from './desktop/index.js';
import { openGuide, whatsNewButton } from '../pages/index.js';
import { setMenuContext, showStudy, showTavern } from '../menus/index.js';
import { provideArenaScreen, setEntryPlaces } from '../menus/entry/index.js';
import { ArenaScreen } from '../arena-screen/index.js';
import { StartBackdrop } from './backdrop.js';
import { BuildWatch } from './build-watch.js';
import { connectionReporter } from './connection-report.js';
import { buildReport, installErrorReporter } from './error-reporter.js';
import { installF10Switch } from './interface-toggle.js';
import { AnnouncementList, IdleWatch } from './idle/index.js';
import { InterfaceReporter } from './interface-report.js';
import { LatenessMonitor } from './lateness-monitor.js';
import { setPlaceArt } from './login-art.js';
import { showNotice } from './notice.js';
import { loginExtras } from './login-extras.js';
import { isPlaying, page } from './page-state.js';
import { communityPanels } from '../community/community-panels.js';
import { enterArena } from '../menus/entry/index.js';
import { pageKeyStore } from './page-storage.js';
import { ReconnectOverlay } from './reconnect-overlay.js';
import { PageReconnection, accountOf } from './reconnection.js';
import { findAppRoot, screenHooks } from './screens.js';
import { SessionQuery } from './session-query.js';
import { SignInFlow } from './sign-in-flow.js';
import { discordSignInPanel, localSignInForm } from './sign-in-screens.js';
import { prefsSync } from './sync/index.js';
import { applySavedTheme } from './theme.js';

const BUILD_POLL_MS = 300000;
const desktop = isDesktopApp();

// Build id and error reports.
const build = (document.querySelector('meta[name="build-id"]')?.getAttribute('content') ?? '').trim();
const errorReporter = installErrorReporter({ build: build || 'dev', account: () => accountOf(page.client) });

// Newer builds: a browser asks the server every five minutes; the desktop program only hears
// the game server's announcement and shows its own notice.
const buildWatch = new BuildWatch(build, isPlaying);
async function pollBuild() {
  try {
    const response = await fetch('/api/build', { cache: 'no-store' });
    if (response.ok) buildWatch.server(String((await response.json())?.build ?? ''));
  } catch {
    // Asked again at the next poll.
  }
}
if (!desktop) {
  pollBuild();
  setInterval(pollBuild, BUILD_POLL_MS);
}
/** @param {string} serverBuild */
function serverBuildHeard(serverBuild) {
  if (desktop) noticeServerBuild(serverBuild, build, isPlaying);
  else buildWatch.server(serverBuild);
}

const socketUrl = `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/ws`;
const session = new SessionQuery({ desktop });
const reporter = new InterfaceReporter(
  () => ({ mode: interfaceMode(), place: page.place, touch: document.documentElement.classList.contains('touch-ui') }),
  () => page.client,
);
const lateness = new LatenessMonitor(systemClock);

const backdrop = new StartBackdrop();

// The player's activity for the server's inactivity watch, and the server's announcements:
// in the arena screen while it shows, over the page otherwise.
const idleWatch = new IdleWatch();
const announcements = new AnnouncementList();
/** @param {{ text: string, at: number }} notice */
function showAnnouncement(notice) {
  if (page.place === 'arena' && page.arena?.announce) page.arena.announce(notice.text);
  else announcements.show(notice.text, notice.at);
}

/** @type {SignInFlow} */
let flow;
const overlay = new ReconnectOverlay({
  clock: systemClock,
  backToSignIn: () => {
    reconnection.cancel();
    if (page.arena?.playing()) page.arena.end('Disconnected.');
    else flow.goToSignIn('Disconnected.');
  },
});
const reconnection = new PageReconnection({
  clock: systemClock,
  ticketFunction: () => flow.ticketFunction,
  overlay,
  lateness,
  sendReport: connectionReporter(),
  onServerBuild: serverBuildHeard,
  notify: (text) => showNotice(text),
});

async function signOut() {
  try {
    await fetch('/auth/logout', { method: 'POST', credentials: 'same-origin' });
  } catch {
    // Signed out locally all the same.
  }
  session.renew();
  flow.goToSignIn('Signed out.', false);
}

const screenContext = {
  get flow() {
    return flow;
  },
  session,
  desktop,
  desktopTexts: {
    label: () => editionLabel(desktopInfo, desktopSystem()),
    hint: () => aboutLine(desktopInfo, desktopSystem()),
  },
};
flow = new SignInFlow({
  session,
  createClient: () => new GameClient(socketUrl, { storage: pageKeyStore }),
  screens: {
    discord: (answer, message, isError) => discordSignInPanel(screenContext, answer, message, isError),
    local: (answer, message, isError) => localSignInForm(screenContext, answer, message, isError),
    study: () => {
      showStudy();
      backdrop.show();
    },
  },
  reporter,
  reconnection,
  onServerBuild: serverBuildHeard,
  closeText: closeReasonText,
  desktop,
  desktopNote: DESKTOP_SIGN_IN_NOTE,
  smoke: new URL(location.href).searchParams.has('smoke'),
  announce: showAnnouncement,
  idleWatch,
  prefsSync,
  desktopSignIn: () => desktopSignIn(),
});

/** Enters a player-made or private match from its dialog or its invitation. @param {number} arenaId */
async function enterMatch(arenaId) {
  const listing = (await page.client?.arenas())?.find((entry) => entry.id === arenaId);
  if (listing) await enterArena(listing, 0);
}

setMenuContext({
  signOut,
  goToSignIn: (message) => flow.goToSignIn(message),
  panels: communityPanels({
    client: () => page.client,
    enter: (arenaId) => {
      enterMatch(arenaId).catch((error) => showTavern(error instanceof Error ? error.message : String(error)).catch(() => showStudy()));
    },
  }),
  reportError: (message) => errorReporter.report(buildReport({ kind: 'other', message }, { build: build || 'dev', page: location.pathname, account: accountOf(page.client) })),
});
setEntryPlaces({
  showTavern: (message) => {
    showTavern(message).catch((error) => showStudy(error instanceof Error ? error.message : String(error)));
  },
  goToSignIn: (message) => flow.goToSignIn(message),
});
provideArenaScreen((context) => new ArenaScreen(context));

// The desktop program: sign-in through the system browser, links to the system browser.
installDesktopHooks(() => flow.desktopSignInFlow());
if (desktop) {
  installFullscreenKeys(isPlaying);
  pollDesktopUpdate(isPlaying);
}

// Screens and the interface modes.
findAppRoot();
screenHooks.before.push(() => buildWatch.safePoint());
screenHooks.after.push(() => {
  if (menuLook() === 'modern') setPlaceArt(page.place === 'study' ? 'study' : 'arena');
  reporter.changed();
});
installF10Switch();
let lookBefore = menuLook();
onInterfaceModeChange(() => {
  reporter.changed();
  const look = menuLook();
  if (look === 'modern') document.body.classList.remove('classic-ui');
  if (look !== lookBefore && !isPlaying()) page.rerender();
  lookBefore = look;
});

// The guide, what's new and the quit button on the sign-in screen.
loginExtras.openGuide = () => openGuide({ classic: document.body.classList.contains('classic-ui') });
loginExtras.whatsNewButton = () => whatsNewButton();
loginExtras.quitButton = () => quitButton();

applySavedTheme();
flow.goToSignIn('', false);

Object.defineProperty(globalThis, 'cvApp', {
  value: Object.freeze({
    get client() {
      return page.client;
    },
    get place() {
      return page.place;
    },
    buildWatch,
    // The arena screen the entry hands over to, given by the module that builds it.
    provideArenaScreen,
    get reconnecting() {
      return reconnection.state;
    },
    idleWatch,
  }),
});
