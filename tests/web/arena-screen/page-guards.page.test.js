// What the page does around a match, in headless Chromium against cv-serve and the fake game
// server: the browser asks before a reload takes the player out of the arena (unless
// "cv.confirmLeave" is "false"); in fullscreen during a match the keyboard lock holds the
// shortcut keys and the bound ones, and lets go outside the match; the root element is marked
// "touch-ui" when touch controls are on, so the server hears of touch play. The browser's
// keyboard lock and fullscreen element are stood in for by the test.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { carryGameSocket, watchedPage } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera } from './arena-page.js';

let harness;

before(async () => {
  harness = await emberInFortCaldera('page-guards');
});

after(async () => {
  await harness?.close();
});

/** Records the page's keyboard-lock calls, and lets the test say what is in fullscreen. */
function standIns() {
  localStorage.setItem('cv.view.threads', '1');
  globalThis.__locks = [];
  Object.defineProperty(navigator, 'keyboard', {
    value: {
      lock: async (codes) => { globalThis.__locks.push(codes); },
      unlock: () => { globalThis.__locks.push(null); },
    },
  });
  Object.defineProperty(Document.prototype, 'fullscreenElement', { get: () => (globalThis.__fullscreen ? document.body : null) });
}

/** @param {import('playwright-core').Page} page @param {(locks: any[]) => boolean} check @param {string} what */
async function untilLocks(page, check, what) {
  const deadline = Date.now() + 5000;
  let locks = [];
  while (Date.now() < deadline) {
    locks = await page.evaluate(() => globalThis.__locks);
    if (check(locks)) return locks;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the locks: ${JSON.stringify(locks)}`);
}

test('during a match: the question before leaving, and the keyboard lock in fullscreen', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, { setup: standIns });
  try {
    await page.evaluate(() => { globalThis.__fullscreen = true; });
    const locks = await untilLocks(page, (seen) => Array.isArray(seen.at(-1)), 'the keys are locked in fullscreen');
    const locked = locks.at(-1);
    for (const code of ['KeyW', 'KeyT', 'KeyN', 'KeyQ', 'KeyR', 'Tab', 'Digit1', 'Digit9', 'KeyE', 'Space', 'KeyS']) assert.ok(locked.includes(code), code);
    for (const code of ['Escape', 'F11', 'Mouse0']) assert.equal(locked.includes(code), false, code);
    await page.evaluate(() => { globalThis.__fullscreen = false; });
    await untilLocks(page, (seen) => seen.at(-1) === null, 'leaving fullscreen unlocks');

    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss().catch(() => {});
    });
    await page.reload({ timeout: 3000 }).catch(() => {});
    assert.deepEqual(asked, ['beforeunload'], 'the browser asks before the reload');
    assert.equal(await page.evaluate(() => globalThis.cvApp.place), 'arena', 'staying keeps the match');

    await page.evaluate(() => localStorage.setItem('cv.confirmLeave', 'false'));
    await page.reload();
    assert.deepEqual(asked, ['beforeunload'], 'no question with "cv.confirmLeave" false');
    await page.locator('input[name="username"]').waitFor();
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('touch controls on mark the page "touch-ui", and the server hears of touch play', async () => {
  const { server, browser, browserOrigin } = harness;
  const { context, page } = await watchedPage(browser, { viewport: { width: 1024, height: 640 } });
  await carryGameSocket(page, server.wsOrigin);
  try {
    await page.goto(`${browserOrigin}/?touch`);
    await page.locator('input[name="username"]').waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('touch-ui')), true);
    assert.ok(await page.evaluate(() => globalThis.cvApp.audio), 'the diagnostic handle has the sound engine');
    await page.goto(`${browserOrigin}/`);
    await page.locator('input[name="username"]').waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('touch-ui')), false);
    await page.evaluate(() => localStorage.setItem('cv.touch', 'on'));
    await page.reload();
    await page.locator('input[name="username"]').fill('Ayla');
    await page.locator('input[name="password"]').fill('throwaway');
    await page.locator('input[name="password"]').press('Enter');
    const report = await server.waitFor('interfaceMode', (message) => message.ui === 2);
    assert.equal(report.ui, 2, 'touch');
  } finally {
    await context.close();
  }
});
