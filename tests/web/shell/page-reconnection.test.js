import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { installPage } from './dom-env.js';
import { FakeClient, LoginFailed } from './page-fakes.js';

installPage();
const { PageReconnection, storedTeam } = await import('../../../web/shell/reconnection.js');
const { page } = await import('../../../web/shell/page-state.js');
const { LatenessMonitor } = await import('../../../web/shell/lateness-monitor.js');
const { FakeClock } = await import('../session/fake-clock.js');

/** The page's reconnection around one signed-in fake client. */
function harness({ ticketFunction = async () => ({ username: 'Ayla', password: 'next' }) } = {}) {
  const clock = new FakeClock();
  const client = new FakeClient();
  client.playerId = 42;
  client.conn.lastClose = { code: 1006, reason: '', clean: false, sinceDataMs: 2500 };
  client.conn.lastDataAt = clock.now() - 2500;
  page.currentClient = client;
  page.place = 'study';
  const views = [];
  const reports = [];
  const notices = [];
  const builds = [];
  let rerenders = 0;
  page.rerender = () => { rerenders += 1; };
  const reconnection = new PageReconnection({
    clock,
    random: () => 0,
    ticketFunction: () => ticketFunction,
    overlay: { show: (view) => views.push(view), hide: () => views.push('hidden') },
    lateness: new LatenessMonitor(clock),
    sendReport: (text, account) => reports.push({ text, account }),
    onServerBuild: (build) => builds.push(build),
    notify: (text) => notices.push(text),
  });
  return { clock, client, reconnection, views, reports, notices, builds, rerenders: () => rerenders };
}

describe('page reconnection', () => {
  test('a drop that heals at once: quiet socket meanwhile, no overlay, a report and "Reconnected."', async () => {
    const h = harness();
    h.client.serverBuild = 'f00dfeed-202612311200';
    const asked = [];
    h.client.signInAgainWith = async (ticket, options) => {
      asked.push(options);
      assert.equal(h.client.conn.quiet, true, 'the socket is quiet while signing in again');
      assert.deepEqual(await ticket(), { username: 'Ayla', password: 'next' });
      return { via: 'ticket' };
    };
    // The socket names a close without a reason "closed (1006)"; the report keeps the server's own.
    assert.equal(h.reconnection.lost(h.client, 'closed (1006)', 1006), true);
    assert.equal(h.reconnection.state, 'waiting');
    await h.clock.advance(1000);
    assert.deepEqual(asked, [{ resume: false }]);
    assert.equal(h.reconnection.state, 'idle');
    assert.equal(h.client.conn.quiet, false);
    assert.equal(h.client.flushed, 1);
    assert.equal(h.rerenders(), 1, 'the study screen was drawn again');
    assert.deepEqual(h.views, ['hidden']);
    assert.deepEqual(h.notices, ['Reconnected.']);
    assert.deepEqual(h.builds, ['f00dfeed-202612311200']);
    assert.equal(h.reports.length, 1);
    assert.equal(h.reports[0].account, 'session:42');
    assert.match(h.reports[0].text, /^\[reconnect\] close 1006 \(unclean, no reason\), the socket silent 2\.5 s before; tab visible, online; .*; back after 0\.0 s, 1 attempt$/);
  });

  test('not the current client, a sign-in elsewhere, code 4000 or no ticket function: not taken over', () => {
    const h = harness();
    assert.equal(h.reconnection.lost(new FakeClient(), '', 1006), false);
    assert.equal(h.reconnection.lost(h.client, 'signed in elsewhere', 1000), false);
    assert.equal(h.reconnection.lost(h.client, 'kicked', 4000), false);
    assert.equal(harness({ ticketFunction: null }).reconnection.lost(page.currentClient, '', 1006), false);
    assert.equal(h.client.conn.quiet, false);
  });

  test('a full server is retried; another login refusal gives up at once with its text', async () => {
    const h = harness();
    const refusals = [new LoginFailed(8, 'The server is full.'), new LoginFailed(10, 'This account is banned.')];
    h.client.signInAgainWith = async () => { throw refusals.shift(); };
    h.reconnection.lost(h.client, '', 1006);
    await h.clock.advance(5000);
    assert.equal(h.reconnection.state, 'gaveup');
    const last = h.views.at(-1);
    assert.deepEqual([last.state, last.attempt, last.reason], ['gaveup', 2, 'This account is banned.']);
    assert.match(h.reports[0].text, /; gave up \(This account is banned\.\) after .*, 2 attempts$/);
    assert.equal(h.reconnection.lost(h.client, '', 1006), true, 'a loss while the overlay stays is absorbed');
    h.reconnection.cancel();
    assert.equal(h.reconnection.state, 'idle');
  });

  test('the report gives the reason the server closed with', async () => {
    const h = harness();
    h.client.conn.lastClose = { code: 1001, reason: 'server restart', clean: true, sinceDataMs: 100 };
    h.reconnection.lost(h.client, 'server restart', 1001);
    await h.clock.advance(1000);
    assert.match(h.reports[0].text, /^\[reconnect\] close 1001 \(clean: server restart\), the socket silent 0\.1 s before;/);
  });

  test('a stored team is 0 to 3 as stored, else 1', () => {
    const cases = [['0', 0], ['1', 1], ['3', 3], ['', 1], ['4', 1], ['-1', 1], ['2x', 1], [' 2', 1]];
    for (const [text, team] of cases) assert.equal(storedTeam(text), team, JSON.stringify(text));
  });

  test('in the tavern the chat is replayed from before the drop', async () => {
    const h = harness();
    page.place = 'tavern';
    page.character = { name: 'Morwen' };
    localStorage.setItem('cv.team', '3');
    const lostAt = h.clock.now();
    h.reconnection.lost(h.client, '', 1006);
    await h.clock.advance(1000);
    assert.deepEqual(h.client.tavern, [['rejoin', 'Morwen', 3, lostAt - 30000]]);
    page.character = null;
    localStorage.removeItem('cv.team');
  });

  test('in an arena whose place the server gave away: the tavern, and the arena screen ends with the reason', async () => {
    const h = harness();
    const ended = [];
    page.place = 'arena';
    page.character = { name: 'Morwen' };
    page.arena = { playing: () => true, suspend: () => ended.push('suspended'), end: (text) => ended.push(text) };
    h.client.arenaId = 3;
    h.client.signInAgainWith = async (_, options) => ({ via: 'token', resumed: options.resume ? false : undefined });
    localStorage.setItem('cv.team', '0');
    h.reconnection.lost(h.client, '', 1006);
    await h.clock.advance(1000);
    localStorage.removeItem('cv.team');
    assert.deepEqual(h.client.tavern, [['enter', 'Morwen', 0]], 'a stored team "0" is team 0');
    assert.deepEqual(ended, ['suspended', 'You were away too long: your place in the arena was given up.']);
    assert.match(h.reports[0].text, /; arena place given up after /);
    page.arena = null;
    page.character = null;
  });
});
