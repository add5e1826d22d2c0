import { RESUMED } from './held-place.js';
import { lookFor } from './interface-modes.js';
import { page } from './page-state.js';
import { prefStore } from './pref-store.js';
import { SERVER_UNREACHABLE } from './session-query.js';
import { interfaceMode } from './settings.js';

/**
 * From signed out to a signed-in `GameClient` on the study screen, and back. `goToSignIn` is
 * the one way back to the signed-out state; the latest of overlapping calls wins.
 *
 * @typedef {import('./session-query.js').SessionAnswer} SessionAnswer
 * @typedef {import('./session-query.js').Credentials} Credentials
 * @typedef {() => Promise<Credentials>} TicketFunction
 * @typedef {import('../session/game-client.js').GameClient} GameClient
 *
 * @typedef {{ bind(client: GameClient): void, unbind(): void }} SessionCompanion
 *
 * @typedef {object} SignInScreens
 * @property {(answer: SessionAnswer, message: string, isError: boolean) => void} discord
 * @property {(answer: SessionAnswer, message: string, isError: boolean) => void} local
 * @property {(message?: string) => void} study
 *
 * @typedef {object} FlowOptions
 * @property {import('./session-query.js').SessionQuery} session
 * @property {() => GameClient} createClient
 * @property {SignInScreens} screens
 * @property {import('./interface-report.js').InterfaceReporter} reporter
 * @property {{ lost(client: GameClient, reason: string, code: number): boolean, cancel(): void }} reconnection
 * @property {(build: string) => void} onServerBuild
 * @property {(reason: string) => string} closeText
 * @property {boolean} desktop
 * @property {string} desktopNote the desktop's waiting text, dropped once a user is signed in
 * @property {boolean} smoke
 * @property {typeof fetch} [request]
 * @property {(notice: { text: string, at: number }) => void} [announce] shows a server announcement
 * @property {(line: { name: string, text: string }) => void} [directMessage] shows the banner of a private message
 * @property {SessionCompanion} [idleWatch] reports the player's activity to the signed-in client
 * @property {SessionCompanion} [prefsSync] keeps the synced settings with the signed-in client
 * @property {SessionCompanion} [spellRules] keeps the page's spell rules with the signed-in client's
 * @property {() => Promise<unknown>} [desktopSignIn] the shell's sign-in through the system browser
 * @property {(answer: SessionAnswer) => string} [look] which interface's sign-in screen shows: a change of it builds
 *   the screen again
 * @property {(client: GameClient) => Promise<string>} [resumeArena] back into the arena place the server held:
 *   `RESUMED`, or the study's message
 */

const INACTIVE = /^inactive \d+ min$/;

/** @param {unknown} error */
const isLoginRefusal = (error) => error instanceof Error && error.name === 'LoginFailed';

/** @param {number} status */
function smokeFailure(status) {
  if (status === 401) return 'Wrong account or password.';
  if (status === 429) return 'Too many attempts; try again later.';
  return 'The sign-in did not complete; try again.';
}

export class SignInFlow {
  /** @param {FlowOptions} options */
  constructor(options) {
    this.options = options;
    this.request = options.request ?? ((...args) => globalThis.fetch(...args));
    /** @type {TicketFunction | null} how a reconnection gets fresh credentials */
    this.ticketFunction = null;
    this.calls = 0;
    /** @type {'discord' | 'local' | null} the sign-in screen showing */
    this.shown = null;
    this.shownLook = '';
    /** @type {Promise<void> | null} the desktop sign-in while the browser has it */
    this.desktopRunning = null;
  }

  /**
   * Ends the signed-in state and shows the sign-in screen with the message.
   * @param {string} [message]
   * @param {boolean} [isError]
   */
  async goToSignIn(message = '', isError = true) {
    const { session, screens, reconnection, desktop, desktopNote, smoke, idleWatch, prefsSync, spellRules } = this.options;
    reconnection.cancel();
    idleWatch?.unbind();
    prefsSync?.unbind();
    spellRules?.unbind();
    this.ticketFunction = null;
    const client = page.currentClient;
    page.currentClient = null;
    page.character = null;
    if (client) {
      client.events = {};
      client.onLost = null;
      client.onServerBuild = null;
      client.onAnnouncement = null;
      client.onDirectMessage = null;
      client.close();
    }
    this.shown = null;
    const rerender = () => this.redraw(rerender, message, isError);
    page.rerender = rerender;

    const call = ++this.calls;
    const answer = await session.current;
    if (call !== this.calls) return;
    let shown = desktop && answer.user && message === desktopNote ? '' : message;
    let shownAsError = isError;
    if (answer.unreachable && !shown) {
      shown = SERVER_UNREACHABLE;
      shownAsError = true;
    }
    this.shown = this.screenFor(answer);
    this.shownLook = this.options.look?.(answer) ?? '';
    screens[this.shown](answer, shown, shownAsError);
  }

  /** @param {import('./session-query.js').SessionAnswer} answer */
  screenFor(answer) {
    return answer.enabled && !this.options.smoke ? 'discord' : 'local';
  }

  /**
   * A change of interface on the sign-in screen: the screen is built again only when another
   * one is due, so the focus, what was typed and a sign-in under way stay as they are.
   * @param {() => void} rerender this redraw, while it is still the page's
   * @param {string} message
   * @param {boolean} isError
   */
  async redraw(rerender, message, isError) {
    const answer = await this.options.session.current;
    const same = this.shown === this.screenFor(answer) && this.shownLook === (this.options.look?.(answer) ?? '');
    if (page.rerender !== rerender || same) return;
    await this.goToSignIn(message, isError);
  }

  /**
   * The desktop program's sign-in: the shell signs in through the system browser. While the
   * browser has it, another start does nothing.
   */
  desktopSignInFlow() {
    this.desktopRunning ??= this.runDesktopSignIn().finally(() => {
      this.desktopRunning = null;
    });
    return this.desktopRunning;
  }

  async runDesktopSignIn() {
    const { session, desktopNote, desktopSignIn } = this.options;
    this.goToSignIn(desktopNote, false);
    try {
      await desktopSignIn?.();
      session.renew();
      await this.goToSignIn('');
    } catch (error) {
      session.renew();
      await this.goToSignIn(error instanceof Error ? error.message : String(error), true);
    }
  }

  /**
   * Signs the socket in and binds the page to the new client; resolves on the study screen.
   * @param {string} username
   * @param {string} password
   * @param {TicketFunction | null} [ticketFunction]
   */
  async signInAndBind(username, password, ticketFunction = null) {
    const { createClient, reporter, smoke } = this.options;
    if (smoke && !ticketFunction) await this.smokeSignIn(username, password);

    const client = createClient();
    reporter.signing(client);
    try {
      await client.login(username, password);
    } catch (error) {
      client.close();
      if (isLoginRefusal(error)) throw error;
      throw new Error(`Could not reach the game server (${error instanceof Error ? error.message : String(error)}).`);
    } finally {
      reporter.signing(null);
    }
    this.bind(client, ticketFunction ?? (async () => ({ username, password })));
    const { resumeArena, screens } = this.options;
    if (!client.heldPlace || !resumeArena || lookFor(interfaceMode(), 'arena') !== 'modern') {
      screens.study();
      return;
    }
    let message;
    try {
      message = await resumeArena(client);
    } catch (error) {
      if (/** @type {Error} */ (error)?.name === 'ConnectionClosed') return;
      throw error;
    }
    if (message !== RESUMED && page.currentClient === client) screens.study(message);
  }

  /** @param {string} username @param {string} password */
  async smokeSignIn(username, password) {
    const { session } = this.options;
    const answer = await session.current;
    if (!answer.enabled || answer.user) return;
    let status = 0;
    try {
      const response = await this.request('/auth/smoke', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ username, password }),
        credentials: 'same-origin',
      });
      status = response.ok ? 200 : response.status;
    } catch {
      status = 0;
    }
    if (status !== 200) throw new Error(smokeFailure(status));
    await session.renew();
  }

  /**
   * @param {GameClient} client
   * @param {TicketFunction} ticketFunction
   */
  bind(client, ticketFunction) {
    const { reconnection, onServerBuild, closeText, announce, directMessage, idleWatch, prefsSync, spellRules } = this.options;
    page.currentClient = client;
    this.ticketFunction = ticketFunction;
    prefsSync?.bind(client);
    spellRules?.bind(client);
    idleWatch?.bind(client);
    client.botFill = prefStore.get('botFill') !== '0';
    client.events.closed = (reason) => {
      if (page.currentClient !== client) return;
      this.goToSignIn(closeText(reason), !INACTIVE.test(reason));
    };
    client.onLost = (reason, code) => reconnection.lost(client, reason, code);
    client.onServerBuild = onServerBuild;
    if (announce) client.onAnnouncement = announce;
    if (directMessage) client.onDirectMessage = directMessage;
    if (client.serverBuild) onServerBuild(client.serverBuild);
  }
}
