import { pageRichArt } from '../art/rich-art.js';
import { ClassicArt } from '../classic/art/classic-art.js';
import { ClassicScreens, serverBanners } from '../classic/screens/index.js';
import { pageSettingsRows } from '../classic/settings/index.js';
import { gameFiles } from '../gamefiles/index.js';
import { menuBodyArt } from '../menus/body-frames.js';
import { menuContext } from '../menus/menu-context.js';
import { storedTeam } from '../menus/rules/index.js';
import { hasUnseen, openGuide, openWhatsNew } from '../pages/index.js';
import { desktopOpenExternal } from './desktop/index.js';
import { playMusic } from './page-audio.js';
import { page } from './page-state.js';
import { cleanUpWithScreen, mountScreen } from './screens.js';
import { interfaceMode, menuLook, prefStore, setInterfaceMode } from './settings.js';

/**
 * The Classic screens of the page: in Classic, Classic Wide and Hybrid the sign-in screen,
 * the study and the tavern are theirs; the page's own parts (sign-in flow, session, entry,
 * guide, links) are handed to them here.
 *
 * @typedef {import('./session-query.js').SessionAnswer} SessionAnswer
 * @typedef {object} ClassicMenuParts
 * @property {() => import('./sign-in-flow.js').SignInFlow} flow
 * @property {import('./session-query.js').SessionQuery} session
 * @property {boolean} desktop
 * @property {boolean} smoke
 * @property {(message?: string) => Promise<void>} signOut
 * @property {(listing: any, team: number) => Promise<void>} enterArena
 * @property {(listing: any) => void} prefetchMap
 */

const SMALL_TOUCH = '(pointer: coarse) and (max-width: 900px)';

/** The menus use the Classic screens now. */
export const classicMenus = () => menuLook() === 'classic';

/** @param {ClassicMenuParts} parts */
export function makeClassicMenus(parts) {
  /** @type {SessionAnswer | null} */
  let answer = null;
  // The server's banners as last heard: they stay for the sign-in screen after a sign-out.
  /** @type {unknown} */
  let bannerJson = null;
  /** @type {import('../classic/screens/server-links.js').ServerBanner[]} */
  let banners = [];
  const art = new ClassicArt();
  const screens = new ClassicScreens({
    store: gameFiles,
    art,
    get bodyArt() {
      return menuBodyArt();
    },
    get skinArt() {
      return pageRichArt().skins;
    },
    client: () => page.currentClient,
    chosen: () => ({ character: page.character, slot: page.slot }),
    prefs: prefStore,
    signIn: {
      get browser() {
        return Boolean(answer?.enabled) && !parts.smoke;
      },
      get user() {
        return answer?.user?.name ?? null;
      },
      get kind() {
        if (answer?.enabled && !parts.smoke) return 'discord';
        return parts.smoke ? 'smoke' : 'local';
      },
      start: async ({ account, password }) => {
        const flow = parts.flow();
        if (answer?.enabled && !parts.smoke) {
          if (!answer.user) {
            if (parts.desktop) await flow.desktopSignInFlow();
            else location.assign('/auth/discord');
            return;
          }
          const ticket = await parts.session.fetchGameTicket();
          await flow.signInAndBind(ticket.username, ticket.password, () => parts.session.fetchGameTicket());
          return;
        }
        await flow.signInAndBind(account, password);
      },
      signOut: () => {
        parts.signOut();
      },
    },
    signOut: (message) => {
      parts.signOut(message);
    },
    goToSignIn: (message) => {
      parts.flow().goToSignIn(message);
    },
    mode: interfaceMode,
    setMode: setInterfaceMode,
    smallTouch: () => globalThis.matchMedia?.(SMALL_TOUCH).matches === true,
    mount: (node, place) => {
      page.place = place;
      cleanUpWithScreen(() => screens.left());
      mountScreen(node);
    },
    reload: () => location.reload(),
    play: async (character, slot) => {
      const client = page.currentClient;
      if (!client) return;
      page.character = character;
      page.slot = slot;
      await client.enterTavern(character.name, storedTeam(prefStore.get('team')));
      await showTavern('');
    },
    leaveTavern: () => {
      const client = page.currentClient;
      if (client?.conn?.open) client.conn.send({ type: 'enterWorld', worldId: 0, team: 0, name: '' });
    },
    enterArena: (listing, team) => parts.enterArena(listing, team),
    prefetchMap: (listing) => parts.prefetchMap(listing),
    openWeb: (url) => {
      if (parts.desktop) desktopOpenExternal(url);
      else globalThis.open(url, '_blank', 'noopener');
    },
    banners: () => {
      const json = page.currentClient?.banners ?? null;
      if (json !== null && json !== bannerJson) {
        bannerJson = json;
        banners = serverBanners(json);
      }
      return banners;
    },
    guide: (section) => openGuide({ classic: true, section }),
    whatsNew: { unseen: hasUnseen, open: () => openWhatsNew({ classic: true }) },
    settingsRows: ({ character }) => pageSettingsRows({ smallTouch: globalThis.matchMedia?.(SMALL_TOUCH).matches === true, character, client: page.currentClient }),
    panels: () => menuContext.panels,
    music: (name) => playMusic(name),
  });

  /** @param {string} message @param {boolean} isError */
  function showLogin(message, isError) {
    return screens.showLogin(message, isError);
  }

  /** @param {string} [message] @param {number} [select] */
  function showStudy(message = '', select = -1) {
    page.place = 'study';
    return screens.showStudy(message, select);
  }

  /** @param {string} [message] */
  function showTavern(message = '') {
    page.place = 'tavern';
    return screens.showTavern(message);
  }

  return {
    screens,
    /** The sign-in screen for the session's answer. @param {SessionAnswer} given @param {string} message @param {boolean} isError */
    login: (given, message, isError) => {
      answer = given;
      return showLogin(message, isError);
    },
    showStudy,
    showTavern,
    /** The failure panel is showing. */
    failing: () => screens.panel !== null,
  };
}
