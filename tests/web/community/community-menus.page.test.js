// The community dialogs from the game's own study and tavern in headless Chromium, through
// cv-serve and the fake game server: the study's buttons, a character's Chronicle, and in the
// tavern the Q and C keys and "Create match".
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { answerCommunity } from '../../fakes/fake-community.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { carryGameSocket, root, startBrowserHarness, watchedPage } from '../browser/serve.js';

const output = join(root, 'test-output', 'community');
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('community-menus');
  harness.server.signInRequired = false;
  harness.server.addUser('Ayla', { characters: [testCharacter('Ember', 3, 12)] });
  answerCommunity(harness.server);
});

after(async () => {
  await harness?.close();
});

test('the study and the tavern open the community dialogs', async () => {
  const { server, browser, browserOrigin } = harness;
  const { context, page, problems } = await watchedPage(browser, { viewport: { width: 1280, height: 800 } });
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  const ember = page.locator('.slot-card', { hasText: 'Ember' });
  await ember.waitFor();
  await page.locator('.study-leaderboard').click();
  await page.locator('.leaderboard .community-status', { hasText: 'top 3 of 40' }).waitFor();
  await page.keyboard.press('Escape');
  await ember.locator('button', { hasText: 'Chronicle' }).click();
  await page.locator('.chronicle h3', { hasText: 'Chronicle of Ember' }).waitFor();
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.community-layer').count(), 0);
  assert.equal(await page.locator('.slot-card', { hasText: 'Ember' }).count(), 1, 'still in the study: the button did not play the card');

  await ember.locator('button', { hasText: 'Play' }).click();
  await page.locator('.tavern-head button', { hasText: 'Create match' }).waitFor();
  assert.equal(await page.locator('.tavern-head button', { hasText: 'Create match' }).getAttribute('title'),
    'Create a match: Public (listed for everyone, any mode, bots on or off) or Private (invite-only, 0-8 bots a team); or join a private one with a code');
  await page.screenshot({ path: join(output, 'tavern-community-buttons.png') });
  await page.keyboard.press('q');
  await page.locator('.quests .quest-head').first().waitFor();
  await page.keyboard.press('q');
  assert.equal(await page.locator('.community-layer').count(), 0);
  await page.locator('.tavern-head button', { hasText: 'Create match' }).click();
  await page.locator('.host-form').waitFor();
  await page.keyboard.press('Escape');
  await page.keyboard.press('c');
  await page.locator('.chronicle h3', { hasText: 'Chronicle of Ember' }).waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.chat-input').fill('quick fox');
  assert.equal(await page.locator('.community-layer').count(), 0, 'keys typed into the chat open nothing');
  assert.deepEqual(problems, []);
  await context.close();
});
