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
import { openGuide, registerGamepadRows, whatsNewButton } from '../pages/index.js';
import { PadMemory, padBindings, padHelpRows, padKind, readPad } from '../input/index.js';
import { setMenuContext, showStudy, showTavern } from '../menus/index.js';
import { enterArena, mapPrefetch, provideArenaScreen, setEntryPlaces } from '../menus/entry/index.js';
import { ArenaScreen } from '../arena-screen/index.js';
import { ClassicKit } from '../classic/kit/index.js';
import { gameFiles } from '../gamefiles/index.js';
import { StartBackdrop } from './backdrop.js';
import { BuildWatch } from './build-watch.js';
import { connectionReporter } from './connection-report.js';
import { watchControllerMode } from './controller-mode-watch.js';
import { classicMenus, makeClassicMenus } from './classic-menus.js';
import { buildReport, installErrorReporter } from './error-reporter.js';
import { installF10Switch } from './interface-toggle.js';
import { AnnouncementList, IdleWatch } from './idle/index.js';
import { DmBanners, hudSettings, installCrosshairStyle } from '../hud/index.js';
import { InterfaceReporter } from './interface-report.js';
import { LatenessMonitor } from './lateness-monitor.js';
import { installLeaveGuard } from './leave-guard.js';
import { setPlaceArt } from './login-art.js';
import { installPageAudio, pageAudio, pageFilesChanged } from './page-audio.js';
import { showNotice } from './notice.js';
import { loginExtras } from './login-extras.js';
import { isPlaying, page } from './page-state.js';
import { communityPanels } from '../community/community-panels.js';
import { pageKeyStore } from './page-storage.js';
import { ReconnectOverlay } from './reconnect-overlay.js';
import { PageReconnection, accountOf } from './reconnection.js';
import { resumeArena } from './held-place.js';
import { findAppRoot, screenHooks } from './screens.js';
import { SessionQuery } from './session-query.js';
import { SignInFlow } from './sign-in-flow.js';
import { discordSignInPanel, localSignInForm } from './sign-in-screens.js';
import { prefsSync } from './sync/index.js';
import { SpellRulesSync } from './spell-rules-sync.js';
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
const session = new SessionQuery({ desktop, onFilesAllowed: () => pageFilesChanged() });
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

// Private messages as banners over every screen, while "DM banners" is on.
const dmBanners = new DmBanners(document.body, { enabled: () => hudSettings.on('dm.banner') });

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

async function signOut(message = 'Signed out.') {
  try {
    await fetch('/auth/logout', { method: 'POST', credentials: 'same-origin' });
  } catch {
    // Signed out locally all the same.
  }
  session.renew();
  flow.goToSignIn(message, false);
}

const smoke = new URL(location.href).searchParams.has('smoke');
const classic = makeClassicMenus({
  flow: () => flow,
  session,
  desktop,
  smoke,
  signOut,
  enterArena: (listing, team) => enterArena(listing, team),
  prefetchMap: (listing) => {
    const rotation = listing.flags?.rotation ? page.client?.rotations?.get(listing.id) : null;
    mapPrefetch.point(rotation?.currentGrid > 0 ? rotation.currentGrid : listing.grid);
  },
});

/**
 * The Classic sign-in dialog shows in a Classic interface once the game files may be read:
 * the server needs no sign-in, or a user is signed in.
 * @param {import('./session-query.js').SessionAnswer} answer
 */
const classicLogin = (answer) => classicMenus() && (!answer.enabled || Boolean(answer.user));

/**
 * A sign-in screen in the interface's look; when the Classic dialog cannot open, the Modern
 * screen stands under the failure panel.
 * @param {(context: typeof screenContext, answer: any, message: string, isError: boolean) => void} modern
 */
function classicOr(modern) {
  return (/** @type {any} */ answer, /** @type {string} */ message, /** @type {boolean} */ isError) => {
    if (!classicLogin(answer)) {
      modern(screenContext, answer, message, isError);
      return;
    }
    classic.login(answer, message, isError).then((shown) => {
      if (!shown && classic.failing()) modern(screenContext, answer, message, isError);
    }, () => modern(screenContext, answer, message, isError));
  };
}

/** The study in the interface's screens, drawn again in the other after a switch. @param {string} [message] */
function studyScreen(message = '') {
  if (!classicMenus()) {
    showStudy(message);
    return;
  }
  page.rerender = () => studyScreen(message);
  classic.showStudy(message);
}

/** @param {string} [message] */
function tavernScreen(message = '') {
  if (!classicMenus()) {
    showTavern(message).catch((error) => showStudy(error instanceof Error ? error.message : String(error)));
    return;
  }
  page.rerender = () => tavernScreen(message);
  classic.showTavern(message);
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
    discord: classicOr(discordSignInPanel),
    local: classicOr(localSignInForm),
    study: (message) => {
      studyScreen(message);
      if (!classicMenus()) backdrop.show();
    },
  },
  look: (answer) => (classicLogin(answer) ? 'classic' : 'modern'),
  reporter,
  reconnection,
  onServerBuild: serverBuildHeard,
  closeText: closeReasonText,
  desktop,
  desktopNote: DESKTOP_SIGN_IN_NOTE,
  smoke,
  announce: showAnnouncement,
  directMessage: (line) => dmBanners.show(line.name, line.text),
  idleWatch,
  prefsSync,
  spellRules: new SpellRulesSync(),
  desktopSignIn: () => desktopSignIn(),
  resumeArena: (client) => resumeArena(client, enterArena),
});

/** Enters a player-made or private match from its dialog or its invitation. @param {number} arenaId */
async function enterMatch(arenaId) {
  const listing = (await page.client?.arenas())?.find((entry) => entry.id === arenaId);
  if (listing) await enterArena(listing, 0);
}

setMenuContext({
  signOut: () => signOut(),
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
  showTavern: (message) => tavernScreen(message),
  goToSignIn: (message) => flow.goToSignIn(message),
  classic: () => interfaceMode() !== 'modern' && interfaceMode() !== 'hybrid',
  classicKit: () => ClassicKit.load(gameFiles),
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
installLeaveGuard(window, isPlaying);
screenHooks.before.push(() => buildWatch.safePoint());
screenHooks.after.push(() => {
  if (menuLook() === 'modern') setPlaceArt(page.place === 'study' ? 'study' : 'arena');
  reporter.changed();
});
installF10Switch();
watchControllerMode();
let lookBefore = menuLook();
onInterfaceModeChange(() => {
  reporter.changed();
  const look = menuLook();
  if (look === 'modern') document.body.classList.remove('classic-ui');
  // The menus of the other look open on their study or tavern; the sign-in screen redraws itself.
  if (look !== lookBefore && !isPlaying()) {
    if (page.client && page.place === 'tavern') tavernScreen();
    else if (page.client) studyScreen();
    else page.rerender();
  }
  lookBefore = look;
});

// The guide, what's new and the quit button on the sign-in screen.
loginExtras.openGuide = () => openGuide({ classic: document.body.classList.contains('classic-ui') });
loginExtras.whatsNewButton = () => whatsNewButton();
loginExtras.quitButton = () => quitButton();
// The guide names the buttons of the connected controller's kind.
registerGamepadRows(() => {
  const reading = readPad(() => navigator.getGamepads?.() ?? null, new PadMemory());
  return padHelpRows(padBindings(), padKind(reading?.id));
});

installCrosshairStyle();
applySavedTheme();
flow.goToSignIn('', false);
installPageAudio(document, () => session.filesAllowed);

Object.defineProperty(globalThis, 'cvApp', {
  value: Object.freeze({
    get client() {
      return page.client;
    },
    get place() {
      return page.place;
    },
    get audio() {
      return pageAudio();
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
