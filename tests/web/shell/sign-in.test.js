import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { installPage, settle } from './dom-env.js';
import { FakeClient, LoginFailed, fakeFetch, json } from './page-fakes.js';

installPage();
const { SessionQuery } = await import('../../../web/shell/session-query.js');
const { SignInFlow } = await import('../../../web/shell/sign-in-flow.js');
const { discordSignInPanel, localSignInForm } = await import('../../../web/shell/sign-in-screens.js');
const { showStudy } = await import('../../../web/menus/index.js');
const { InterfaceReporter } = await import('../../../web/shell/interface-report.js');
const { page } = await import('../../../web/shell/page-state.js');
const { interfaceMode, setInterfaceMode } = await import('../../../web/shell/settings.js');
const { loginExtras } = await import('../../../web/shell/login-extras.js');
const { makeElement } = await import('../../../web/shell/dom.js');
const { resumeArena } = await import('../../../web/shell/held-place.js');
const { mountScreen } = await import('../../../web/shell/screens.js');

const NOTE = 'Finish signing in with Discord in your browser, then come back here.';
const closeText = (reason) => (/^inactive 1 min$/.test(reason) ? 'Signed out after 1 minute of inactivity.' : `Disconnected: ${reason}`);

/**
 * The page's sign-in wiring over fake HTTP answers and fake game clients.
 * @param {Record<string, Function>} routes
 */
function shell(routes, { clients = [], smoke = false, desktop = false, desktopSignIn, enterArena } = {}) {
  const { request, calls } = fakeFetch(routes);
  globalThis.fetch = request;
  const session = new SessionQuery({ request, desktop });
  const made = [];
  const reconnection = { lost: () => false, cancel: () => {} };
  const reporter = new InterfaceReporter(() => ({ mode: interfaceMode(), place: page.place, touch: false }), () => page.currentClient);
  const context = {
    get flow() {
      return flow;
    },
    session,
    desktop,
    desktopTexts: { label: () => 'Windows app - experimental build', hint: () => 'About the app.' },
  };
  const flow = new SignInFlow({
    session,
    createClient: () => {
      const client = clients[made.length] ?? new FakeClient();
      made.push(client);
      return client;
    },
    screens: {
      discord: (answer, message, isError) => discordSignInPanel(context, answer, message, isError),
      local: (answer, message, isError) => localSignInForm(context, answer, message, isError),
      study: (message) => showStudy(message),
    },
    reporter,
    reconnection,
    onServerBuild: () => {},
    closeText,
    desktop,
    desktopNote: NOTE,
    smoke,
    request,
    desktopSignIn,
    resumeArena: enterArena && ((client) => resumeArena(client, enterArena)),
  });
  return { flow, session, calls, made };
}

const app = () => document.getElementById('app');
const text = (selector) => app().querySelector(selector)?.textContent ?? null;
/** Waits until the app shows something matching, for the promise chains of a sign-in. */
async function until(check) {
  for (let i = 0; i < 200; i++) {
    if (check()) return;
    await settle();
  }
  assert.fail(`timed out; the page shows: ${app().textContent}`);
}

const signedIn = { '/auth/session': () => json({ enabled: true, user: { name: 'Ayla' } }) };

afterEach(() => {
  page.currentClient = null;
  page.character = null;
  history.replaceState(null, '', '/');
});

describe('fetchGameTicket', () => {
  const cases = [
    [401, { error: 'This account was deleted.' }, 'This account was deleted.', true],
    [401, { error: 'session gone' }, 'Your sign-in expired; sign in again.', true],
    [403, { error: 'Banned from the game.' }, 'Banned from the game.', true],
    [403, {}, 'Sign-in refused.', true],
    [500, { error: 'database down' }, 'database down', false],
    [502, 'not json', 'The game server is not reachable (502).', false],
    [200, { username: 'Ayla' }, 'The game server is not reachable (200).', false],
  ];
  for (const [status, body, message, fatal] of cases) {
    test(`status ${status} with ${JSON.stringify(body)}`, async () => {
      const sessions = [];
      const session = new SessionQuery({
        request: fakeFetch({
          '/auth/session': () => { sessions.push(1); return json({ enabled: true }); },
          '/auth/game-ticket': () => (typeof body === 'string' ? new Response(body, { status }) : json(body, status)),
        }).request,
      });
      await session.current;
      const error = await session.fetchGameTicket().then(() => null, (e) => e);
      assert.equal(error.message, message);
      assert.equal(error.fatal === true, fatal);
      assert.equal(sessions.length, status === 401 ? 2 : 1, 'a 401 renews the session');
    });
  }

  test('a ticket answer gives the credentials', async () => {
    const session = new SessionQuery({ request: fakeFetch({ '/auth/game-ticket': () => json({ username: 'Ayla', ticket: 't-1' }) }).request });
    assert.deepEqual(await session.fetchGameTicket(), { username: 'Ayla', password: 't-1' });
  });

  test('session answers: failures read as no sign-in needed, files allowed by the rule', async () => {
    const cases = [
      [() => { throw new TypeError('offline'); }, { enabled: false }, true],
      [() => new Response('<html>', { status: 200, headers: { 'content-type': 'text/html' } }), { enabled: false }, true],
      [() => json({ enabled: true }, 500), { enabled: false }, true],
      [() => json({ enabled: true, user: null }), { enabled: true }, false],
      [() => json({ enabled: true, user: { name: 'Ayla', id: '1' } }), { enabled: true, user: { name: 'Ayla', id: '1' } }, true],
    ];
    for (const [route, answer, allowed] of cases) {
      const heard = [];
      const session = new SessionQuery({ request: fakeFetch({ '/auth/session': route }).request, onFilesAllowed: (a) => heard.push(a) });
      assert.deepEqual(await session.current, answer);
      assert.equal(session.filesAllowed, allowed);
      assert.deepEqual(heard, allowed ? [true] : []);
    }
  });
});

describe('sign-in screens', () => {
  test('an unreachable session gives the local form of a development server', async () => {
    const { flow } = shell({ '/auth/session': () => { throw new TypeError('offline'); } });
    await flow.goToSignIn('', false);
    assert.equal(text('.login-subtitle'), 'Browser edition - development server');
    const account = app().querySelector('input[name="username"]');
    assert.equal(account.getAttribute('maxlength'), '12');
    assert.equal(account.getAttribute('placeholder'), '3-12 letters or digits');
    assert.equal(document.activeElement, account, 'an empty account name takes the focus');
    assert.match(app().textContent, /Local login: any account name and password\./);
    assert.deepEqual([...app().querySelectorAll('.ui-toggle button')].map((b) => b.textContent),
      ['Modern', 'Classic (retail 640x480)', 'Classic Wide (widescreen arena)', 'Hybrid (Classic menus, Modern arena)']);
    assert.equal(app().querySelector('.login-title img').getAttribute('alt'), 'Corvantis');
  });

  test('the panel holds its items in order, with the credits and the fan notice under it', async () => {
    const { flow } = shell({ '/auth/session': () => json({ enabled: false }) });
    await flow.goToSignIn('', false);
    const panel = app().querySelector('.login');
    const items = [...panel.children].map((child) => child.className.split(' ')[0]);
    assert.deepEqual(items, ['login-title', 'muted', 'sign-in-form', 'hint', 'hint', 'login-links', 'ui-toggle', 'login-links']);
    const links = [...panel.querySelectorAll('.login-links > *')].map((link) => [link.textContent, link.getAttribute('href'), link.hidden]);
    assert.deepEqual(links, [
      ['How to play', null, true],
      ['Read the guide as a page', '/how-to-play', false],
      ['Getting started', '/getting-started', false],
      ['Class guide', '/classes', false],
      ["What's new", '/whats-new', false],
      ['Hall of Honours', null, true],
    ], '"How to play" and the Hall of Honours wait for what opens them');
    assert.deepEqual([...app().querySelectorAll('.login-stack > *, .login-notes > *')].map((child) => child.className),
      ['panel login', 'login-notes muted small', 'login-credits', 'login-fan-notice']);

    const opened = [];
    loginExtras.guideButton = () => makeElement('button.link.guide-btn', { type: 'button', onclick: () => opened.push('guide') }, 'How to play');
    loginExtras.openHallOfHonours = () => opened.push('honours');
    loginExtras.communityPill = () => makeElement('a.community-pill', 'Community');
    try {
      await flow.goToSignIn('', false);
      const again = app().querySelector('.login');
      assert.equal(again.querySelector('.community-pill').nextElementSibling.className, 'login-links', 'the pill comes before the guides');
      for (const button of again.querySelectorAll('.login-links button')) {
        assert.equal(button.hidden, false);
        button.click();
      }
      assert.deepEqual(opened, ['guide', 'honours']);
    } finally {
      Object.assign(loginExtras, { guideButton: null, openHallOfHonours: null, communityPill: null });
    }
  });

  test('the title is one picture for the page, its box the same on every sign-in screen', async () => {
    const { flow } = shell({ '/auth/session': () => json({ enabled: false }) });
    await flow.goToSignIn('', false);
    const first = app().querySelector('.login-title');
    await flow.goToSignIn('again', false);
    assert.equal(app().querySelector('.login-title'), first);
    assert.equal(app().querySelectorAll('.login-title img').length, 1);
  });

  test('two quick calls show only the second message', async () => {
    const { flow } = shell(signedIn);
    const first = flow.goToSignIn('first message');
    const second = flow.goToSignIn('second message');
    await Promise.all([first, second]);
    assert.equal(text('.status'), 'second message');
    assert.equal(app().querySelectorAll('.login').length, 1);
  });

  test('Discord panel, signed out: the sign-in link, the hints, the cancelled sign-in', async () => {
    history.replaceState(null, '', '/?login=cancelled#top');
    const { flow } = shell({ '/auth/session': () => json({ enabled: true }) });
    await flow.goToSignIn('', true);
    const link = app().querySelector('a.button.primary.wide');
    assert.equal(link.getAttribute('href'), '/auth/discord');
    assert.equal(link.textContent, 'Sign in with Discord');
    assert.equal(text('.login-subtitle'), 'Browser edition');
    assert.equal(text('.status'), 'Discord sign-in was cancelled.');
    assert.ok(app().querySelector('.status').classList.contains('ok'));
    assert.equal(location.search, '', 'the query is gone without a reload');
    assert.equal(location.hash, '#top');
    assert.match(app().textContent, /Your Discord account is your Corvantis account\./);
  });

  test('Enter signs in with a ticket and reaches the study screen with the character slots', async () => {
    const character = { name: 'Morwen', class: 3, level: 12 };
    const client = new FakeClient({ slots: async () => [null, character, null, null, null, null] });
    const { flow, calls } = shell({ ...signedIn, '/auth/game-ticket': () => json({ username: 'Ayla', ticket: 'one-time' }) }, { clients: [client] });
    await flow.goToSignIn('', false);
    assert.match(text('.signed-in-as'), /^Signed in with Discord as Ayla$/);
    const enter = app().querySelector('button.primary');
    assert.equal(enter.textContent, 'Enter');
    assert.equal(document.activeElement, enter);
    enter.click();
    await until(() => text('.slot-grid')?.includes('Morwen'));
    assert.equal(page.currentClient, client);
    assert.equal(typeof flow.ticketFunction, 'function');
    assert.equal(calls.filter((c) => c.path === '/auth/game-ticket').length, 1);
    assert.deepEqual([...app().querySelectorAll('.slot-card')].map((c) => c.querySelector('.slot-name')?.textContent ?? c.textContent), [
      '+ New character', 'Morwen', '+ New character', '+ New character', '+ New character', '+ New character',
    ]);
    assert.equal(text('.top-bar-account'), 'Ayla');
    app().querySelectorAll('.slot-card')[1].click();
    assert.equal(page.character, character);
    await until(() => client.tavern.length > 0);
    assert.deepEqual(client.tavern, [['enter', 'Morwen', 1]]);
    assert.ok(client.reported.length > 0, 'the interface was reported while signing in');
  });

  test('Enter after the server forgot the Discord session goes back with the expired text', async () => {
    let forgotten = false;
    const { flow, made } = shell({
      '/auth/session': () => json(forgotten ? { enabled: true, user: null } : { enabled: true, user: { name: 'Ayla' } }),
      '/auth/game-ticket': () => { forgotten = true; return json({ error: 'no session' }, 401); },
    });
    await flow.goToSignIn('', false);
    app().querySelector('button.primary').click();
    await until(() => app().querySelector('a[href="/auth/discord"]'));
    assert.equal(text('.status'), 'Your sign-in expired; sign in again.');
    assert.ok(app().querySelector('.status').classList.contains('error'));
    assert.equal(made.length, 0, 'no game client was made');
  });

  test('a close after inactivity comes back as a normal line with "Sign back in"', async () => {
    const client = new FakeClient();
    const { flow } = shell({ ...signedIn, '/auth/game-ticket': () => json({ username: 'Ayla', ticket: 't' }) }, { clients: [client] });
    await flow.goToSignIn('', false);
    app().querySelector('button.primary').click();
    await until(() => app().querySelector('.slot-grid'));
    client.events.closed('inactive 1 min');
    await until(() => app().querySelector('.signed-in-as'));
    assert.equal(text('.status'), 'Signed out after 1 minute of inactivity.');
    assert.ok(app().querySelector('.status').classList.contains('ok'));
    assert.equal(app().querySelector('button.primary').textContent, 'Sign back in');
    assert.equal(page.currentClient, null);
    assert.equal(client.closed, 1);
    assert.deepEqual(client.events, {}, 'the old client\'s callbacks were dropped');
  });

  test('local form: refusals keep their text, other failures name the game server, success stores the name', async () => {
    const refused = new FakeClient({ login: async () => { throw new LoginFailed(1, 'Wrong password (or the sign-in ticket expired).'); } });
    const unreachable = new FakeClient({ login: async () => { throw new Error('cannot connect to ws://127.0.0.1:8080/ws'); } });
    const good = new FakeClient();
    const { flow } = shell({ '/auth/session': () => json({ enabled: false }) }, { clients: [refused, unreachable, good] });
    await flow.goToSignIn('', false);
    const form = app().querySelector('form');
    const submit = () => form.dispatchEvent(new Event('submit', { cancelable: true }));
    form.querySelector('[name="username"]').value = '  Ayla  ';
    form.querySelector('[name="password"]').value = 'pw';

    submit();
    await until(() => text('.status') !== 'Connecting…');
    assert.equal(text('.status'), 'Wrong password (or the sign-in ticket expired).');
    assert.equal(form.querySelector('button[type="submit"]').disabled, false);
    assert.equal(refused.closed, 1);

    submit();
    await until(() => text('.status') !== 'Connecting…');
    assert.equal(text('.status'), 'Could not reach the game server (cannot connect to ws://127.0.0.1:8080/ws).');

    submit();
    await until(() => app().querySelector('.slot-grid'));
    assert.equal(good.username, 'Ayla');
    assert.equal(localStorage.getItem('cv.user'), 'Ayla');
    const again = await flow.ticketFunction();
    assert.deepEqual(again, { username: 'Ayla', password: 'pw' });

    await flow.goToSignIn('', false);
    assert.equal(app().querySelector('[name="username"]').value, 'Ayla');
    assert.equal(document.activeElement, app().querySelector('[name="password"]'), 'a filled name passes the focus on');
  });

  test('smoke mode signs in at the server first, with its own failure texts', async () => {
    const statuses = [401, 429, 500];
    const { flow, calls } = shell({
      '/auth/session': () => json({ enabled: true }),
      '/auth/smoke': () => json({}, statuses.shift() ?? 200),
    }, { smoke: true });
    await flow.goToSignIn('', false);
    assert.equal(text('.login-subtitle'), 'Smoke-test sign-in');
    const failures = [];
    for (let i = 0; i < 3; i++) failures.push(await flow.signInAndBind('smoke', 'pw').then(() => null, (e) => e.message));
    assert.deepEqual(failures, ['Wrong account or password.', 'Too many attempts; try again later.', 'The sign-in did not complete; try again.']);
    const smoke = calls.find((c) => c.path === '/auth/smoke');
    assert.equal(smoke.init.body, '{"username":"smoke","password":"pw"}');
    assert.equal(typeof smoke.init.body, 'string', 'the body is text, never a Blob');
  });

  test('the desktop sign-in waits for the browser, then shows the user; a failure shows the shell\'s text', async () => {
    let finish;
    let user = null;
    const { flow, session } = shell({ '/auth/session': () => json({ enabled: true, user }) }, {
      desktop: true,
      desktopSignIn: () => new Promise((resolve, reject) => { finish = { resolve, reject }; }),
    });
    await flow.goToSignIn('', false);
    const done = flow.desktopSignInFlow();
    await until(() => text('.status') === NOTE);
    assert.ok(app().querySelector('.status').classList.contains('ok'));
    user = { name: 'Ayla' };
    finish.resolve({ name: 'Ayla' });
    await done;
    assert.equal(text('.signed-in-as'), 'Signed in with Discord as Ayla');
    assert.equal(text('.status'), '');

    user = null;
    await session.renew();
    const failing = flow.desktopSignInFlow();
    await until(() => text('.status') === NOTE);
    finish.reject(new Error('A sign-in is already open in your browser.'));
    await failing;
    assert.equal(text('.status'), 'A sign-in is already open in your browser.');
    assert.ok(app().querySelector('.status').classList.contains('error'));
  });

  test('a second desktop sign-in while the browser has the first does nothing', async () => {
    let finish;
    let user = null;
    let started = 0;
    const { flow } = shell({ '/auth/session': () => json({ enabled: true, user }) }, {
      desktop: true,
      desktopSignIn: () => {
        started += 1;
        return new Promise((resolve) => { finish = resolve; });
      },
    });
    await flow.goToSignIn('', false);
    const first = flow.desktopSignInFlow();
    await until(() => text('.status') === NOTE);
    const second = flow.desktopSignInFlow();
    await settle();
    assert.equal(started, 1, 'the shell was asked once');
    assert.equal(text('.status'), NOTE);
    assert.ok(app().querySelector('.status').classList.contains('ok'), 'no error is shown');
    user = { name: 'Ayla' };
    finish({ name: 'Ayla' });
    await Promise.all([first, second]);
    assert.equal(text('.signed-in-as'), 'Signed in with Discord as Ayla');
    flow.desktopSignInFlow();
    assert.equal(started, 2, 'a later sign-in starts again');
    finish({ name: 'Ayla' });
  });

  test('switching the interface keeps the focus, the typed text and a sign-in under way on screen', async () => {
    let fail;
    const client = new FakeClient({ login: () => new Promise((_, reject) => { fail = reject; }) });
    const { flow } = shell({ '/auth/session': () => json({ enabled: false }) }, { clients: [client] });
    await flow.goToSignIn('', false);
    const form = app().querySelector('form');
    form.querySelector('[name="username"]').value = 'Ayla';
    form.querySelector('[name="password"]').value = 'typed';
    const hybrid = app().querySelector('.ui-toggle button[data-mode="hybrid"]');
    hybrid.focus();
    hybrid.click();
    await page.rerender();
    assert.equal(interfaceMode(), 'hybrid');
    assert.equal(app().querySelector('form'), form, 'the same form stays');
    assert.equal(document.activeElement, hybrid);
    assert.equal(form.querySelector('[name="password"]').value, 'typed');

    form.dispatchEvent(new Event('submit', { cancelable: true }));
    await until(() => text('.status') === 'Connecting…');
    setInterfaceMode('modern');
    await page.rerender();
    fail(new Error('cannot connect'));
    await until(() => text('.status') !== 'Connecting…');
    assert.equal(text('.status'), 'Could not reach the game server (cannot connect).');
    assert.equal(form.isConnected, true);
  });

  test('the bot-fill choice of "cv.botFill" goes to the client: "0" is off, anything else on', async () => {
    for (const [stored, fill] of [['0', false], [null, true], ['1', true]]) {
      if (stored === null) localStorage.removeItem('cv.botFill');
      else localStorage.setItem('cv.botFill', stored);
      const client = new FakeClient();
      const { flow } = shell({ '/auth/session': () => json({ enabled: false }) }, { clients: [client] });
      await flow.signInAndBind('Ayla', 'pw');
      assert.equal(client.botFill, fill, `stored ${stored}`);
    }
    localStorage.removeItem('cv.botFill');
  });

  test('in the desktop program an unreachable session gives the Discord panel with the server away, never the local form', async () => {
    const away = { '/auth/session': () => { throw new TypeError('Failed to fetch'); } };
    const notJson = { '/auth/session': () => new Response('<!doctype html>', { status: 502, headers: { 'content-type': 'text/html' } }) };
    for (const routes of [away, notJson]) {
      const { flow, session } = shell(routes, { desktop: true });
      await flow.goToSignIn();
      assert.equal(text('.status'), 'The game server cannot be reached. Check your connection, then try again.');
      assert.ok(app().querySelector('.status.error'));
      assert.equal(app().querySelector('a[href="/auth/discord"]')?.textContent, 'Sign in with Discord');
      assert.equal(app().querySelector('input[name="username"]'), null);
      assert.equal(session.filesAllowed, false, 'no game files while signed out');
      await flow.goToSignIn('A sign-in is already open in your browser.', true);
      assert.equal(text('.status'), 'A sign-in is already open in your browser.', 'a message of its own wins');
    }
    const { flow } = shell(away);
    await flow.goToSignIn();
    assert.ok(app().querySelector('input[name="username"]'), 'a browser keeps the local form of a development server');
  });

  test('in the desktop program the waiting text goes once a user is signed in', async () => {
    const { flow } = shell(signedIn, { desktop: true });
    await flow.goToSignIn(NOTE, false);
    assert.equal(text('.status'), '');
    assert.equal(text('.login-subtitle'), 'Windows app - experimental build');
    assert.ok(app().querySelector('.desktop-edition'));
  });
});

describe('a sign-in while the server holds an arena place', () => {
  const EMBER = { name: 'Ember', class: 0, level: 3 };
  const FORT = { id: 7, title: 'Fort Caldera', name: 'Fort Caldera' };
  /** A client whose server held Ember's place in Fort Caldera on Order. */
  function heldClient({ slots = [null, EMBER, null, null, null, null], arenas = [FORT] } = {}) {
    const client = new FakeClient({ slots: async () => slots });
    client.heldPlace = { arenaId: 7, team: 2, name: 'ember' };
    client.arenas = async () => arenas;
    return client;
  }
  /** @param {(listing: any, team: number, options: any) => Promise<void>} [enter] */
  function signIn(client, enter = async () => {}) {
    const entered = [];
    const { flow } = shell({ '/auth/session': () => json({ enabled: false }) }, {
      clients: [client],
      enterArena: async (...args) => {
        entered.push(args);
        await enter(...args);
      },
    });
    return { entered, done: flow.signInAndBind('Ayla', 'pw') };
  }

  // A new screen ends the study's timers.
  afterEach(() => {
    setInterfaceMode('modern');
    mountScreen();
  });

  test('goes back into the held arena with the held character and team, without the study', async () => {
    for (const mode of ['modern', 'hybrid']) {
      setInterfaceMode(mode);
      mountScreen();
      const { entered, done } = signIn(heldClient());
      await done;
      assert.deepEqual(entered, [[FORT, 2, { resume: true }]], mode);
      assert.equal(page.character, EMBER);
      assert.equal(page.slot, 1);
      assert.equal(app().querySelector('.slot-grid'), null, 'the study is not shown');
    }
  });

  test('what the study says when the place cannot be taken back', async () => {
    const cases = [
      ['the character is gone', heldClient({ slots: [null, null, null, null, null, null] }), null, ''],
      ['the arena is gone', heldClient({ arenas: [] }), null, ''],
      ['the server refuses', heldClient(), Object.assign(new Error('Fort Caldera is full.'), { name: 'Refused' }), 'Fort Caldera is full.'],
      ['the place lapsed', heldClient(), Object.assign(new Error('Your place in Fort Caldera was no longer held.'), { name: 'EntryRefused' }),
        'Your place in Fort Caldera was no longer held.'],
      ['anything else', heldClient(), new Error('the map did not load'), 'Could not go back to Fort Caldera: the map did not load'],
    ];
    for (const [what, client, failure, message] of cases) {
      const { done } = signIn(client, async () => {
        if (failure) throw failure;
      });
      await done;
      await until(() => app().querySelector('.slot-grid'));
      const shown = app().querySelector('.study-message');
      assert.equal(shown.textContent, message, what);
      assert.equal(shown.hidden, message === '', what);
      assert.equal(page.character, null, `${what}: no character is current`);
    }
  });

  test('a Classic arena look, or no held place, goes to the study as always', async () => {
    setInterfaceMode('classic');
    const classic = signIn(heldClient());
    await classic.done;
    assert.deepEqual(classic.entered, []);
    await until(() => app().querySelector('.slot-grid'));

    setInterfaceMode('modern');
    const free = heldClient();
    free.heldPlace = null;
    const none = signIn(free);
    await none.done;
    assert.deepEqual(none.entered, []);
    await until(() => app().querySelector('.slot-grid'));
  });

  test('a connection closed while going back shows nothing: the closed callback has acted', async () => {
    const { done } = signIn(heldClient(), async () => {
      throw Object.assign(new Error('closed'), { name: 'ConnectionClosed' });
    });
    await done;
    await settle();
    assert.equal(app().querySelector('.slot-grid'), null);
  });
});
