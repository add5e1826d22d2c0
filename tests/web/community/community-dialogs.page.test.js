// The community dialogs in headless Chromium on cv-serve's origin, with the fake game server
// answering the boards, quests, the Chronicle, private matches and voice. The page imports
// the community modules from the checkout (Playwright routing under the shell's origin) and
// signs in with the real session. Screenshots of each dialog go to test-output/community/.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { answerCommunity } from '../../fakes/fake-community.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { closeLeftPages, root, startBrowserHarness } from '../browser/serve.js';
import { signedInPage as openPage } from './community-page.js';

const output = join(root, 'test-output', 'community');
let harness;
let world;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('community');
  harness.server.signInRequired = false;
  harness.server.addUser('Ayla', { characters: [testCharacter('Ember', 3, 12)] });
  world = answerCommunity(harness.server);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** @param {string} origin */
const signedInPage = (origin) => openPage(harness, origin);

/** @param {import('playwright-core').Page} page @param {string} name */
const shot = (page, name) => page.screenshot({ path: join(output, `${name}.png`) });

describe('community dialogs', () => {
  test('switching leaderboard tabs quickly shows only the last tab\'s answer', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    world.boardDelay.set(1, 600);
    await page.evaluate(() => {
      globalThis.prefs.set('leaderboard', JSON.stringify({ tab: 'nonsense', cls: 99 }));
      globalThis.community.openLeaderboard({ client: globalThis.client, prefs: globalThis.prefs });
    });
    await page.locator('.leaderboard .community-status', { hasText: 'Level · All classes · top 3 of 40' }).waitFor();
    await page.click('[data-tab="kills"]');
    await page.click('[data-tab="wins"]');
    await page.locator('.leaderboard .community-status', { hasText: 'Wins · All classes' }).waitFor();
    await page.waitForTimeout(900);
    const names = await page.locator('.leaderboard tbody tr td:nth-child(2)').allTextContents();
    assert.deepEqual(names, ['Wins0', 'Wins1 (yours)', 'Wins2']);
    assert.equal(await page.locator('.leaderboard .community-status').textContent(), 'Wins · All classes · top 3 of 40');
    assert.deepEqual(JSON.parse(await page.evaluate(() => globalThis.prefs.get('leaderboard'))), { tab: 'wins', cls: 0 });
    await shot(page, 'leaderboard');
    await page.click('[data-tab="mine"]');
    await page.locator('.stat-card').first().waitFor();
    assert.equal(await page.locator('.name-filter').isHidden(), true);
    assert.match(await page.locator('.stat-card').nth(1).textContent(), /An Arch Magus's matches/);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.community-layer').count(), 0);
    world.boardDelay.clear();
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a reroll confirmed within 300 ms is not sent; a later one is', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    Object.assign(world.quests, { lookRewards: [{ rank: 3, wire: 16 }], skinRewards: [{ rank: 2, wire: 9 }, { rank: 3, wire: 200 }] });
    await page.evaluate(() => globalThis.community.openQuests({ client: globalThis.client }));
    await page.locator('.quests .quest-head', { hasText: 'Get 5 kills' }).waitFor();
    const before = harness.server.messagesOf('questAction').filter((m) => m.action === 1).length;
    await page.evaluate(() => {
      document.querySelector('.quests button.reroll').click();
      document.querySelector('.reroll-confirm [data-button="confirm"]').click();
    });
    await page.waitForTimeout(150);
    assert.equal(harness.server.messagesOf('questAction').filter((m) => m.action === 1).length, before, 'the quick confirm was not sent');
    assert.equal(await page.locator('.reroll-confirm').count(), 1, 'still armed');
    await shot(page, 'quests');
    await page.waitForTimeout(300);
    await page.click('.reroll-confirm [data-button="confirm"]');
    const sent = await harness.server.waitFor('questAction', (m) => m.action === 1);
    assert.equal(sent.index, 0);
    await page.locator('.quest-head', { hasText: 'Get 5 kills (new)' }).waitFor();
    await page.keyboard.press('ArrowRight');
    await page.locator('.title-picker').waitFor();
    assert.deepEqual(await page.locator('.rank-ladder .reward').allTextContents(), ['Spell skin: Aurora', 'Look: Raven Queen', 'Spell skin: Spell skin 200'],
      'the rewards by their catalogue names');
    await page.keyboard.press('ArrowRight');
    await page.locator('.quests td', { hasText: 'Quinn' }).waitFor();
    await shot(page, 'quests-board');
    await page.keyboard.press('q');
    assert.equal(await page.locator('.community-layer').count(), 0);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the Chronicle opens a match\'s scoreboard; a second match before the first answer shows only the second', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    world.matchDelay.set(3, 700);
    await page.evaluate(() => {
      globalThis.closeCalls = 0;
      globalThis.community.openChronicle({ client: globalThis.client, slot: 0, onClose: () => { globalThis.closeCalls += 1; } });
    });
    await page.locator('.chronicle h3', { hasText: 'Chronicle of Ember' }).waitFor();
    assert.equal(await page.locator('.chronicle .community-sub').first().textContent(), 'Level 12 Cleric · 3 of the last 50 counted matches');
    assert.deepEqual(await page.locator('.chronicle-match').evaluateAll((buttons) => buttons.map((b) => b.dataset.entry)), ['3', '2', '1']);
    assert.match(await page.locator('.chronicle-bests').textContent(), /Fastest win12:34/);
    await shot(page, 'chronicle');
    await page.click('[data-entry="3"]');
    await page.locator('text=Loading the scoreboard…').waitFor();
    await page.click('.chronicle-back');
    await page.click('[data-entry="2"]');
    await page.locator('.chronicle-board').waitFor();
    await page.waitForTimeout(900);
    assert.equal(await page.locator('.chronicle .community-sub').nth(1).textContent(), 'Fort Caldera - match 102 - time limit - your team lost - 15:00 of 30:00');
    assert.deepEqual(await page.locator('.chronicle-board tbody td:nth-child(2)').allTextContents(), ['Quinn', 'Bot Ash bot', 'Ember (you)']);
    await shot(page, 'chronicle-scoreboard');
    await page.keyboard.press('Backspace');
    await page.locator('.chronicle-list').waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.entry), '2', 'the match that was open has the focus again');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => globalThis.closeCalls), 1);
    world.matchDelay.clear();
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the feats dialog: the remembered tab, one step of each ladder on "Next", the tabs by arrow key', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    await page.evaluate(() => {
      globalThis.prefs.set('feats.tab', 'best');
      globalThis.community.openFeats({ client: globalThis.client, prefs: globalThis.prefs }, 0);
    });
    await page.locator('.feats h3', { hasText: 'Feats of Ember' }).waitFor();
    assert.equal(await page.locator('.feats .tab.active').textContent(), 'Earned (1)');
    assert.deepEqual(await page.locator('.feat-name').allTextContents(), ['Ten Down']);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await page.locator('.feat-name').allTextContents(), ['Winner', 'Fifty Down']);
    assert.equal(await page.evaluate(() => globalThis.prefs.get('feats.tab')), 'next');
    await shot(page, 'feats');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await page.locator('.feats h4').allTextContents(), ['Kills 1 / 3', 'Victories 0 / 1']);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.community-layer').count(), 0);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('hosting a private match sends the encoded mode, bots and code; joining by code', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    const open = () => page.evaluate(() => globalThis.community.openCreateMatch({
      client: globalThis.client, username: 'Ayla', hostLevel: 12, enter: (id) => { globalThis.entered = id; },
    }));
    await open();
    await open();
    assert.equal(await page.locator('.community-layer').count(), 1, 'a second press does nothing');
    await page.locator('.host-form').waitFor();
    await page.locator('.match-field', { hasText: 'Mode' }).locator('select').selectOption('1');
    await page.locator('.match-field', { hasText: 'Bots per team' }).locator('select').selectOption('3');
    await page.locator('.match-field', { hasText: 'Bot levels' }).locator('select').selectOption('1');
    await page.locator('.match-field', { hasText: 'Druids' }).locator('select').selectOption('ndb');
    await page.locator('.match-field', { hasText: 'Bards' }).locator('select').selectOption('nbb');
    await page.locator('.match-field', { hasText: 'No shrine biasing' }).locator('input').check();
    await page.locator('.match-field', { hasText: 'Match length' }).locator('select').selectOption('45');
    await shot(page, 'create-match');
    await page.click('.host-match');
    const host = await harness.server.waitFor('privateAction', (m) => m.action === 1);
    assert.deepEqual({ mode: host.mode, bots: host.bots, code: host.code, arenaId: host.arenaId, ext: host.ext },
      { mode: 17, bots: 3, code: '#7', arenaId: 181, ext: { teamSize: 0, matchMin: 45 } });
    await page.locator('.match-code .code', { hasText: 'K7QF3M' }).waitFor();
    await shot(page, 'private-match');
    await page.click('text=End match');
    await page.click('.match-ask button.danger');
    await harness.server.waitFor('privateAction', (m) => m.action === 5);
    await page.locator('.join-code').waitFor();
    await page.fill('.join-code', 'k7 - qf - 3m');
    await page.click('.join-with-code');
    const joined = await harness.server.waitFor('privateAction', (m) => m.action === 3);
    assert.equal(joined.code, 'K7QF3M');
    await page.click('text=Enter now');
    assert.equal(await page.evaluate(() => globalThis.entered), 190);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the voice button in the desktop program hands the link to the shell\'s opener', async () => {
    const origin = `http://cvapp.localhost:${harness.shell.port}`;
    const { context, page, problems } = await signedInPage(origin);
    await page.evaluate(() => {
      const button = new globalThis.community.VoiceButton({ client: globalThis.client, team: 'team', inArena: false });
      document.body.append(button.element);
    });
    assert.equal(await page.locator('.voice').isHidden(), true, 'hidden until the server says voice is on');
    harness.server.broadcast({ type: 'voiceState', flags: 4, json: '{"on":true}' });
    await page.locator('.voice-button').waitFor();
    const pages = context.pages().length;
    await page.click('.voice-button');
    await page.locator('.voice-note', { hasText: 'Tavern: opened in Discord.' }).waitFor();
    const opened = join(harness.shell.folder, 'opened.txt');
    const deadline = Date.now() + 5000;
    while (!(existsSync(opened) && readFileSync(opened, 'utf8').includes('discord.com/channels/111/222')) && Date.now() < deadline) await page.waitForTimeout(50);
    assert.match(readFileSync(opened, 'utf8'), /https:\/\/discord\.com\/channels\/111\/222/);
    assert.equal(context.pages().length, pages, 'no tab in the desktop program');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('in a browser a link to another host is refused and no tab stays open', async () => {
    const { context, page, problems } = await signedInPage(harness.browserOrigin);
    world.voiceUrl = 'https://evil.test/channels/1/2';
    harness.server.broadcast({ type: 'voiceState', flags: 4, json: '{"on":true}' });
    await page.evaluate(() => {
      const button = new globalThis.community.VoiceButton({ client: globalThis.client, team: 'team', inArena: true });
      document.body.append(button.element);
    });
    await page.locator('.voice-button').waitFor();
    await page.click('.voice-button');
    await page.locator('.voice-note.bad').waitFor();
    for (let wait = 0; wait < 100 && context.pages().length > 1; wait++) await page.waitForTimeout(50);
    assert.equal(context.pages().length, 1, 'the waiting tab was closed');
    assert.equal(await page.locator('.voice-note').textContent(), "Voice isn't available right now.");
    world.voiceUrl = 'https://discord.com/channels/111/222';
    const popup = context.waitForEvent('page');
    await page.click('.voice-button');
    const tab = await popup;
    await tab.waitForURL(/discord\.com\/channels\/111\/222/, { waitUntil: 'commit' }).catch(() => {});
    assert.equal(await tab.evaluate(() => window.opener).catch(() => null), null);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
