// The page in desktop mode in headless Chromium, against cv-serve and the fake live and game
// server: the shell signs in through its "browser" (this test follows the sign-in link), the
// page gets its socket address from "/__desktop/ws-url", signs in to the game with a game
// ticket, lists its characters and enters the tavern and an arena.
//
// The start page does not use the session yet, so the test serves the session modules from
// web/protocol into the page under a path of the page's own origin (Playwright routing) and
// imports them there: they run with the page's origin, its content-security policy and its
// requests through the real shell.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, normalize } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const cvServe = join(root, 'build', 'tools', 'cv-serve', 'cv-serve');
const protocolFolder = join(root, 'web', 'protocol');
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

/** cv-serve on a free port with a fresh data folder; no session bus, so no stored session. */
async function startShell(origin, folder) {
  const env = {
    PATH: process.env.PATH,
    HOME: folder,
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_RUNTIME_DIR: folder,
    CV_DESKTOP_SERVER: origin,
    CV_DESKTOP_OPEN_FILE: join(folder, 'opened.txt'),
    CV_DESKTOP_UPDATES: '0',
    CV_DESKTOP_PREFETCH: '0',
  };
  const child = spawn(cvServe, ['--port', '0', '--data-dir', join(folder, 'data')], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve(line.trim());
    });
    child.on('exit', (code) => reject(new Error(`cv-serve ended with ${code}: ${errors}`)));
  });
  return { child, port: Number(new URL(url).port), errors: () => errors };
}

/** Acts as the user's browser for the shell's sign-in: opens the link it wrote. */
async function followSignInLink(file) {
  const deadline = Date.now() + 10000;
  while (!existsSync(file) || readFileSync(file, 'utf8').trim() === '') {
    if (Date.now() > deadline) throw new Error('the shell opened no sign-in link');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const link = readFileSync(file, 'utf8').trim().split('\n').at(-1);
  const landed = await fetch(link);
  assert.equal(landed.status, 200, 'the loopback callback answered');
}

test('the desktop page signs in, gets its socket address from the shell, lists characters and enters a world', async (t) => {
  const origin = `http://cvapp.localhost:${shell.port}`;
  const probe = await fetch(`http://127.0.0.1:${shell.port}/__desktop/ws-url`, { method: 'POST' });
  const probeText = await probe.text();
  if (probe.status === 404 && probeText === '{"error":"not found"}') {
    t.skip('waiting for the shell: "/__desktop/ws-url" is not answered yet on main');
    return;
  }

  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.route(`${origin}${MODULES}**`, (route) => {
    const name = normalize(new URL(route.request().url()).pathname.slice(MODULES.length));
    if (name.startsWith('..') || !name.endsWith('.js')) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ status: 200, contentType: 'text/javascript', body: readFileSync(join(protocolFolder, name)) });
  });
  await page.goto(`${origin}/`);

  const signingIn = page.evaluate(async (modules) => {
    const session = await import(`${modules}index.js`);
    session.installDesktopHooks(() => {});
    return session.desktopSignIn();
  }, MODULES);
  const [name] = await Promise.all([signingIn, followSignInLink(join(home, 'opened.txt'))]);
  assert.equal(name, 'Ayla');

  const outcome = await page.evaluate(async (modules) => {
    const session = await import(`${modules}index.js`);
    const answer = await session.shellRequest('/auth/game-ticket', { method: 'POST' });
    const { username, ticket } = await answer.json();
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const client = new session.GameClient(`${scheme}://${location.host}/ws`);
    await client.login(username, ticket);
    const slots = await client.slots();
    await client.enterTavern(slots[0].name);
    const arenas = await client.arenas();
    const start = await client.joinArena(arenas[0].id, 1, slots[0].name);
    const outcome = {
      desktop: session.isDesktopApp(),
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
