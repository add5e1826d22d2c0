// The way the arena's page tests get into a match: a fresh page signed in as Ayla, playing
// Ember in Fort Caldera as Chaos, and a wait on the arena screen's diagnostic state.
import assert from 'node:assert/strict';
import { carryGameSocket, watchedPage } from '../browser/serve.js';

const VIEWPORT = { width: 1024, height: 640 };

/** @param {import('playwright-core').Page} page @param {(state: any) => boolean} check @param {string} what */
export async function untilArena(page, check, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let state;
  while (Date.now() < deadline) {
    state = await page.evaluate(() => globalThis.cvArena?.state() ?? null);
    if (state && check(state)) return state;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${what}; the screen's state: ${JSON.stringify(state)}`);
}

/**
 * @param {any} harness from `startBrowserHarness`
 * @param {{ touch: boolean, setup: (options: { touch: boolean }) => void }} options the page's
 *   set-up script, run before the page's own with { touch }
 */
export async function enterFortCaldera(harness, { touch, setup }) {
  const { server, browser, browserOrigin } = harness;
  const watched = await watchedPage(browser, { viewport: VIEWPORT, hasTouch: touch });
  const { page } = watched;
  await page.addInitScript(setup, { touch });
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/?diag=1`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  await page.locator('.slot-card', { hasText: 'Ember' }).locator('button', { hasText: 'Play' }).click();
  await page.locator('.arena-card', { hasText: 'Fort Caldera' }).click();
  await page.locator('.team-button[data-team="1"]').click();
  await page.locator('.enter-arena').click();
  await page.locator('.arena-screen .arena-line', { hasText: 'Entered Fort Caldera' }).waitFor();
  await page.locator('.arena-loading').waitFor({ state: 'detached' });
  await untilArena(page, (state) => state.frames > 2, 'frames are drawn');
  return watched;
}
