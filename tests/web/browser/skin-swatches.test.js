// The spell skins' swatches in headless Chromium against cv-serve and the fake servers with
// generated skin packs: the Modern spellbook's Spell skin tab and the Classic skins panel draw
// Aurora's flight and impact moving, First Frost (a retired reward) in grey, and Snowball,
// whose pack the server does not have, as the spells' own art; equipping one reaches the
// server. Screenshots are kept in test-output/skin-swatches/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { answerCommunity } from '../../fakes/fake-community.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { skinPack } from '../../fixtures/art/skin-pack.js';
import { magicianSpellData } from '../../fixtures/spells/magician-lists.js';
import { pressRegion as press, stageRegion as region } from './classic-stage-clicks.js';
import { openClassicPage, signInClassic, stageShot } from './classic-page.js';
import { carryGameSocket, closeLeftPages, root, startBrowserHarness, watchedPage } from './serve.js';

const output = join(root, 'test-output', 'skin-swatches');
const VIEWPORT = { width: 1280, height: 800 };
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('skin-swatches');
  const { server } = harness;
  server.signInRequired = false;
  serveClassicArt(server, classicArtFolder(root));
  answerCommunity(server).quests.skinRewards = [{ rank: 1, wire: 9 }];
  server.gameFiles.putDerived('spells', magicianSpellData());
  server.addUser('Ayla', { characters: [testCharacter('Ember', 0, 3)] });
  server.addUser('Wren', { characters: [testCharacter('Cinder', 0, 3)] });
  const packs = { aurora: skinPack({ key: 'aurora' }), 'first-frost': skinPack({ key: 'first-frost' }) };
  server.artFiles.put('/art/skins.json', { skins: Object.entries(packs).map(([key, bytes]) => ({ key, ...entryFor(`/art/skin-${key}-v1.cvk`, bytes) })) });
  for (const [key, bytes] of Object.entries(packs)) server.artFiles.put(`/art/skin-${key}-v1.cvk`, bytes);
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/**
 * The middle of a swatch's flight square, as the page shows it now: in a Modern item's canvas
 * (by the skin's id), in a Classic cell (by its region) or in the Classic panel's large box.
 * Runs in the page.
 * @param {{ modern?: string, cell?: string, large?: boolean, reward?: { x: number, y: number } }} where
 */
function swatchPixel(where) {
  if (where.modern) {
    const canvas = document.querySelector(`.wardrobe-item[data-id="${where.modern}"] canvas.skin-swatch`);
    return canvas ? [...canvas.getContext('2d').getImageData(24, 22, 1, 1).data] : [0, 0, 0, 0];
  }
  const stage = globalThis.cvClassicStage;
  const res = stage.layout.res;
  const modal = stage.regions.find((r) => r.id.endsWith('-modal'))?.rect.x ?? 0;
  const at = where.reward ? { x: modal + where.reward.x, y: where.reward.y } : where.large
    ? { x: modal + 436 + 40, y: 72 + 36 }
    : (({ x, y }) => ({ x: x + 13 + 24, y: y + 2 + 20 }))(stage.regions.find((r) => r.id === where.cell)?.rect ?? { x: 0, y: 0 });
  return [...stage.canvas.getContext('2d').getImageData(Math.round(at.x * res), Math.round(at.y * res), 1, 1).data];
}

/**
 * What a swatch shows over a third of a second, and on (up to 5 s) until a second frame shows
 * on a page whose frames a loaded machine spaces out: its flight square's middle at each look,
 * sorted into inks (the fixture's red and green, grey, other), and how many different frames
 * were seen.
 * @param {import('playwright-core').Page} page @param {{ modern?: string, cell?: string, large?: boolean }} where
 */
async function watchSwatch(page, where) {
  const samples = [];
  const deadline = Date.now() + 5000;
  while (samples.length < 12 || (new Set(samples.map((rgba) => rgba.join())).size < 2 && Date.now() < deadline)) {
    samples.push(await page.evaluate(swatchPixel, where));
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  const inks = samples.map(([r, g, b]) => (r > 150 && b < 40 ? 'skin' : Math.max(r, g, b) - Math.min(r, g, b) < 4 ? 'grey' : 'other'));
  return { inks: [...new Set(inks)], frames: new Set(samples.map((rgba) => rgba.join())).size };
}

/** Waits until a swatch's flight square is drawn. @param {import('playwright-core').Page} page @param {{ modern?: string, cell?: string, large?: boolean }} where */
async function swatchDrawn(page, where) {
  const deadline = Date.now() + 15000;
  for (;;) {
    const [r, , b, a] = await page.evaluate(swatchPixel, where);
    if ((r > 150 && b < 40) || (a === 255 && where.modern)) break;
    if (Date.now() > deadline) throw new Error(`no swatch drawn at ${JSON.stringify(where)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('Modern: the Spell skin tab animates Aurora, greys First Frost, shows Snowball as the spells\' own art, and equips', async () => {
  const { server, browser, browserOrigin } = harness;
  const heard = server.since();
  const { context, page, problems } = await watchedPage(browser, { viewport: VIEWPORT });
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  const ember = page.locator('.slot-card', { hasText: 'Ember' });
  await ember.locator('button', { hasText: 'Spellbook' }).click();
  await page.locator('.book-tab[data-tab="skin"]').click();
  await page.locator('.wardrobe-item[data-id="aurora"] canvas.skin-swatch').waitFor();
  await swatchDrawn(page, { modern: 'aurora' });
  const aurora = await watchSwatch(page, { modern: 'aurora' });
  assert.deepEqual(aurora.inks, ['skin']);
  assert.ok(aurora.frames > 1, `the flight moves (${aurora.frames} frames seen)`);
  await swatchDrawn(page, { modern: 'first-frost' });
  const frost = await watchSwatch(page, { modern: 'first-frost' });
  assert.deepEqual(frost.inks, ['grey'], 'a retired reward in grey');
  assert.ok(frost.frames > 1);
  const snowball = page.locator('.wardrobe-item[data-id="snowball"]');
  await snowball.locator('.skin-own-art:not([hidden])').waitFor();
  assert.equal(await snowball.locator('canvas.skin-swatch').isHidden(), true);
  assert.equal(await page.locator('.wardrobe-item[data-id=""] .skin-own-art').textContent(), "(the spells' own art)");
  await page.screenshot({ path: join(output, 'modern-spellbook-skins.png') });

  await page.locator('.wardrobe-item[data-id="aurora"]').click();
  const equipped = server.nextMessage('skinAction', (action) => action.action === 1);
  await page.locator('.wardrobe-wear').click();
  assert.equal((await equipped).id, 'aurora');
  await page.locator('.wardrobe-status', { hasText: 'Ember now casts with aurora.' }).waitFor();
  assert.equal(await page.locator('.wardrobe-item[data-id="aurora"] .wardrobe-tag').textContent(), 'Equipped');
  assert.equal(heard.artRequestsOf('/art/skin-aurora-v1.cvk').length, 1, 'the pack once for the page');
  assert.deepEqual(problems, []);
  await context.close();
});

test('Classic: the skins panel animates Aurora in its cell and large, greys First Frost and shows Snowball as the spells\' own art', async () => {
  const { server } = harness;
  const { context, page, problems } = await openClassicPage(harness, { mode: 'classic', viewport: VIEWPORT });
  await signInClassic(page, 'Wren');
  // The quests' ranks: Aurora, the first rank's reward, moves in its swatch under the three ranks.
  await page.keyboard.press('q');
  await region(page, 'quests-modal');
  await page.keyboard.press('2');
  const reward = { reward: { x: 336 + 14, y: 96 + 20 + 3 * 15 + 4 + 14 + 14 } };
  await swatchDrawn(page, reward);
  const rewarded = await watchSwatch(page, reward);
  assert.deepEqual(rewarded.inks, ['skin']);
  assert.ok(rewarded.frames > 1, `the reward's flight moves (${rewarded.frames} frames seen)`);
  await stageShot(page, join(output, 'classic-quests-ranks.png'));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'quests-modal'));
  await press(page, 'statue-0');
  await press(page, 'study-character');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen?.skins);
  await page.keyboard.press('k');
  await region(page, 'skin-aurora');
  await swatchDrawn(page, { cell: 'skin-aurora' });
  const cell = await watchSwatch(page, { cell: 'skin-aurora' });
  assert.deepEqual(cell.inks, ['skin']);
  assert.ok(cell.frames > 1, `the cell's flight moves (${cell.frames} frames seen)`);
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.skins.selectedId === 'aurora');
  await swatchDrawn(page, { large: true });
  const large = await watchSwatch(page, { large: true });
  assert.deepEqual(large.inks, ['skin'], 'the selected one large');
  assert.ok(large.frames > 1);
  // Grey and see-through over the panel's picture: moving, but not in the skin's colours.
  const frost = await watchSwatch(page, { cell: 'skin-first-frost' });
  assert.ok(!frost.inks.includes('skin') && frost.frames > 1, JSON.stringify(frost));
  await stageShot(page, join(output, 'classic-skins-panel.png'));
  const snowball = await watchSwatch(page, { cell: 'skin-snowball' });
  assert.deepEqual([snowball.inks.includes('skin'), snowball.frames], [false, 1], 'no swatch for a skin without art');

  const equipped = server.nextMessage('skinAction', (action) => action.action === 1);
  await page.keyboard.press('Enter');
  assert.equal((await equipped).id, 'aurora');
  await page.waitForFunction(() => globalThis.cvClassicStage.screen.skins.status === 'Cinder now casts with aurora.');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'skins-modal'));
  assert.deepEqual(problems, []);
  await context.close();
});
