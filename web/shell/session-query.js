/**
 * What the live server knows of the player: the web session (a cookie in a browser, the
 * shell's token in the desktop program) and the one-time game tickets that sign the socket in.
 *
 * @typedef {{ enabled: boolean, unreachable?: boolean, user?: { name: string } & Record<string, unknown> }} SessionAnswer
 * @typedef {{ username: string, password: string }} Credentials
 */

/** The status line of the desktop program's sign-in screen while the live server is away. */
export const SERVER_UNREACHABLE = 'The game server cannot be reached. Check your connection, then try again.';

/** A sign-in error that ends a reconnection at once and sends the player back to sign in. */
export class FatalSignInError extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'FatalSignInError';
    this.fatal = true;
  }
}

/** @param {Response} response */
async function jsonOf(response) {
  try {
    const value = JSON.parse(await response.text());
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : {};
  } catch {
    return {};
  }
}

/** @param {unknown} text @param {string} fallback */
const textOr = (text, fallback) => (typeof text === 'string' && text ? text : fallback);

export class SessionQuery {
  /**
   * In the desktop program a session that cannot be asked for reads as a Discord sign-in
   * with the live server away: the shell signs in through the browser only, so a local form
   * could never work there.
   * @param {{ request?: typeof fetch, onFilesAllowed?: (allowed: boolean) => void, desktop?: boolean }} [options]
   */
  constructor({ request = (...args) => globalThis.fetch(...args), onFilesAllowed = () => {}, desktop = false } = {}) {
    this.request = request;
    this.onFilesAllowed = onFilesAllowed;
    this.desktop = desktop;
    /** Game files are read only while the server needs no sign-in or a user is signed in. */
    this.filesAllowed = false;
    /** @type {Promise<SessionAnswer>} */
    this.current = this.fetchSession();
  }

  renew() {
    this.current = this.fetchSession();
    return this.current;
  }

  /**
   * @returns {Promise<SessionAnswer>} never fails: any failure reads as no sign-in needed, or
   * in the desktop program as the server away
   */
  async fetchSession() {
    /** @type {SessionAnswer} */
    const failed = this.desktop ? { enabled: true, unreachable: true } : { enabled: false };
    let answer = failed;
    try {
      const response = await this.request('/auth/session', { cache: 'no-store', credentials: 'same-origin' });
      if (response.ok && (response.headers.get('content-type') ?? '').includes('json')) {
        const body = await jsonOf(response);
        const user = body.user !== null && typeof body.user === 'object' && typeof body.user.name === 'string' ? body.user : undefined;
        answer = { enabled: body.enabled === true, ...(user ? { user } : {}) };
      }
    } catch {
      answer = failed;
    }
    const allowed = !answer.enabled || Boolean(answer.user);
    if (allowed !== this.filesAllowed) {
      this.filesAllowed = allowed;
      this.onFilesAllowed(allowed);
    }
    return answer;
  }

  /** @returns {Promise<Credentials>} */
  async fetchGameTicket() {
    /** @type {Response} */
    let response;
    try {
      response = await this.request('/auth/game-ticket', { method: 'POST', cache: 'no-store', credentials: 'same-origin' });
    } catch {
      throw new Error('The game server is not reachable (network error).');
    }
    const body = await jsonOf(response);
    if (response.status === 401) {
      this.renew();
      const error = typeof body.error === 'string' && body.error.includes('deleted') ? body.error : 'Your sign-in expired; sign in again.';
      throw new FatalSignInError(error);
    }
    if (response.status === 403) throw new FatalSignInError(textOr(body.error, 'Sign-in refused.'));
    if (!response.ok || typeof body.username !== 'string' || !body.username || typeof body.ticket !== 'string' || !body.ticket) {
      throw new Error(textOr(body.error, `The game server is not reachable (${response.status}).`));
    }
    return { username: body.username, password: body.ticket };
  }
}
