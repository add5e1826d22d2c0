// What the page tests in headless Chromium stand on: cv-serve on a free port with a fresh data
// folder and the fake live server as its live server, and the game socket of a browser page.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import WebSocket from 'ws';
import { startFakeGameServer } from '../../fakes/fake-game-server.js';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const cvServe = join(root, 'build', 'tools', 'cv-serve', 'cv-serve');

/**
 * cv-serve with the fake as its live server; no session bus, so no stored session.
 * @param {string} origin the fake live server
 * @param {string} folder a fresh folder for the data and the opened links
 */
export async function startShell(origin, folder) {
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
  return { child, port: Number(new URL(url).port), errors: () => errors, folder };
}

/**
 * Acts as the user's browser for the shell's sign-in: opens the link it wrote.
 * @param {string} file the shell's CV_DESKTOP_OPEN_FILE
 */
export async function followSignInLink(file) {
  const deadline = Date.now() + 10000;
  while (!existsSync(file) || readFileSync(file, 'utf8').trim() === '') {
    if (Date.now() > deadline) throw new Error('the shell opened no sign-in link');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const link = readFileSync(file, 'utf8').trim().split('\n').at(-1);
  const landed = await fetch(link);
  assert.equal(landed.status, 200, 'the loopback callback answered');
}

/**
 * In a browser the page opens its socket on its own host, "/ws", which the live server
 * answers. cv-serve has no WebSocket, so the test carries the page's socket to the fake's.
 * While `down` is set, new sockets are closed at once, as by a server that is away.
 * @param {import('playwright-core').Page} page
 * @param {string} wsOrigin the fake's "ws://" origin
 */
export async function carryGameSocket(page, wsOrigin) {
  const link = { down: false, opened: 0 };
  await page.routeWebSocket(/\/ws(\?.*)?$/, (route) => {
    if (link.down) {
      route.close({ code: 1013, reason: 'server away' });
      return;
    }
    link.opened += 1;
    const upstream = new WebSocket(`${wsOrigin}/ws`);
    const waiting = [];
    upstream.on('open', () => {
      for (const message of waiting.splice(0)) upstream.send(message);
    });
    route.onMessage((message) => {
      if (upstream.readyState === WebSocket.OPEN) upstream.send(message);
      else waiting.push(message);
    });
    upstream.on('message', (data, binary) => route.send(binary ? data : data.toString()));
    // A close without a close frame (1006) cannot be sent on: the page sees "going away".
    upstream.on('close', (code, reason) => route.close({ code: code === 1005 || code === 1006 ? 1001 : code, reason: reason.toString() }));
    upstream.on('error', () => route.close({ code: 1011, reason: 'upstream failed' }));
    route.onClose(() => upstream.close());
  });
  return link;
}

/**
 * A page in a fresh browser profile that records the page's errors and every refusal of the
 * content-security policy in `problems`.
 * @param {import('playwright-core').Browser} browser
 * @param {import('playwright-core').BrowserContextOptions} options
 * @param {(() => void) | null} [initScript] run in the page before its own scripts
 */
export async function watchedPage(browser, options, initScript = null) {
  const context = await browser.newContext(options);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && /Content Security Policy|Refused to/.test(message.text())) problems.push(message.text());
  });
  return { context, page, problems };
}

/**
 * Closes the pages a test left open. A test that fails before it closes its page would leave
 * it signed in and drawing beside the later tests, in the arena hearing what they send.
 * @param {import('playwright-core').Browser | undefined} browser
 */
export async function closeLeftPages(browser) {
  await Promise.all((browser?.contexts() ?? []).map((context) => context.close()));
}

/**
 * The fake game server, cv-serve in a fresh folder with it as the live server, and Chromium.
 * @param {string} name names the folder
 */
export async function startBrowserHarness(name) {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  const server = await startFakeGameServer();
  const shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), `cv-${name}-`)));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  return {
    server,
    shell,
    browser,
    desktopOrigin: `http://cvapp.localhost:${shell.port}`,
    browserOrigin: `http://127.0.0.1:${shell.port}`,
    async close() {
      await browser.close();
      shell.child.kill();
      await server.close();
    },
  };
}
