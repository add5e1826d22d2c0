// Hybrid in headless Chromium against cv-serve and the fake servers with the generated art: the
// Classic sign-in, study and tavern (not wide unless its setting says so), a match in the Modern
// arena with its own display and no Classic one, and back to the Classic tavern. Screenshots go
// to test-output/classic-hybrid/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { openClassicPage, signInClassic, stageShot } from './classic-page.js';
import { hasStageRegion, pressRegion as press, stageRegion as region } from './classic-stage-clicks.js';
import { root, startBrowserHarness } from './serve.js';

const output = join(root, 'test-output', 'classic-hybrid');
const VIEWPORT = { width: 1920, height: 1080 };
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('classic-hybrid');
  const { server } = harness;
  server.signInRequired = false;
  serveClassicArt(server, classicArtFolder(root));
  const spells = new SpellFileBuilder(4, 1).record(1, 'Spark', PROJECTILE, { imagenum: 1 }).list(1, 'Fire Law', { 1: 1 }).classTable('magician', [1]).build();
  server.gameFiles.putDerived('spells', { ...spells, lists: spells.lists.map(({ nameField, ...list }) => list) });
  const ember = { ...testCharacter('Ember', 0, 3), lists: Uint8Array.of(1, 0, 0, 0, 0, 0, 0, 0, 0, 0), listLevels: Uint8Array.of(1, 0, 0, 0, 0, 0, 0, 0, 0, 0) };
  server.addUser('Ayla', { characters: [{ ...ember, spellKeys: [{ spell: 1 }] }] });
  server.serveArena(1);
});

after(async () => {
  await harness?.close();
});

/** @param {import('playwright-core').Page} page @param {string} name */
const shot = (page, name) => stageShot(page, join(output, `${name}.png`));

test('Hybrid: the Classic screens around a match in the Modern arena, and back to the Classic tavern', async () => {
  const { context, page, problems } = await openClassicPage(harness, {
    mode: 'hybrid', viewport: VIEWPORT,
    initScript: () => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.leaveConfirm', '0');
    },
  });
  await region(page, 'login-ok');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.host.mode()), 'hybrid');
  await signInClassic(page, 'Ayla');
  await shot(page, 'study');
  await press(page, 'study-tavern');
  await region(page, 'tavern-show');
  assert.equal(await page.evaluate(() => globalThis.cvClassicStage.layout.w), 640, 'the tavern is not wide in Hybrid while its setting is unset');
  await shot(page, 'tavern');

  await press(page, 'match-1');
  if (!(await hasStageRegion(page, 'team-1'))) await press(page, 'match-1');
  await press(page, 'team-1');
  await press(page, 'tavern-enter');
  await page.locator('.arena-loading').waitFor({ state: 'detached', timeout: 20000 });
  await page.locator('.arena-screen .crosshair').waitFor({ timeout: 20000 });
  const arena = await page.evaluate(() => ({
    classicHud: Boolean(globalThis.cvClassicArena),
    stages: document.querySelectorAll('.classic-stage').length,
  }));
  assert.deepEqual(arena, { classicHud: false, stages: 0 }, 'the Modern arena, without the Classic display');
  await page.screenshot({ path: join(output, 'arena.png') });

  await page.keyboard.press('l');
  await region(page, 'tavern-show');
  assert.equal(await page.evaluate(() => document.body.classList.contains('classic-ui')), true);
  assert.equal(await page.evaluate(() => globalThis.cvApp.place), 'tavern');
  await shot(page, 'tavern-again');

  // With the wide-tavern setting on, the tavern fills the window's width.
  await page.evaluate(() => localStorage.setItem('cv.classic.wideTavern', '1'));
  await press(page, 'tavern-exit');
  await press(page, 'study-tavern');
  await page.waitForFunction(() => globalThis.cvClassicStage.layout.w > 640);
  assert.deepEqual(problems, []);
  await context.close();
});
