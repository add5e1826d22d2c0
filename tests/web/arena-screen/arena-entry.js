// The way the arena's page tests get into a match: the fake game server's Ayla with Ember, who
// has Spark and Flame Dart ready, a fresh page in Fort Caldera as Chaos, and a wait on the
// arena screen's diagnostic state.
import assert from 'node:assert/strict';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { carryGameSocket, watchedPage } from '../browser/serve.js';

const VIEWPORT = { width: 1024, height: 640 };

/**
 * Ayla's account with Ember, the spells Spark and Flame Dart on her bar, and Fort Caldera served.
 * @param {import('../../fakes/fake-game-server.js').FakeGameServer} server
 * @param {{ flags?: number }} [account]
 */
export function serveEmber(server, { flags = 0 } = {}) {
  server.signInRequired = false;
  const spells = new SpellFileBuilder(4, 1)
    .record(1, 'Spark', PROJECTILE).record(2, 'Flame Dart', PROJECTILE)
    .list(1, 'Fire Law', { 1: 1, 2: 2 })
    .classTable('magician', [1])
    .build();
  server.gameFiles.putDerived('spells', { ...spells, lists: spells.lists.map(({ nameField, ...list }) => list) });
  const ember = { ...testCharacter('Ember', 0, 3), lists: Uint8Array.of(1, 0, 0, 0, 0, 0, 0, 0, 0, 0), listLevels: Uint8Array.of(2, 0, 0, 0, 0, 0, 0, 0, 0, 0) };
  ember.spellKeys = [{ spell: 1 }, { spell: 2 }];
  server.addUser('Ayla', { characters: [ember], flags });
  server.serveArena(1);
}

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
