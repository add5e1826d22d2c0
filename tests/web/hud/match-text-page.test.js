// The match text's harness page in headless Chromium: every panel built from the fixture table
// and scripted lines, read back and photographed (kept under test-output/hud/, never compared
// pixel by pixel).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { openHarnessPage } from './harness/browser.js';

const output = fileURLToPath(new URL('../../../test-output/hud/', import.meta.url));

let harness;
let page;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await openHarnessPage('match-text.html', { width: 1320, height: 1000 });
  page = harness.page;
});

after(() => harness?.close());

const text = (selector) => page.locator(selector).first().textContent();
const shot = (panel) => page.locator(`[data-panel="${panel}"]`).screenshot({ path: join(output, `${panel}.png`) });

describe('match text harness', () => {
  test('both scoreboards show the hidden bots; the results title and its lines', async () => {
    assert.equal(await text('#sb-classic .sb-hidden'), '2 bots hidden (Options: Show bots on the scoreboard)');
    assert.equal(await text('#sb-classic tfoot td'), 'Chaos (4)');
    assert.equal(await text('#sb-beta .sb-hidden'), '2 bots hidden');
    assert.equal(await page.locator('#sb-beta').getAttribute('class'), 'scoreboard sb-beta');
    assert.equal(await text('#results h2.res-title'), 'CHAOS HAS TRIUMPHED!');
    assert.match(await text('#results .res-exp'), /Adjusted -- More than 1\/2 from Shrines/);
    assert.match(await text('#results .res-exp'), /too few players for experience/);
    assert.equal(await text('#results .res-next'), 'Next match in 30 s');
    await shot('scoreboard');
    await shot('scoreboard-beta');
    await shot('results');
  });

  test('the chat box with an unread badge and " x3"; the feed with " x2"', async () => {
    assert.equal(await text('.game-chat [data-tab="chat"] .tab-unread'), '3');
    assert.equal(await page.locator('.game-chat [data-tab="chat"]').getAttribute('aria-label'), 'Chat, 3 unread');
    assert.equal(await text('.game-chat .chat-rep'), ' x3');
    assert.equal(await page.locator('.arena-feed .af-line').count(), 2, 'the hit-text line did not enter');
    assert.equal(await text('.arena-feed .af-rep'), ' x2');
    assert.equal(await text('.dm-from'), 'DM from Ember');
    assert.ok((await text('.dm-text')).length <= 80);
    await shot('chat');
    await shot('feed');
  });

  test('the player list, compact and dead only', async () => {
    assert.equal(await page.locator('#hud-players').getAttribute('class'), 'compact');
    assert.equal(await text('#hud-players .pl-team .pl-detail'), '3/4 alive · 2 players, 2 bots');
    assert.equal(await page.locator('#hud-players-dead').getAttribute('class'), 'dead-only');
    assert.equal(await text('#hud-players-dead .pl-dead-head'), '2 dead');
    assert.equal(await text('#hud-players-dead .dead-row .pl-tag'), 'call');
    assert.equal(await text('#hud-players-dead .dead-row:nth-of-type(4) .pl-time'), '1:05+');
    await shot('players');
  });

  test('three feat toasts with a feat joined to the level card, and a tip card', async () => {
    assert.equal(await page.locator('.feat-toast').count(), 3);
    assert.equal(await text('.feat-toast.level .ft-detail'), 'Feat earned: "Pool Hopper"');
    assert.equal(await text('.tip-card .tip-title'), 'You fell');
    await page.locator('.tip-card .tip-guide').click();
    assert.deepEqual(await page.evaluate(() => window.harness.guide), ['objectives']);
    await shot('feats');
    await shot('tip');
  });

  test('the wrap-up over the page; Escape closes it', async () => {
    await page.evaluate(() => window.harness.openWrapUp());
    assert.equal(await text('.wrapup .wu-stay'), 'Eastmarch · time in the arena: 1h 02m · 3 matches ended while you were there (2 won)');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Stay for the next match');
    await page.screenshot({ path: join(output, 'wrap-up.png') });
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.wrapup-overlay').count(), 0);
  });

  test('the whole page, no errors, and no timer left once everything is disposed', async () => {
    await page.screenshot({ path: join(output, 'match-text.png'), fullPage: true });
    assert.ok(await page.evaluate(() => window.harness.pendingTimers()) > 0);
    await page.evaluate(() => window.harness.disposeAll());
    assert.equal(await page.evaluate(() => window.harness.pendingTimers()), 0);
    assert.deepEqual(harness.problems, []);
  });
});
