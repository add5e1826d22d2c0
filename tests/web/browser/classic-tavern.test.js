// The Classic tavern's community parts and the character manager's research reset, in headless
// Chromium against cv-serve and the fake game server with the generated art: a name in the who
// list opens that player's feats with the card to join them, the feats and quests tabs, P
// opens "Create a match", the chosen match shows its rule lines; R on the research tab asks,
// and Y resets the research through the server; the looks panel walks the bodies of the looks
// the game's image list has; the high scores open the leaderboard on the player's characters,
// whose Chronicle opens in the Classic panel. Screenshots go to test-output/classic-tavern/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { answerCommunity } from '../../fakes/fake-community.js';
import { FAKE_ARENAS, testCharacter } from '../../fakes/fake-game-server.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { encodeCol } from '../../fixtures/gamefiles/colour.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { makePalette } from '../../fixtures/gamefiles/pcx.js';
import { magicianSpellData } from '../../fixtures/spells/magician-lists.js';
import { openClassicPage, signInClassic, stageShot } from './classic-page.js';
import { hasStageRegion as hasRegion, pressRegion as press, stageRegion as region } from './classic-stage-clicks.js';
import { closeLeftPages, root, startBrowserHarness } from './serve.js';

const output = join(root, 'test-output', 'classic-tavern');
const VIEWPORT = { width: 1280, height: 960 };
// Research resets allowed (bit 2) and free (bit 4).
const RESETS_FREE = 2 | 4;
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('classic-tavern');
  const { server } = harness;
  server.signInRequired = false;
  server.statRulesFlags = RESETS_FREE;
  serveClassicArt(server, classicArtFolder(root));
  server.gameFiles.putDerived('spells', magicianSpellData());
  const researched = {
    ...testCharacter('Tansy', 0, 9), spellPicks: 0,
    lists: Uint8Array.of(1, 2, 0, 0, 0, 0, 0, 0, 0, 0), listLevels: Uint8Array.of(4, 2, 0, 0, 0, 0, 0, 0, 0, 0),
  };
  server.addUser('Sable', { characters: [researched] });
  for (const [path, bytes] of Object.entries(walkingLooks())) server.gameFiles.put(path, bytes);
  answerCommunity(server);
});

/**
 * The walk sprites of two looks in the game's image list (Mel's is number 10, Gran's 4): two
 * frames each, in a colour table of their own. The third look of the fake has no sprite.
 */
function walkingLooks() {
  const body = (height, colour) => ({ columns: Array.from({ length: 6 }, () => ({ top: 0, pixels: Array(height).fill(colour) })) });
  return {
    'Image.dat': iniText([
      ['imagedefs', { numimages: 2 }],
      ['image4', { name: 'GranWalk.cim', color_table: 5, wpixels: 6, hpixels: 14, numviews: 1, imageseq: '0, 1', numinseq: 2 }],
      ['image10', { name: 'MelWalk.cim', color_table: 5, wpixels: 6, hpixels: 16, numviews: 1, imageseq: '0, 1', numinseq: 2 }],
    ]),
    'Color.dat': iniText({ color_tables: { 5: 'Looks.col' } }),
    'Light/Looks.col': encodeCol(makePalette((i) => (i === 7 ? [200, 40, 40] : i === 9 ? [40, 40, 200] : [0, 0, 0]))),
    'IMAGES/GRANWALK.CIM': encodeCim({ frames: [body(14, 9), body(12, 9)] }),
    'IMAGES/MELWALK.CIM': encodeCim({ frames: [body(16, 7), body(15, 7)] }),
  };
}

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** @param {import('playwright-core').Page} page @param {string} name */
const shot = (page, name) => stageShot(page, join(output, `${name}.png`));

/** Signs in and goes to the tavern. @param {string} user */
async function inTavern(user) {
  const watched = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(watched.page, user);
  await press(watched.page, 'study-tavern');
  await region(watched.page, 'tavern-show');
  return watched;
}

test('the tavern: the who list opens a player\'s feats and join card; the feats and quests tabs; P opens Create a match; the chosen match\'s rules', async () => {
  const { context, page, problems } = await inTavern('Sable');
  // Who is on, as the server tells it: one player in the tavern and one in an arena.
  harness.server.broadcast({ type: 'online', players: [
    { playerId: 101, where: 255, team: 0, class: 3, level: 4, flags: 0, realLevel: 4, name: 'Pell' },
    { playerId: 102, where: FAKE_ARENAS[0].arenaId, team: 1, class: 0, level: 6, flags: 0, realLevel: 6, name: 'Wren' },
  ] });
  await region(page, 'who-Wren');
  await region(page, 'who-Pell');
  await press(page, 'who-Pell');
  await region(page, 'feats-modal');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.panels.feats.joinSource !== null), true, 'the join card goes with another player');
  await shot(page, 'who-feats');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'feats-modal'));

  for (const [tab, modal] of [['t:feats:278,2', 'feats-modal'], ['t:quests:188,2', 'quests-modal']]) {
    await press(page, tab);
    await region(page, modal);
    await page.keyboard.press('Escape');
    await page.waitForFunction((id) => !globalThis.cvClassicStage.regions.some((r) => r.id === id), modal);
  }

  await page.keyboard.press('p');
  await page.locator('.community-dialog.create-match').waitFor();
  await shot(page, 'create-match');
  await page.keyboard.press('Escape');
  await page.locator('.community-dialog.create-match').waitFor({ state: 'detached' });

  await press(page, 'tavern-show');
  await region(page, 'tavern-enter');
  await shot(page, 'match-detail');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the tavern: the Arch Magus Arena chip folds and unfolds; delete ends the player\'s own match after the question', async () => {
  const { context, page, problems } = await inTavern('Sable');
  const seconds = Math.floor(Date.now() / 1000);
  harness.server.broadcast({ type: 'godEvent', phase: 1, flags: 0, endsAt: seconds + 600, capAt: 0, nextStartsAt: 0, nextEndsAt: 0, title: 'Arch Magus Arena', nextTitle: '' });
  await region(page, 'tavern-god-fold');
  await shot(page, 'god-chip');
  await press(page, 'tavern-god-fold');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.screens.godChipFolded === true);
  await shot(page, 'god-chip-folded');
  await press(page, 'tavern-god-fold');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.screens.godChipFolded === false);

  // Without a match of the player's own the delete button does nothing.
  assert.equal(await hasRegion(page, 'tavern-delete'), false);
  const hosting = {
    type: 'privateState', flags: 1, result: 0, canHost: 0, active: 1, maxActive: 6, maxBots: 8, maxHumans: 24, warnMin: 0, maxMinutes: 120,
    publicActive: 1, publicMax: 4, cooldownS: 0, arenaId: FAKE_ARENAS[0].arenaId, isHost: 1, mode: 64, bots: 1, startedAt: seconds, endsAt: seconds + 3600,
    code: '', title: 'Sable\'s match', host: 'Sable', note: '', members: 'Sable:5', maps: [],
  };
  harness.server.broadcast(hosting);
  await region(page, 'tavern-delete');
  await press(page, 'tavern-delete');
  await region(page, 'tavern-ask-yes');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.asking.text), 'End your public match now? Everyone in it goes back to the tavern.');
  await shot(page, 'end-match-question');
  await page.keyboard.press('n');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.asking === null);
  await press(page, 'tavern-delete');
  await region(page, 'tavern-ask-yes');
  const ended = harness.server.nextMessage('privateAction');
  await page.keyboard.press('y');
  const sent = await ended;
  assert.equal(sent.action, 5);
  assert.equal(sent.arenaId, FAKE_ARENAS[0].arenaId);
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.message === 'Your match has ended.');
  assert.equal(await hasRegion(page, 'tavern-delete'), false, 'the match is gone');
  await shot(page, 'end-match-done');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the character manager: R on the research tab asks, Y resets the research through the server', async () => {
  const { context, page, problems } = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(page, 'Sable');
  await press(page, 'study-character');
  await press(page, 'tab-research');
  await region(page, 't:reset research:440,218');
  await page.keyboard.press('r');
  await region(page, 'research-reset-yes');
  await shot(page, 'research-reset');
  const reset = harness.server.nextMessage('respec');
  await page.keyboard.press('y');
  assert.equal((await reset).slot, 0);
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.message === 'Research reset: 3 Spell List Picks back.');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.tab), 'research');
  await shot(page, 'research-reset-done');
  // Every list is at level 1 now: the control is off and R asks nothing.
  await page.keyboard.press('r');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.dialog), null);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the manager\'s portrait and the looks panel walk the bodies the image list has; the panel repaints while it is open', async () => {
  const { context, page, problems } = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(page, 'Sable');
  await press(page, 'study-character');
  await region(page, 'cm-exit');
  // The manager's portrait is the character's body from the game's sprites.
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.bodies.of(0, 0, 2).body !== null);
  await shot(page, 'manager-portrait');
  await page.keyboard.press('a');
  await region(page, 'look-gran');
  await page.waitForFunction(() => {
    const { previews } = globalThis.cvClassicStage.screen.looks;
    return previews.of(0, 0, 1).body !== null && previews.of(1, 0, 1).body !== null && previews.of(0, 0, 2).body !== null;
  });
  const bodies = await page.evaluate(async () => {
    const { previews } = globalThis.cvClassicStage.screen.looks;
    await new Promise((resolve) => setTimeout(resolve, 300));
    return [0, 1, 2].map((model) => previews.of(model, 0, 1).body?.art.walkFrames ?? null);
  });
  assert.deepEqual(bodies, [2, 2, null], 'Mel and Gran walk; the third look has no sprite and keeps its portrait');
  const repaints = await page.evaluate(async () => {
    const stage = globalThis.cvClassicStage;
    const before = stage.repaints.count;
    await new Promise((resolve) => setTimeout(resolve, 600));
    return stage.repaints.count - before;
  });
  assert.ok(repaints >= 3, `the open panel repainted ${repaints} times in 600 ms`);
  await shot(page, 'looks-walking');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'looks-modal'));
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.looks.timer), null, 'closing stops its timer');
  assert.deepEqual(problems, []);
  await context.close();
});

/** Holds these buttons of a standard controller that the page reads through the Gamepad interface. @param {import('playwright-core').Page} page @param {number[]} down */
async function holdPad(page, down) {
  const repaints = await page.evaluate((pressed) => {
    const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: pressed.includes(i), value: pressed.includes(i) ? 1 : 0, touched: false }));
    const pad = { id: 'Test pad', index: 0, mapping: 'standard', connected: true, timestamp: performance.now(), axes: [0, 0, 0, 0], buttons };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pad], configurable: true });
    return globalThis.cvClassicStage.repaints.count;
  }, down);
  // Longer than the looks panel's 120 ms between readings, and while the panel is open two of
  // its readings (each followed by a repaint), however far apart a loaded machine puts them.
  await Promise.all([
    page.waitForTimeout(300),
    page.waitForFunction((from) => {
      const stage = globalThis.cvClassicStage;
      return stage.repaints.count >= from + 2 || !stage.regions.some((r) => r.id === 'looks-modal');
    }, repaints),
  ]);
}

test('the looks panel with a gamepad: the d-pad chooses, A wears, B closes the panel and leaves the manager open', async () => {
  const { context, page, problems } = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(page, 'Sable');
  await press(page, 'study-character');
  await region(page, 'cm-exit');
  await page.keyboard.press('a');
  await region(page, 'look-gran');
  const selected = () => page.evaluate(() => globalThis.cvClassicStage.screen.looks.rows()[globalThis.cvClassicStage.screen.looks.selectedIndex()].id);
  assert.equal(await selected(), 'mel');
  // A controller's first reading only sets where its buttons stand.
  await holdPad(page, []);
  await holdPad(page, [15]);
  await holdPad(page, []);
  assert.equal(await selected(), 'gran', 'd-pad right');
  const worn = harness.server.nextMessage('appearanceAction', (message) => message.action === 1);
  await holdPad(page, [0]);
  assert.equal((await worn).id, 'gran', 'A wears the chosen look');
  await holdPad(page, []);
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.looks.status === 'Tansy now wears gran.');
  await shot(page, 'looks-pad');
  await holdPad(page, [1]);
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'looks-modal'));
  await holdPad(page, []);
  assert.equal(await hasRegion(page, 'cm-exit'), true, 'B closed only the panel');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the high scores: Your Characters opens the leaderboard there, a Chronicle opens in the Classic panel and goes back to it', async () => {
  const { context, page, problems } = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(page, 'Sable');
  await press(page, 'study-scores');
  await region(page, 'scores-records');
  await shot(page, 'scores');
  await press(page, 'scores-mine');
  const board = page.locator('.community-dialog.leaderboard');
  await board.locator('.card-chronicle').first().click();
  await board.waitFor({ state: 'detached' });
  await region(page, 'chronicle-modal');
  await shot(page, 'scores-chronicle');
  await page.keyboard.press('Escape');
  await board.locator('.card-chronicle').first().waitFor();
  await page.keyboard.press('Escape');
  await board.waitFor({ state: 'detached' });
  await press(page, 'scores-records');
  await board.waitFor();
  assert.equal(await board.locator('[role="tab"][aria-selected="true"]').getAttribute('data-tab'), 'records');
  assert.deepEqual(problems, []);
  await context.close();
});
