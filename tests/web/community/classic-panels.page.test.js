// The Classic Chronicle, feats and quests panels on a Classic stage in headless Chromium,
// with the generated art through cv-serve and the fake game server's community answers:
// their regions, keys and a screenshot of each in test-output/community/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { answerCommunity } from '../../fakes/fake-community.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { root, startBrowserHarness } from '../browser/serve.js';
import { signedInPage } from './community-page.js';

const output = join(root, 'test-output', 'community');
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('community-classic');
  harness.server.signInRequired = false;
  harness.server.addUser('Ayla', { characters: [testCharacter('Ember', 3, 12)] });
  serveClassicArt(harness.server, classicArtFolder(root));
  answerCommunity(harness.server);
});

after(async () => {
  await harness?.close();
});

/** The stage's region ids after the next repaint. */
const regionIds = (page) => page.evaluate(() => {
  globalThis.stage.repaint();
  return globalThis.stage.hitAreas().map((region) => region.id);
});

test('the panels draw on the Classic stage and answer their keys', async () => {
  const { context, page, problems } = await signedInPage(harness, harness.browserOrigin, {
    styles: ['classic/classic-stage.css', 'classic/classic-fonts.css'], viewport: { width: 1280, height: 960 },
  });
  await page.evaluate(async () => {
    const modules = '/__community-under-test/';
    const { gameFiles } = await import(`${modules}gamefiles/index.js`);
    const { ClassicKit, TEXTURES } = await import(`${modules}classic/kit/classic-kit.js`);
    const { ClassicStage } = await import(`${modules}classic/stage/classic-stage.js`);
    const { ClassicChronicle } = await import(`${modules}classic/panels/classic-chronicle.js`);
    const { ClassicFeatsPanel } = await import(`${modules}classic/panels/classic-feats-panel.js`);
    const { ClassicQuestsPanel } = await import(`${modules}classic/panels/classic-quests-panel.js`);
    const { featIconsFor } = await import(`${modules}classic/feat-icons.js`);
    const kit = await ClassicKit.load(gameFiles);
    await kit.preload([TEXTURES.blank, TEXTURES.arrows]);
    const stage = new ClassicStage({ kit, cache: false });
    const panels = {
      chronicle: new ClassicChronicle(kit, stage, globalThis.client),
      feats: new ClassicFeatsPanel(kit, stage, featIconsFor(gameFiles), globalThis.client),
      quests: new ClassicQuestsPanel(kit, stage, globalThis.client),
    };
    globalThis.shown = null;
    stage.mount(document.body);
    stage.show({
      render: (ctx, on) => globalThis.shown?.draw(ctx, on),
      onKey: (event) => globalThis.shown?.key(event),
      onWheel: (dy) => globalThis.shown?.wheel(dy),
    });
    Object.assign(globalThis, { stage, panels, closes: 0 });
  });
  const settle = () => page.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(() => { globalThis.stage.repaint(); resolve(); }), 150)));

  await page.evaluate(() => { globalThis.shown = globalThis.panels.chronicle; globalThis.shown.show(0, () => { globalThis.closes += 1; }); });
  await page.waitForFunction(() => globalThis.panels.chronicle.state.items.length === 3);
  await settle();
  let ids = await regionIds(page);
  assert.equal(ids[0], 'chronicle-modal');
  assert.deepEqual(ids.filter((id) => id.startsWith('chronicle:')), ['chronicle:3', 'chronicle:2', 'chronicle:1']);
  await page.screenshot({ path: join(output, 'classic-chronicle.png') });
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => globalThis.panels.chronicle.state.detail?.board);
  await settle();
  ids = await regionIds(page);
  assert.ok(ids.includes('chronicle-back'));
  await page.screenshot({ path: join(output, 'classic-chronicle-scoreboard.png') });
  await page.keyboard.press('Escape');
  await page.keyboard.press('c');
  assert.equal(await page.evaluate(() => globalThis.closes), 1);

  await page.evaluate(() => { globalThis.shown = globalThis.panels.feats; globalThis.shown.show(0, 'all'); });
  await page.waitForFunction(() => globalThis.panels.feats.rows.length === 4);
  await settle();
  assert.equal((await regionIds(page))[0], 'feats-modal');
  await page.screenshot({ path: join(output, 'classic-feats.png') });
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => globalThis.panels.feats.open), false);

  await page.evaluate(() => { globalThis.shown = globalThis.panels.quests; globalThis.shown.show(); });
  await page.waitForFunction(() => globalThis.panels.quests.view && globalThis.panels.quests.status === '');
  await page.keyboard.press('r');
  await settle();
  ids = await regionIds(page);
  assert.ok(ids.includes('reroll-box'), 'R armed the first daily');
  await page.screenshot({ path: join(output, 'classic-quests-reroll.png') });
  await page.keyboard.press('Escape');
  await page.keyboard.press('2');
  await settle();
  await page.screenshot({ path: join(output, 'classic-quests-ranks.png') });
  await page.keyboard.press('3');
  await page.waitForFunction(() => globalThis.panels.quests.board);
  await settle();
  await page.screenshot({ path: join(output, 'classic-quests-board.png') });
  await page.keyboard.press('q');
  assert.equal(await page.evaluate(() => globalThis.panels.quests.open), false);
  assert.deepEqual(problems, []);
  await context.close();
});
