// The arena screen in the Classic modes, in headless Chromium against cv-serve and the fake
// servers with the generated Classic art: the page enters Fort Caldera and the Classic HUD
// surrounds the 3D view, which is fitted under its view rectangle; the scoreboard (the player's marks from its titles row) and the
// results at the match's end; the F1 settings over the view; the tip printed in the view. Classic and Classic Wide at 1920 by 1080; screenshots go to
// test-output/arena-screen/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { answerCommunity } from '../../fakes/fake-community.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { encodePng } from '../../../tools/classic-art/png.js';
import { hasStageRegion, pressRegion } from '../browser/classic-stage-clicks.js';
import { closeLeftPages, root } from '../browser/serve.js';
import { emberInFortCaldera, enterClassicArena } from './arena-page.js';

const output = join(root, 'test-output', 'arena-screen');
const OWN = 1;
const BOT_BIRCH = 22;
const MATCH_TABLE = {
  state: 0, winner: 0, countdown: 0, flags: 0, timeLimit: 600, remaining: 540, killLimit: 0, nextMatch: 0, match: 3, godLevel: 0, godMinLevel: 0, shrines: [],
};
const titleRow = (name, rank, ascension) => ({ name, rank, honour: 0, flags: 0, ascension, title: '' });
/** A match table row; flags 1 is a bot. */
const tableRow = (id, team, flags) => ({
  id, team, class: 0, level: 3, flags, realLevel: 3, ping: 20, kills: 0, deaths: 0, raises: 0, score: 0, damage: 0, healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, exp: 0,
});
const VIEWPORT = { width: 1920, height: 1080 };
let harness;
let community;

before(async () => {
  mkdirSync(output, { recursive: true });
  const spells = new SpellFileBuilder(4, 1).record(1, 'Spark', PROJECTILE, { imagenum: 1 }).record(2, 'Flame Dart', PROJECTILE)
    .list(1, 'Fire Law', { 1: 1, 2: 2 }).classTable('magician', [1]).build();
  harness = await emberInFortCaldera('arena-classic-hud', { spells, readied: [1] });
  const { server } = harness;
  serveClassicArt(server, classicArtFolder(root));
  community = answerCommunity(server);
  // The dead banner's art: a violet square.
  const banner = new Uint8Array(128 * 128 * 4);
  for (let i = 0; i < banner.length; i += 4) banner.set([150, 40, 200, 255], i);
  server.artFiles.put('/art/dead-banner-128.png', encodePng(banner, 128, 128));
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** @param {string} mode */
const enterArena = (mode) => enterClassicArena(harness, mode, VIEWPORT);

for (const { mode, w } of [{ mode: 'classic', w: 640 }, { mode: 'classic-wide', w: 853 }]) {
  describe(`a match in ${mode}`, () => {
    test('the Classic HUD surrounds the 3D view, with the chat, the scoreboard and the results', async () => {
      const { context, page, problems } = await enterArena(mode);
      const state = await page.evaluate(() => {
        const view = document.getElementById('view');
        const box = view.getBoundingClientRect();
        return {
          w: globalThis.cvClassicStage.layout.w,
          client: globalThis.cvClassicArena.hud.viewportClient(),
          view: { left: box.left, top: box.top, width: box.width, height: box.height },
          chat: globalThis.cvClassicArena.chatRows(),
          modern: getComputedStyle(document.querySelector('.game-chat')).display,
          input: document.querySelector('.classic-stage .classic-chat-input') !== null && document.querySelector('.chat-line-box input') === null,
        };
      });
      assert.equal(state.w, w);
      for (const side of ['left', 'top', 'width', 'height']) assert.ok(Math.abs(state.view[side] - state.client[side]) < 1, `the 3D view lies under the view rectangle: ${side}`);
      assert.ok(state.chat.some((row) => row.startsWith('Entered Fort Caldera as Chaos')), `the entry line is in the Classic chat: ${state.chat}`);
      assert.equal(state.modern, 'none', 'the Modern chat box is not shown');
      assert.ok(state.input, 'the screen\'s chat input lies over the Classic chat line');
      harness.server.sendToArena({ type: 'vitals', hp: 17, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
      await page.waitForFunction(() => globalThis.cvClassicArena.hud.vitalsNow?.hp === 17, null, { timeout: 10000 });
      harness.server.sendToArena({ type: 'bardSong', bardId: 1, kind: 0, songId: 531, stacks: 3, flags: 0, radius: 224, durationMs: 0, targets: [] });
      await page.waitForFunction(() => globalThis.cvClassicArena.status().includes('Song: March of Haste, Crescendo 3/5'), null, { timeout: 10000 });
      // The server's arena events reach the status lines, with the event figure's health.
      harness.server.sendToArena({ type: 'arenaEvents', goblinId: 40, bountyId: 0, finale: 0, goblinHp: 25, goblinMaxHp: 100, events: [{ kind: 3, phase: 2, msLeft: 90000 }] });
      await page.waitForFunction(() => {
        const status = globalThis.cvClassicArena.status();
        return status.some((line) => line.startsWith('Event: Chaos Goblin - 1:')) && status.includes('Chaos Goblin [###-------] 25%');
      }, null, { timeout: 10000 });
      // Its notice and a private match's warning are the Classic display's prints.
      harness.server.sendToArena({ type: 'privateState', flags: 8, arenaId: 1, note: 'Your private match ends in 5 minutes.' });
      await page.waitForFunction(() => {
        const prints = globalThis.cvClassicArena.prints();
        return prints.includes('A Chaos Goblin bursts into the arena! Everyone, bring it down!') && prints.includes('Your private match ends in 5 minutes.');
      }, null, { timeout: 10000 });
      await page.evaluate(() => globalThis.cvClassicStage.repaint());
      await page.screenshot({ path: join(output, `${mode}-hud-1920x1080.png`) });

      // The spells tab lists the known spells; a click readies one in the selected slot and saves the bar.
      const click = async (id) => {
        const point = await page.evaluate((wanted) => {
          const area = globalThis.cvClassicStage.hitAreas().find((region) => region.id === wanted);
          const box = area && globalThis.cvClassicStage.toClient(area.rect);
          return box ? { x: box.left + 4, y: box.top + 4 } : null;
        }, id);
        assert.ok(point, `the region ${id} is drawn`);
        await page.mouse.click(point.x, point.y);
        await page.evaluate(() => globalThis.cvClassicStage.repaint());
      };
      await click('tab-spells');
      await click('list-0');
      const saved = harness.server.nextMessage('saveCharacter');
      await click('spell-2');
      const message = await saved;
      assert.deepEqual(message.spellKeys[0], { spell: 2 }, 'the fake server hears the new bar');
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.tab()), 'ready');
      await page.waitForFunction(() => globalThis.cvClassicArena.slots()[0] === 'Flame Dart', null, { timeout: 10000 });

      // The titles rows mark the player's name and level; the bot's row gives it no mark.
      harness.server.sendToArena(
        { type: 'titles', flags: 0, rows: [titleRow('Ember', 4, 2), titleRow('Bot Birch', 3, 1)] },
        { type: 'matchStats', ...MATCH_TABLE, players: [tableRow(OWN, 1, 0), tableRow(BOT_BIRCH, 2, 1)] },
      );
      await page.waitForFunction(() => globalThis.cvClassicArena.board().length > 0, null, { timeout: 10000 });
      await page.keyboard.down('Tab');
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.boardShown), true, 'holding Tab shows the scoreboard');
      const board = await page.evaluate(() => globalThis.cvClassicArena.board());
      assert.ok(board.includes('R4 Ember | Magician | 3 *2 | 0 | 0 | 0 | 0 | 20 ms'), `the own row is marked: ${board}`);
      const mages = await page.evaluate(() => globalThis.cvClassicArena.hud.facts.mages().map((mage) => [mage.name, mage.marks, mage.ascension]));
      assert.deepEqual(mages.filter(([name]) => name === 'Ember' || name === 'Bot Birch').sort(),
        [['Bot Birch', '', ''], ['Ember', 'R4', ' *2']], 'the mages list marks the player, not the bot');
      await page.evaluate(() => globalThis.cvClassicStage.repaint());
      await page.screenshot({ path: join(output, `${mode}-scoreboard-1920x1080.png`) });
      await page.keyboard.up('Tab');
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.boardShown), false, 'letting go hides it');

      await page.evaluate(() => {
        const client = globalThis.cvApp.client;
        client.raise('matchEnd', {
          winner: 1, reason: 1, team: 1, flags: 0, nextMatch: 30, match: 1, secondsPlayed: 300, timeLimit: 900, level: 3, ffaCutPct: 0, combat: 120, objective: 0, bonus: 0,
          total: 120, experience: 900, nextLevel: 1000, levelGap: 0, victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0, bestHit: 0, bestStreak: 0,
          victoryAward: null, manaRestored: [], at: Date.now(),
          table: { match: 1, state: 1, winner: 1, countdown: 0, nextMatch: 30, remaining: 0, at: Date.now(), timeLimit: 900, killLimit: 0, flags: 0, shrines: [], players: [] },
        });
        globalThis.cvClassicStage.repaint();
      });
      const results = await page.evaluate(() => globalThis.cvClassicArena.hud.results !== null);
      assert.ok(results, 'the match end opens the results page');
      await pressRegion(page, 'results-share');
      const choices = page.locator('.classic-share .res-share-menu button');
      await choices.first().waitFor();
      assert.deepEqual(await choices.allTextContents(), ['Copy a picture', 'Copy a link', 'Post to Discord'], 'Share offers its three ways');
      await page.screenshot({ path: join(output, `${mode}-results-1920x1080.png`) });
      await page.keyboard.press('Escape');
      await page.locator('.classic-share .res-share-menu').waitFor({ state: 'detached' });
      assert.deepEqual(problems, []);
      await context.close();
    });

    test('F1 opens the settings over the view; a change applies at once; Escape, F1 and Back close it', async () => {
      const { context, page, problems } = await enterArena(mode);
      const repaint = () => page.evaluate(() => globalThis.cvClassicStage.repaint());
      const open = () => page.evaluate(() => globalThis.cvClassicArena.hud.settingsOpen);
      await page.keyboard.press('F1');
      assert.equal(await open(), true, 'F1 opens the settings');
      assert.equal(await page.evaluate(() => document.querySelector('.arena-menu')?.classList.contains('open') ?? false), false, 'not the Modern menu');
      await repaint();
      const report = await page.evaluate(() => globalThis.cvClassicSettings.report());
      const labels = report.rows.map((row) => row.label);
      for (const label of ['Interface', 'Hit marker', 'Chat times', 'Scoreboard bots', 'Arena feed']) assert.ok(labels.includes(label), `${label} is listed: ${labels}`);
      assert.ok(report.pages > 1, 'the rows are paged in the view');
      assert.ok(await hasStageRegion(page, 'settings-action-0'), '"Leave arena" stands at the top');
      const view = await page.evaluate(() => globalThis.cvClassicArena.view());
      const leave = await page.evaluate(() => globalThis.cvClassicStage.hitAreas().find((area) => area.id === 'settings-action-0').rect);
      assert.ok(leave.x > view.x + view.w / 2 && leave.y < view.y + 30, `at the view's top right: ${JSON.stringify(leave)}`);
      await page.screenshot({ path: join(output, `${mode}-settings-1920x1080.png`) });

      // Hit marker is on the first page of "Colours and feedback": turn the pages to it and switch it off.
      const hitPage = report.rows.find((row) => row.label === 'Hit marker').page;
      for (let turned = 0; turned < hitPage; turned++) await page.keyboard.press('PageDown');
      await repaint();
      assert.equal(await page.evaluate(() => globalThis.cvClassicSettings.report().page), hitPage, 'PageDown turns the pages');
      const arrow = await page.evaluate(() => globalThis.cvClassicSettings.controlBox('Hit marker', 'next'));
      await page.mouse.click(arrow.left + arrow.width / 2, arrow.top + arrow.height / 2);
      assert.equal(await page.evaluate(() => localStorage.getItem('cv.hud.hitMarker')), '0');
      await repaint();
      assert.equal(await page.evaluate(() => globalThis.cvClassicSettings.report().rows.find((row) => row.label === 'Hit marker').value), 'Off');
      await page.evaluate(() => globalThis.cvClassicArena.hud.hitMarker('hit'));
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.feedback().marker), null, 'the HUD follows the change at once');
      await page.screenshot({ path: join(output, `${mode}-settings-feedback-1920x1080.png`) });

      await page.keyboard.press('Escape');
      assert.equal(await open(), false, 'Escape closes it');
      assert.equal(await page.evaluate(() => globalThis.cvClassicSettings), undefined);
      await pressRegion(page, 'hud-settings');
      assert.equal(await open(), true, 'the mages list\'s "F1 Settings" opens it');
      await page.keyboard.press('F1');
      assert.equal(await open(), false, 'F1 closes it');
      await page.keyboard.press('F1');
      await pressRegion(page, 'settings-back');
      assert.equal(await open(), false, 'Back closes it');

      // The view is lower than 340: "Arena types" stands at the top left; it opens the guide, whose presses are its own.
      await page.keyboard.press('F1');
      await repaint();
      const aside = await page.evaluate(() => globalThis.cvClassicSettings.controls.get('Arena types'));
      assert.ok(aside.x < view.x + 40 && aside.y < view.y + 30, `"Arena types" at the top left: ${JSON.stringify(aside)}`);
      const line = await page.evaluate(() => ['How to play', 'Controls'].map((label) => globalThis.cvClassicSettings.controls.get(label).y));
      assert.ok(line.every((y) => y > view.y + view.h - 40), 'the other links in the link line');
      await pressRegion(page, 'settings-link-2');
      await page.locator('.guide[role="dialog"]').waitFor({ timeout: 10000 });
      assert.equal(await open(), false, 'the settings make way for the guide');
      await page.locator('.guide .g-close').click();
      await page.locator('.guide[role="dialog"]').waitFor({ state: 'detached', timeout: 10000 });
      await page.evaluate(() => localStorage.removeItem('cv.hud.hitMarker'));

      // A controller's menu button opens the same settings, not the Modern menu.
      const holdMenu = (down) => page.evaluate((held) => {
        const buttons = Array.from({ length: 17 }, (_, index) => ({ pressed: held && index === 9, value: held && index === 9 ? 1 : 0 }));
        globalThis.__pad = { id: 'Test pad (STANDARD GAMEPAD)', mapping: 'standard', connected: true, axes: [0, 0, 0, 0], buttons };
        Object.defineProperty(navigator, 'getGamepads', { value: () => [globalThis.__pad], configurable: true });
      }, down);
      await holdMenu(false);
      await page.waitForFunction(() => globalThis.cvClassicArena.chatRows().some((row) => row.startsWith('Gamepad connected')), null, { timeout: 10000 });
      await holdMenu(true);
      await page.waitForFunction(() => globalThis.cvClassicArena.hud.settingsOpen === true, null, { timeout: 10000 });
      await holdMenu(false);
      assert.equal(await page.evaluate(() => document.querySelector('.arena-menu')?.classList.contains('open') ?? false), false, 'not the Modern menu');
      await pressRegion(page, 'settings-action-0');
      await page.waitForFunction(() => globalThis.cvClassicArena === undefined && !document.body.classList.contains('playing'), null, { timeout: 15000 });
      assert.deepEqual(problems, []);
      await context.close();
    });

    test('the view shows the countdown, the arena feed and the dead banner; the loadouts open over the HUD and keep their keys', async () => {
      const { context, page, problems } = await enterArena(mode);
      const { server } = harness;
      const repaint = () => page.evaluate(() => globalThis.cvClassicStage.repaint());
      await page.evaluate(() => localStorage.setItem('cv.hud.arenaFeed', 'all'));
      server.sendToArena({ type: 'matchPhase', phase: 2, waitS: 0, countS: 5, leftMs: 4000, match: 1, guardMs: 0 });
      server.sendToArena({ type: 'chat', from: 0, target: 0, chatType: 3, text: '[System] The shrine of Order stands' });
      await page.waitForFunction(() => globalThis.cvClassicArena.countdown().kind === 'count' && globalThis.cvClassicArena.arenaFeed().length > 0, null, { timeout: 10000 });
      await repaint();
      const shown = await page.evaluate(() => ({
        feed: globalThis.cvClassicArena.arenaFeed(), boxes: { ...globalThis.cvClassicStage.canvas.dataset }, status: globalThis.cvClassicArena.status(),
      }));
      assert.ok(shown.feed.some((text) => text.includes('The shrine of Order stands')), `the system line is in the feed: ${shown.feed}`);
      assert.ok(shown.boxes.arenaFeed && shown.boxes.countdown, `the feed and the countdown are drawn: ${JSON.stringify(shown.boxes)}`);
      await page.screenshot({ path: join(output, `${mode}-countdown-feed-1920x1080.png`) });

      server.sendToArena({ type: 'vitals', hp: 0, maxHp: 34, mana: 0, maxMana: 1150, fatigue: 0, maxFatigue: 10000, flags: 1, ley: 0, respawnMs: 5000, songRates: null });
      await page.waitForFunction(() => globalThis.cvClassicArena.deadPicture() === 'art', null, { timeout: 10000 });
      await repaint();
      const colour = await page.evaluate(() => {
        const stage = globalThis.cvClassicStage;
        const [cx, cy] = stage.canvas.dataset.crosshair.split(',').map(Number);
        const { res } = stage.layout;
        const data = stage.canvas.getContext('2d').getImageData(Math.round((cx - 40) * res), Math.round((cy - 40) * res), 1, 1).data;
        return [...data];
      });
      assert.ok(colour[2] > 150 && colour[1] < 100, `the dead banner's art over the view: ${colour}`);
      await page.screenshot({ path: join(output, `${mode}-dead-1920x1080.png`) });
      server.sendToArena({ type: 'vitals', hp: 34, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
      await page.waitForFunction(() => !globalThis.cvClassicArena.deadBanner(), null, { timeout: 10000 });

      // "Loadouts >" on the spells tab opens the loadouts panel; its keys do not reach the arena.
      await pressRegion(page, 'tab-spells');
      await pressRegion(page, 'loadouts');
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.panel.open), true, 'the loadouts panel opens');
      await page.waitForFunction(() => globalThis.cvClassicStage.regions.some((region) => region.id === 'loadout0'), null, { timeout: 10000 });
      const before = await page.evaluate(() => globalThis.cvArena.state().selected);
      // Each mode names a place of its own: the fake server keeps the loadouts of the account.
      const place = mode === 'classic' ? 2 : 3;
      await page.keyboard.press(`Digit${place}`);
      await repaint();
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.panel.choices.selected), place - 1, 'the panel took the digit');
      assert.equal(await page.evaluate(() => globalThis.cvArena.state().selected), before, 'the spell bar did not');
      await page.screenshot({ path: join(output, `${mode}-loadouts-1920x1080.png`) });
      // S names the empty place; the name goes into the panel's field, not to the arena, and Enter saves it.
      await page.keyboard.press('KeyS');
      await page.waitForFunction(() => document.activeElement?.getAttribute('name') === 'loadout-name', null, { timeout: 5000 });
      const saved = server.nextMessage('loadoutAction');
      await page.keyboard.press('Control+A');
      await page.keyboard.type('Duel');
      await page.keyboard.press('Enter');
      const message = await saved;
      assert.deepEqual({ action: message.action, index: message.index, name: message.name }, { action: 1, index: place - 1, name: 'Duel' });
      await page.waitForFunction(() => globalThis.cvClassicArena.hud.panel.choices.naming === null, null, { timeout: 5000 });
      assert.equal(await page.evaluate(() => globalThis.cvArena.state().selected), before, 'typing the name moved nothing in the arena');
      await page.keyboard.press('Escape');
      assert.equal(await page.evaluate(() => globalThis.cvClassicArena.hud.panel.open), false, 'Escape closes it');

      // Once the server tells the tip state, the welcome tip prints in the view.
      const seen = server.nextMessage('tipAction', (action) => action.action === 1, 10000);
      server.sendToArena({ type: 'tips', flags: 1, quietSec: 0, gapSec: 0, seen: [] });
      await page.waitForFunction(() => globalThis.cvClassicArena.tip()?.title === 'The goal', null, { timeout: 10000 });
      assert.deepEqual((await seen).ids.map((entry) => entry.id), ['welcome']);
      await repaint();
      assert.ok(await page.evaluate(() => globalThis.cvClassicStage.canvas.dataset.tip), 'the tip is drawn in the view');
      await page.screenshot({ path: join(output, `${mode}-tip-1920x1080.png`) });
      assert.deepEqual(problems, []);
      await context.close();
    });
  });
}

test('in a Classic arena a feat, a level-up and a finished quest print in the view, not as Modern cards', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterArena('classic');
  const prints = () => page.evaluate(() => globalThis.cvClassicArena.topPrints());
  server.sendToArena({ type: 'featEarned', at: 0, flags: 0, tier: 1, category: 0, class: 0, id: 'first', icon: 'skull', name: 'First Blood', goal: 'Make your first kill', description: '' });
  server.sendToArena({ type: 'questDone', kind: 0, flags: 0, rank: 0, points: 40, total: 120, label: 'Slay three', title: '' });
  await page.waitForFunction(() => globalThis.cvClassicArena.topPrints().length >= 2, null, { timeout: 10000 });
  assert.deepEqual(await prints(), ['Feat earned: First Blood - Make your first kill', 'Quest complete: Slay three']);
  assert.equal(await page.locator('.feat-toast, .quest-toast').count(), 0, 'no Modern card over the Classic display');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the microphone below the mages list shows while voice is on and opens the team\'s channel', async () => {
  const { context, page, problems } = await enterArena('classic');
  assert.equal(await hasStageRegion(page, 'hud-voice'), false, 'no button before the server says voice is on');
  harness.server.broadcast({ type: 'voiceState', flags: 4, json: '{"on":true}' });
  await page.waitForFunction(() => globalThis.cvClassicStage.hitAreas().some((area) => area.id === 'hud-voice'), null, { timeout: 10000 });
  const label = await page.evaluate(() => globalThis.cvClassicStage.hitAreas().find((area) => area.id === 'hud-voice').label);
  assert.equal(label, "Voice: your team's Discord voice channel for this match (opens Discord in a new tab)");
  assert.equal(await page.locator('.arena-buttons .voice-button').isVisible(), false, 'the Modern Voice button stays hidden under the Classic display');
  // A refusal: the waiting tab closes and the server's note shows as a toast.
  community.voiceUrl = null;
  await pressRegion(page, 'hud-voice');
  await page.waitForFunction(() => globalThis.cvClassicArena.prints().includes('Voice is resting.'), null, { timeout: 10000 });
  for (let wait = 0; wait < 100 && context.pages().length > 1; wait++) await page.waitForTimeout(50);
  assert.equal(context.pages().length, 1, 'the waiting tab was closed');
  assert.deepEqual(problems, []);
  await context.close();
});
