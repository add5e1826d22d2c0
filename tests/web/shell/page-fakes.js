// Stand-ins for the page's outside world in DOM tests: the live server's HTTP answers and a
// game client that does what the test tells it.

/**
 * @param {Record<string, (init: RequestInit) => Response | Promise<Response>>} routes by path
 */
export function fakeFetch(routes) {
  const calls = [];
  const request = async (url, init = {}) => {
    const path = new URL(String(url), 'http://127.0.0.1:8080/').pathname;
    calls.push({ path, init });
    const route = routes[path];
    if (!route) return new Response('no route', { status: 404 });
    return route(init);
  };
  return { request, calls };
}

/** @param {unknown} body @param {number} [status] */
export const json = (body, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } });

export class LoginFailed extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'LoginFailed';
    this.code = code;
  }
}

export class FakeClient {
  constructor({ login = async () => {}, slots = async () => [null, null, null, null, null, null] } = {}) {
    this.loginWith = login;
    this.slotsWith = slots;
    this.events = {};
    this.onLost = null;
    this.onServerBuild = null;
    this.onAnnouncement = null;
    this.username = '';
    this.playerId = 0;
    this.arenaId = 0;
    this.serverBuild = '';
    this.closed = 0;
    this.reported = [];
    this.flushed = 0;
    this.conn = { quiet: false, lastClose: null, lastDataAt: 0 };
    this.signInAgainWith = async () => ({ via: 'ticket' });
    this.tavern = [];
  }

  async login(username, password) {
    await this.loginWith(username, password);
    this.username = username;
    this.playerId = 42;
  }

  slots() {
    return this.slotsWith();
  }

  async myStats() {
    return [];
  }

  async arenas() {
    return [];
  }

  watchArenas() {}

  reportUi(mode) {
    this.reported.push(mode);
  }

  close() {
    this.closed += 1;
  }

  signInAgain(ticket, options) {
    return this.signInAgainWith(ticket, options);
  }

  flushHeld() {
    this.flushed += 1;
  }

  async enterTavern(name, team) {
    this.tavern.push(['enter', name, team]);
  }

  async rejoinTavern(name, team, since) {
    this.tavern.push(['rejoin', name, team, since]);
  }
}
