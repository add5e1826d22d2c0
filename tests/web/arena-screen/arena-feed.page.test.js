// The Modern arena feed in headless Chromium against cv-serve and the fake servers: a kill
// shows in the feed on the right of the view and, with "Also keep these in chat" off, not in
// the chat box. A screenshot is kept in test-output/arena-feed/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera } from './arena-page.js';

const output = join(root, 'test-output', 'arena-feed');
const BOT_BIRCH = 22;
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('arena-feed');
});

after(async () => {
  await harness?.close();
});

test('a kill shows in the feed on the right and, kept out of the chat, not in the chat box', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, {
    viewport: { width: 1280, height: 800 },
    setup: () => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.hud.arenaFeed', 'kills');
      localStorage.setItem('cv.hud.arenaFeedChat', '0');
    },
  });
  harness.server.sendToArena({ type: 'playerDeath', victimId: BOT_BIRCH, killerId: 1 }, { type: 'kill', victimId: BOT_BIRCH, killerId: 1, spellId: 0, cause: 0, spree: 0, credit: null });
  const row = page.locator('.arena-feed .af-line', { hasText: 'You killed Bot Birch!' });
  await row.waitFor();
  const box = await page.locator('.arena-feed').boundingBox();
  assert.ok(box && box.x > 640, `the feed sits on the right half: ${JSON.stringify(box)}`);
  assert.equal(await page.locator('.game-chat', { hasText: 'You killed Bot Birch!' }).count(), 0, 'the chat box leaves it out');
  assert.equal(await page.locator('.game-chat', { hasText: 'Entered Fort Caldera' }).count(), 1, 'a line the feed does not take stays in the chat');
  assert.equal(await page.locator('.cast-block:visible').count(), 0, 'no cast-block line before the server told the vitals');
  await page.screenshot({ path: join(output, 'kill-in-feed-1280x800.png') });
  assert.deepEqual(problems, []);
  await context.close();
});
