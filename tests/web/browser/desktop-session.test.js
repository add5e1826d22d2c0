// The page in desktop mode in headless Chromium, against cv-serve and the fake live and game
// server: the shell signs in through its "browser" (this test follows the sign-in link), the
// page gets its socket address from "/__desktop/ws-url", signs in to the game with a game
// ticket, lists its characters and enters the tavern and an arena.
//
// The test drives the session itself: it serves the session, wire, world and page shell
// modules from web/ into the page under a path of the page's own origin (Playwright routing)
// and imports them there: they run with the page's origin, its content-security policy and
// its requests through the real shell.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, normalize } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';
import { cvServe, followSignInLink, root, startShell } from './serve.js';

const webFolder = join(root, 'web');
// The desktop bridge stands on the page's element builders and settings (and so the chat settings).
const SERVED = ['wire/', 'world/', 'session/', 'shell/', 'hud/'];
const MODULES = '/__session-under-test/';

let server;
let shell;
let browser;
let home;

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  server = await startFakeGameServer();
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3), null, testCharacter('Frost', 3, 5)] });
  home = mkdtempSync(join(tmpdir(), 'cv-page-'));
  shell = await startShell(server.origin, home);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

test('the desktop page signs in, gets its socket address from the shell, lists characters and enters a world', async () => {
  const origin = `http://cvapp.localhost:${shell.port}`;

  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.route(`${origin}${MODULES}**`, (route) => {
    const name = normalize(new URL(route.request().url()).pathname.slice(MODULES.length));
    if (!SERVED.some((folder) => name.startsWith(folder)) || !name.endsWith('.js')) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ status: 200, contentType: 'text/javascript', body: readFileSync(join(webFolder, name)) });
  });
  await page.goto(`${origin}/`);

  const signingIn = page.evaluate(async (modules) => {
    const desktop = await import(`${modules}shell/desktop/index.js`);
    desktop.installDesktopHooks(() => {});
    return desktop.desktopSignIn();
  }, MODULES);
  const [name] = await Promise.all([signingIn, followSignInLink(join(home, 'opened.txt'))]);
  assert.equal(name, 'Ayla');

  const outcome = await page.evaluate(async (modules) => {
    const session = await import(`${modules}session/index.js`);
    const desktop = await import(`${modules}shell/desktop/index.js`);
    const answer = await desktop.shellRequest('/auth/game-ticket', { method: 'POST' });
    const { username, ticket } = await answer.json();
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const client = new session.GameClient(`${scheme}://${location.host}/ws`);
    await client.login(username, ticket);
    const slots = await client.slots();
    await client.enterTavern(slots[0].name);
    const arenas = await client.arenas();
    const start = await client.joinArena(arenas[0].id, 1, slots[0].name);
    const outcome = {
      desktop: desktop.isDesktopApp(),
      username: client.username,
      slots: slots.map((slot) => (slot ? slot.name : null)),
      arenas: arenas.map((arena) => arena.name),
      start,
      others: [...client.players.values()].map((player) => player.name).sort(),
    };
    client.close();
    return outcome;
  }, MODULES);

  assert.deepEqual(outcome, {
    desktop: true,
    username: 'Ayla',
    slots: ['Ember', null, 'Frost', null, null, null],
    arenas: ['Fort Caldera', 'Glass Hollow'],
    start: { id: 1, x: 640, y: 960, z: 0, team: 1 },
    others: ['Bot Ash', 'Bot Birch'],
  });
  const [signedIn] = server.messagesOf('authenticate');
  assert.equal(signedIn.username, 'Ayla');
  assert.equal(server.received[0].connection.wsTicket !== null, true, 'the socket came with a ticket from "/__desktop/ws-url"');
  assert.deepEqual(problems, []);
  assert.doesNotMatch(shell.errors(), /wst=|Bearer/);
  await page.close();
});
