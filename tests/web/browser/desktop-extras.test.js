// The page-shell features beside every screen, in headless Chromium against cv-serve and the
// fake game server: the update banner and the quit dialog of the desktop program, the quit
// button of a browser, the inactivity warning, the server's announcements and the settings
// that follow the account. Screenshots go to test-output/.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';
import { carryGameSocket, cvServe, root, startShell } from './serve.js';

const output = join(root, 'test-output');
const VIEWPORT = { width: 1280, height: 800 };

let server;
let shell;
let browser;

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  mkdirSync(output, { recursive: true });
  server = await startFakeGameServer();
  server.signInRequired = false;
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3)] });
  shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-page-extras-')));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

/** A fresh profile; `stored` goes into the page's storage before its first script. */
async function freshPage(stored = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript((entries) => {
    if (sessionStorage.getItem('stored')) return;
    sessionStorage.setItem('stored', '1');
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, stored);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  return { context, page, problems };
}

describe('the desktop program', () => {
  test('a ready update is offered; "Later" posts "update/later" to the shell and leaves a note', async () => {
    const { context, page, problems } = await freshPage();
    // cv-serve runs without updates: its status is "off". Here it has one ready.
    await page.route(/\/__desktop\/update$/, (route) => route.fulfill({
      status: 200,
      contentType: 'application/json',
      body: JSON.stringify({ current: '0.2.26', deferred: false, state: 'ready', version: '0.2.27', notes: '<b>notes</b>' }),
    }));
    const answers = [];
    page.on('response', (response) => {
      if (response.url().includes('/__desktop/update/')) answers.push(`${response.request().method()} ${new URL(response.url()).pathname} ${response.status()}`);
    });
    await page.goto(`http://cvapp.localhost:${shell.port}/`);
    const banner = page.locator('.cv-update[role="status"]');
    await banner.waitFor({ timeout: 10000 });
    assert.equal(await banner.locator('.cv-update-text').textContent(), 'Update 0.2.27 is ready: Restart now, or it installs when you close Corvantis');
    const box = await banner.boundingBox();
    assert.equal(Math.round(box.y), 10);
    assert.ok(Math.abs(box.x + box.width / 2 - VIEWPORT.width / 2) <= 1, 'at the top centre');
    await page.screenshot({ path: join(output, 'desktop-update-banner.png') });

    await banner.locator('.cv-update-later').click();
    await page.locator('.cv-update-note', { hasText: "Update 0.2.27 installs when you close Corvantis. Don't reopen it while the installer's bar shows." }).waitFor();
    await page.waitForFunction(() => document.querySelector('.cv-update button') === null);
    assert.deepEqual(answers, ['POST /__desktop/update/later 200'], 'cv-serve took "Later"');
    await banner.waitFor({ state: 'detached', timeout: 10000 });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('"Quit" asks the shell to close, which it does', async () => {
    const own = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-page-quit-')));
    const ended = new Promise((resolve) => own.child.on('exit', (code) => resolve(code)));
    const { context, page } = await freshPage();
    await page.goto(`http://cvapp.localhost:${own.port}/`);
    await page.locator('.login .quit-game', { hasText: 'Quit game' }).click();
    const dialog = page.locator('.quit-overlay .quit-panel[role="dialog"]');
    await dialog.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Quit');
    await page.screenshot({ path: join(output, 'desktop-quit-dialog.png') });
    await dialog.locator('button', { hasText: 'Quit' }).click();
    assert.equal(await ended, 0, 'cv-serve ends on the quit request as the program does');
    assert.equal(await dialog.locator('[role="status"]').textContent(), 'Closing…');
    await context.close();
  });
});

describe('a browser', () => {
  test('the quit button shows only with "cv.quitButton" set to "1", and its "Quit" fails with the close-the-window text', async () => {
    const plain = await freshPage();
    await plain.page.goto(`http://127.0.0.1:${shell.port}/`);
    await plain.page.locator('.login').waitFor();
    assert.equal(await plain.page.locator('.quit-game').count(), 0);
    await plain.context.close();

    const { context, page, problems } = await freshPage({ 'cv.quitButton': '1' });
    // A browser's web server has no desktop requests: cv-serve would end on this one.
    await page.route(/\/__desktop\/quit$/, (route) => route.fulfill({ status: 404, contentType: 'application/json', body: '{"error":"not found"}' }));
    await page.goto(`http://127.0.0.1:${shell.port}/`);
    await page.locator('.login .quit-game').click();
    await page.locator('.quit-panel button', { hasText: 'Quit' }).click();
    await page.locator('.quit-panel [role="status"]', { hasText: 'The game could not close itself: close its window instead.' }).waitFor();
    assert.equal(await page.locator('.quit-panel button', { hasText: 'Quit' }).isEnabled(), true);
    await page.keyboard.press('Escape');
    await page.locator('.quit-overlay').waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('quit-game')), true);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('signed in: the inactivity warning, an announcement, and the settings that follow the account', async () => {
    const { context, page, problems } = await freshPage({ 'cv.chat.to': 'Frère Jacques' });
    await carryGameSocket(page, server.wsOrigin);
    await page.goto(`http://127.0.0.1:${shell.port}/`);
    await page.locator('input[name="username"]').fill('Ayla');
    await page.locator('input[name="password"]').fill('throwaway');
    await page.locator('input[name="password"]').press('Enter');
    await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();

    // A new account: the device's settings go up, in ASCII.
    const saved = server.nextMessage('prefsSave');
    server.broadcast({ type: 'prefsState', flags: 1 | 2, json: JSON.stringify({ keys: {}, chars: ['ember'] }) });
    assert.equal((await saved).json, '{"keys":{"cv.chat.to":"Fr\\u00e8re Jacques"}}');
    // The account's copy wins afterwards.
    server.broadcast({ type: 'prefsState', flags: 1, json: JSON.stringify({ keys: { 'cv.chat.c.ember': '{"perCharacter":true}' }, chars: ['ember'] }) });
    await page.waitForFunction(() => localStorage.getItem('cv.chat.c.ember') === '{"perCharacter":true}' && localStorage.getItem('cv.chat.to') === null);

    server.broadcast({ type: 'idleNotice', flags: 1, seconds: 45, minutes: 30 });
    const warning = page.locator('.idle-warning[role="alert"]');
    await warning.waitFor();
    assert.equal(await warning.locator('.idle-warning-title').textContent(), 'Are you still there?');
    const countdown = /^You'll be signed out for inactivity in (\d+) s - move the mouse or press a key to stay\.$/.exec(await warning.locator('.idle-warning-text').textContent());
    assert.ok(countdown && Number(countdown[1]) <= 45 && Number(countdown[1]) >= 30, String(countdown));
    await page.screenshot({ path: join(output, 'idle-warning.png') });
    const activity = server.nextMessage('activity');
    await page.mouse.move(200, 200);
    await page.mouse.move(300, 260);
    await warning.waitFor({ state: 'detached' });
    await activity;

    server.broadcast({ type: 'announcement', at: Math.floor(Date.now() / 1000), text: 'The <b>arena</b> restarts in 5 minutes.' });
    const announcement = page.locator('.announcements .announcement');
    await announcement.waitFor();
    assert.equal(await announcement.locator('.an-text').textContent(), 'The <b>arena</b> restarts in 5 minutes.');
    assert.equal(await announcement.locator('b').count(), 0);
    await page.screenshot({ path: join(output, 'server-announcement.png') });
    await announcement.locator('.an-close').click();
    await page.locator('.announcements').waitFor({ state: 'detached' });
    assert.deepEqual(problems, []);
    await context.close();
  });
});
