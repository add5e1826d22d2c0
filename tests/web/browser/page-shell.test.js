// The real page in headless Chromium against cv-serve and the fake live and game server: the
// first visit's interface decision, the local sign-in to the character screen, a dropped
// connection that heals, and the page's own error reports. The page opens on
// "cvapp.localhost" for the desktop program and on 127.0.0.1 for a browser.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { FAKE_BUILD, startFakeGameServer, testCharacter } from '../../fakes/fake-game-server.js';
import { carryGameSocket, closeLeftPages, cvServe, followSignInLink, root, startShell, watchedPage } from './serve.js';

const output = join(root, 'test-output');
const VIEWPORT = { width: 1280, height: 800 };

let server;
let shell;
let browser;

before(async () => {
  assert.ok(existsSync(cvServe), `${cvServe} is missing: run scripts/build first`);
  mkdirSync(output, { recursive: true });
  server = await startFakeGameServer();
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3), null, testCharacter('Frost', 3, 5)] });
  shell = await startShell(server.origin, mkdtempSync(join(tmpdir(), 'cv-page-shell-')));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
});

afterEach(() => closeLeftPages(browser));

after(async () => {
  await browser?.close();
  shell?.child.kill();
  await server?.close();
});

const desktopOrigin = () => `http://cvapp.localhost:${shell.port}`;
const browserOrigin = () => `http://127.0.0.1:${shell.port}`;

/** A fresh profile; `firstRunTest` lets the automated browser take the first-run decision. */
function freshPage({ firstRunTest = false, viewport = VIEWPORT } = {}) {
  return watchedPage(browser, { viewport }, firstRunTest ? () => localStorage.setItem('cv.firstRun.test', '1') : null);
}

const storage = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])));

/** Signs in through the local form of a development server and waits for the characters. */
async function signIn(page) {
  await page.goto(`${browserOrigin()}/`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();
}

describe('first visit', () => {
  test('the desktop program\'s first visit takes the decision once and stores it', async () => {
    const { context, page, problems } = await freshPage({ firstRunTest: true });
    await page.goto(`${desktopOrigin()}/`);
    await page.locator('.login').waitFor();
    const stored = await storage(page);
    assert.equal(stored['cv.ui'], 'hybrid');
    assert.equal(stored['cv.ui.alt'], 'hybrid');
    assert.match(stored['cv.firstRun'], /^new \d{4}-\d{2}-\d{2}$/);
    assert.equal(stored['cv.firstRun'].slice(4), new Date().toISOString().slice(0, 10));
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('desktop-app')), true);
    assert.equal(await page.locator('.ui-toggle button.on').textContent(), 'Hybrid (Classic menus, Modern arena)');
    assert.equal(await page.locator('.mode-hint').textContent(), 'The Hybrid screens open once you are signed in.');

    await page.evaluate(() => localStorage.setItem('cv.firstRun', 'new 2000-01-01'));
    await page.reload();
    await page.locator('.login').waitFor();
    assert.equal((await storage(page))['cv.firstRun'], 'new 2000-01-01', 'taken once per profile');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('an automated browser without the test switch takes no decision', async () => {
    const { context, page } = await freshPage();
    await page.goto(`${browserOrigin()}/`);
    await page.locator('.login').waitFor();
    const stored = await storage(page);
    assert.equal(stored['cv.ui'], undefined);
    assert.equal(stored['cv.firstRun'], undefined);
    assert.equal(await page.locator('.ui-toggle button.on').textContent(), 'Modern');
    await context.close();
  });
});

describe('signed in through the browser edition', () => {
  before(() => {
    server.signInRequired = false;
  });
  after(() => {
    server.signInRequired = true;
  });

  test('sign-in reaches the character screen; screenshots of both screens', async () => {
    const { context, page, problems } = await freshPage();
    await carryGameSocket(page, server.wsOrigin);
    const titleRequests = [];
    let releaseTitle;
    const titleHeld = new Promise((resolve) => { releaseTitle = resolve; });
    await page.route(/\/art\/login-logo/, async (route) => {
      titleRequests.push(route.request().url());
      await titleHeld;
      await route.continue();
    });
    await page.goto(`${browserOrigin()}/`);
    await page.locator('.login-subtitle', { hasText: 'Browser edition - development server' }).waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('name')), 'username');

    // The title's box has its size while the picture loads and after it, so nothing under it moves.
    const boxes = () => page.evaluate(() => ['.login-title', 'input[name="username"]'].map((selector) => {
      const { x, y, width, height } = document.querySelector(selector).getBoundingClientRect();
      return { x, y, width, height };
    }));
    const loading = await boxes();
    assert.ok(loading[0].height > 100, `the title's box is ${loading[0].height} pixels high before its picture`);
    releaseTitle();
    await page.waitForFunction(() => {
      const picture = document.querySelector('.login-title img');
      return !picture || picture.complete;
    });
    assert.deepEqual(await boxes(), loading);

    // With no sign-in to wait for, a Classic interface opens its own sign-in dialog; this server
    // has no Classic pictures, so the panel says so and "Switch to Modern" brings the form back.
    await page.locator('.ui-toggle button[data-mode="hybrid"]').click();
    await page.locator('.classic-failure button', { hasText: 'Switch to Modern' }).click();
    await page.locator('form.sign-in-form input[name="username"]').waitFor();
    assert.equal(await page.locator('.classic-failure').count(), 0);
    await page.screenshot({ path: join(output, 'sign-in-1280x800.png') });
    await page.setViewportSize({ width: 960, height: 600 });
    assert.equal(await page.evaluate(() => document.getElementById('app').scrollHeight <= innerHeight), true,
      'the sign-in screen fits a 960 by 600 window');
    await page.setViewportSize(VIEWPORT);

    await signIn(page);
    assert.deepEqual(await page.locator('.slot-card').evaluateAll((cards) => cards.map((card) => card.querySelector('.slot-name')?.textContent ?? card.textContent)),
      ['Ember', '+ New character', 'Frost', '+ New character', '+ New character', '+ New character']);
    assert.equal(await page.locator('.top-bar-account').textContent(), 'Ayla');
    assert.equal((await storage(page))['cv.user'], 'Ayla');
    assert.equal(await page.evaluate(() => globalThis.cvApp.client.username), 'Ayla');
    assert.deepEqual(await page.evaluate(() => {
      const { cvApp } = globalThis;
      const audio = cvApp.audio;
      const kept = Reflect.set(cvApp, 'audio', null);
      return { engine: typeof audio?.music === 'function', same: cvApp.audio === audio, kept };
    }), { engine: true, same: true, kept: false }, 'cvApp.audio is the page\'s one sound engine, read-only');
    await page.screenshot({ path: join(output, 'characters-1280x800.png') });

    // The menu works from the keyboard.
    await page.locator('.menu-button').focus();
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Classic (retail 640x480)');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.menu').isHidden(), true);
    // Escape on the button closes it too, and so does the focus leaving it.
    await page.keyboard.press('Enter');
    await page.locator('.menu-button').focus();
    assert.equal(await page.locator('.menu').isVisible(), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.menu').isHidden(), true);
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('menu-button')), true);
    await page.keyboard.press('Enter');
    await page.locator('.slot-card button').first().focus();
    assert.equal(await page.locator('.menu').isHidden(), true);

    // Nothing sticks out at the smaller window size.
    await page.setViewportSize({ width: 960, height: 600 });
    assert.equal(await page.evaluate(() => document.getElementById('app').scrollWidth <= innerWidth), true);
    const [signedIn] = server.messagesOf('authenticate').filter((m) => m.username === 'Ayla');
    assert.equal(signedIn.password, 'throwaway');

    // Back on the sign-in screen the title is not asked for again.
    const titleAsked = titleRequests.length;
    await page.setViewportSize(VIEWPORT);
    await page.locator('.menu-button').click();
    await page.locator('.menu-item', { hasText: 'Log out' }).click();
    await page.locator('.login-title').waitFor();
    await page.waitForTimeout(200);
    assert.equal(titleRequests.length, titleAsked, 'the title is asked for once per page');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a dropped connection shows the reconnect state and resumes when the server is back', async () => {
    const heard = server.since();
    const { context, page, problems } = await freshPage();
    const link = await carryGameSocket(page, server.wsOrigin);
    await signIn(page);
    const opened = link.opened;

    await page.evaluate(() => { document.documentElement.dataset.theme = 'light'; });
    link.down = true;
    server.dropAll();
    const overlay = page.locator('.reconnect-overlay');
    await overlay.waitFor({ timeout: 10000 });
    assert.equal(await page.locator('.reconnect-title').textContent(), 'Connection lost — reconnecting…');
    assert.ok(['waiting', 'trying'].includes(await page.evaluate(() => globalThis.cvApp.reconnecting)));

    // Readable in the light theme, whatever is under the overlay; modal for the keyboard.
    const contrasts = await page.evaluate(overlayContrasts);
    for (const [what, ratio] of Object.entries(contrasts)) assert.ok(ratio >= 4.5, `${what} contrast ${ratio.toFixed(2)}`);
    const inOverlay = () => page.evaluate(() => Boolean(document.activeElement?.closest('.reconnect-overlay')));
    assert.equal(await inOverlay(), true);
    for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Tab']) {
      await page.keyboard.press(key);
      assert.equal(await inOverlay(), true, `the focus stays in the overlay after ${key}`);
    }
    assert.equal(await page.evaluate(() => document.getElementById('app').inert), true);

    link.down = false;
    // Pressed, unless the next try of its own got there first (the press itself is a DOM test's).
    const pressed = page.locator('.reconnect-now:not([disabled])').click({ timeout: 10000 }).catch(() => {});
    await overlay.waitFor({ state: 'detached', timeout: 10000 });
    await pressed;
    assert.equal(await page.evaluate(() => globalThis.cvApp.reconnecting), 'idle');
    assert.equal(await page.evaluate(() => document.getElementById('app').inert), false);
    await page.locator('.ui-mode-notice', { hasText: 'Reconnected.' }).waitFor();
    await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();
    assert.ok(link.opened > opened, 'a new connection was made');
    assert.ok(heard.messagesOf('tokenResume').some((m) => m.username === 'Ayla'), 'the resume token was tried first');
    await waitUntil(() => heard.clientErrors().some((r) => r.source === 'reconnect-report'));
    const report = heard.clientErrors().find((r) => r.source === 'reconnect-report');
    assert.match(report.message, /^\[reconnect\] close 1001 .*; back after \d+\.\d s, \d+ attempts?$/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

test('a thrown error in the page reaches "/api/client-error" once', async () => {
  const { context, page } = await freshPage();
  await page.goto(`${browserOrigin()}/`);
  await page.locator('.login').waitFor();
  const before = server.clientErrors.length;
  await page.evaluate(() => {
    for (const delay of [0, 20, 40]) setTimeout(() => { throw new Error('page shell test error'); }, delay);
  });
  await waitUntil(() => server.clientErrors.length > before);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const reports = server.clientErrors.slice(before);
  assert.equal(reports.length, 1);
  const build = await page.evaluate(() => document.querySelector('meta[name="build-id"]').content);
  assert.deepEqual({ ...reports[0], stack: undefined, source: undefined }, {
    kind: 'error',
    message: 'Uncaught Error: page shell test error',
    build,
    page: '/',
    stack: undefined,
    source: undefined,
  });
  assert.match(reports[0].stack, /page shell test error/);
  assert.notEqual(build, FAKE_BUILD);
  await context.close();
});

// Last: once the shell holds a session, every page of this shell is signed in.
test('in the desktop program "Sign in with Discord" signs in through the shell and reaches the characters', async () => {
  const { context, page, problems } = await freshPage();
  await page.goto(`${desktopOrigin()}/`);
  const signInRequests = [];
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/__desktop/sign-in') signInRequests.push(request);
  });
  await page.locator('a[href="/auth/discord"]').click();
  const waiting = page.locator('.status', { hasText: 'Finish signing in with Discord in your browser, then come back here.' });
  await waiting.waitFor();
  await page.locator('a[href="/auth/discord"]').click();
  await page.waitForTimeout(300);
  assert.equal(signInRequests.length, 1, 'a second click does not ask the shell again');
  assert.equal(await waiting.count(), 1, 'the first sign-in goes on, with no error');
  await followSignInLink(join(shell.folder, 'opened.txt'));
  await page.locator('.signed-in-as', { hasText: 'Ayla' }).waitFor();
  assert.equal(await page.locator('.status').textContent(), '', 'the waiting text is gone');
  await page.locator('button.primary', { hasText: 'Enter' }).click();
  await page.locator('.slot-card', { hasText: 'Ember' }).waitFor();
  assert.ok(server.received.some((entry) => entry.connection.wsTicket), 'the socket address came from the shell');
  assert.deepEqual(problems, []);
  await context.close();
});

/**
 * Runs in the page: the contrast of the overlay's texts and button against its background,
 * laid over black and over white, the worse of the two.
 */
function overlayContrasts() {
  const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const ratio = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  const [r, g, b, alpha = 1] = channels(getComputedStyle(document.querySelector('.reconnect-overlay')).backgroundColor);
  const over = (under) => [r, g, b].map((value, i) => value * alpha + under[i] * (1 - alpha));
  const colourOf = (selector, property) => channels(getComputedStyle(document.querySelector(selector))[property]).slice(0, 3);
  const worst = (colour) => Math.min(ratio(colour, over([0, 0, 0])), ratio(colour, over([255, 255, 255])));
  return {
    title: worst(colourOf('.reconnect-title', 'color')),
    detail: worst(colourOf('.reconnect-detail', 'color')),
    'button text': worst(colourOf('.reconnect-now', 'color')),
    'button edge': worst(colourOf('.reconnect-now', 'borderTopColor')),
  };
}

async function waitUntil(check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
