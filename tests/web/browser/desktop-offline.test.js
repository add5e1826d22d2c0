// The desktop page in headless Chromium with the live server away: cv-serve's live server is
// a loopback port where nothing listens. The page offers the Discord sign-in with a status
// line that says so, never the local form, and names itself a Linux app.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { cvServe, startShell, watchedPage } from './serve.js';

let shell;
let browser;
let folder;

/** A loopback port that was free a moment ago and has nobody listening now. */
async function closedPort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  folder = mkdtempSync(join(tmpdir(), 'cv-offline-'));
  shell = await startShell(`http://127.0.0.1:${await closedPort()}`, folder);
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
});

test('with the live server away the desktop page shows the Discord panel with a status line, and its button signs in', async () => {
  const { context, page, problems } = await watchedPage(browser, { viewport: { width: 1280, height: 800 } });
  try {
    await page.goto(`http://cvapp.localhost:${shell.port}/`);
    const status = page.locator('.login .status');
    await status.filter({ hasText: 'cannot be reached' }).waitFor();
    assert.equal(await status.textContent(), 'The game server cannot be reached. Check your connection, then try again.');
    assert.match(await status.getAttribute('class'), /\berror\b/);
    assert.equal(await page.locator('input[name="username"], input[name="password"]').count(), 0, 'no local form');
    await page.locator('.desktop-edition').filter({ hasText: /^Linux app/ }).waitFor();
    assert.match(await page.locator('.desktop-edition').textContent(), /^Linux app 0\.2\.26$/);
    assert.match(await page.locator('.desktop-hint').textContent(), /^Sign-in opens in your web browser\./);

    await page.locator('a', { hasText: 'Sign in with Discord' }).click();
    await page.locator('.login .status', { hasText: 'Finish signing in with Discord in your browser' }).waitFor();
    const opened = join(folder, 'opened.txt');
    for (let i = 0; i < 100 && !existsSync(opened); i++) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.match(readFileSync(opened, 'utf8'), /^http:\/\/127\.0\.0\.1:\d+\/auth\/desktop\/start\?port=\d+&challenge=/, 'the shell began the browser sign-in');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('in a browser the same unreachable session still gives the local form of a development server', async () => {
  const { context, page } = await watchedPage(browser, { viewport: { width: 1280, height: 800 } });
  try {
    await page.goto(`http://127.0.0.1:${shell.port}/`);
    await page.locator('input[name="username"]').waitFor();
    assert.equal(await page.locator('.login-subtitle').textContent(), 'Browser edition - development server');
  } finally {
    await context.close();
  }
});
