// The Classic study's statues in headless Chromium against cv-serve and the fake servers with
// the generated Classic art: a character in a base look stands as its model's statue, and one
// wearing a look with its own art shows that look's walking body in the empty statue; without
// the look's art on the server it keeps its model's statue. Screenshots go to
// test-output/classic-study/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { characterPack, defaultActions } from '../../fixtures/art/character-pack.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { encodeCol } from '../../fixtures/gamefiles/colour.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { makePalette } from '../../fixtures/gamefiles/pcx.js';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { hasStageRegion } from '../browser/classic-stage-clicks.js';
import { carryGameSocket, closeLeftPages, root, startBrowserHarness, watchedPage } from '../browser/serve.js';

const output = join(root, 'test-output', 'classic-study');
const VIEWPORT = { width: 1280, height: 960 };
// Wire 10 is the Pumpkin Maid, a look of model 3 with a palette pack of its own; wire 12 the
// Hollow Witch, whose full-colour pack this server does not have.
const PUMPKIN_MAID = 10;
const HOLLOW_WITCH = 12;
const LIME = 9;
// The large and the medium statue: the first two slots of the first page.
const STATUES = [{ x: 542, y: 88, w: 76, h: 126 }, { x: 442, y: 101, w: 60, h: 112 }];
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('classic-study-statues');
  const { server } = harness;
  server.signInRequired = false;
  serveClassicArt(server, classicArtFolder(root));
  server.serveArena(1);
  // The look's colour table: every ink lime green.
  server.gameFiles.put('Color.dat', iniText({ color_tables: { 0: 'Base.col', 4: 'Neutral.col', [LIME]: 'Lime.col' } }));
  server.gameFiles.put('Light/Lime.col', encodeCol(makePalette((i) => (i === 0 ? [0, 0, 0] : [40, 250, 40]))));
  const maid = characterPack({ model: 3, actions: defaultActions(3).map((action) => ({ ...action, colorTable: LIME })) });
  server.artFiles.put('/art/looks.json', { looks: [entryFor('/art/look-pumpkin-maid.cch.gz', maid, { key: 'pumpkin-maid' })] });
  server.artFiles.put('/art/looks-rgba.json', { looks: [] });
  server.artFiles.put('/art/look-pumpkin-maid.cch.gz', maid);
  server.addUser('Ayla', { characters: [{ ...testCharacter('Ember', 0, 3), model: 0 }, { ...testCharacter('Wren', 0, 2), model: 3, look: PUMPKIN_MAID }] });
  server.addUser('Bram', { characters: [{ ...testCharacter('Wren', 0, 2), model: 3, look: HOLLOW_WITCH }] });
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** Signs in in Classic and waits for the study's statues. @param {string} user */
async function openStudy(user) {
  const { server, browser, browserOrigin } = harness;
  const watched = await watchedPage(browser, { viewport: VIEWPORT });
  const { page } = watched;
  await page.addInitScript(() => localStorage.setItem('cv.ui', 'classic'));
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/?diag=1`);
  await page.locator('.classic-layer input[name="username"]').fill(user);
  await page.locator('.classic-layer input[name="password"]').fill('throwaway');
  await page.locator('.classic-layer input[name="password"]').press('Enter');
  const deadline = Date.now() + 20000;
  while (!(await hasStageRegion(page, 'statue-0'))) {
    assert.ok(Date.now() < deadline, 'the study shows its statues');
    await page.waitForTimeout(100);
  }
  return watched;
}

/** The number of lime pixels in each statue's box of the stage's canvas. @param {import('playwright-core').Page} page */
function limeCounts(page) {
  return page.evaluate((boxes) => {
    const stage = globalThis.cvClassicStage;
    stage.repaint();
    const { res } = stage.layout;
    return boxes.map((box) => {
      const data = stage.canvas.getContext('2d').getImageData(Math.round(box.x * res), Math.round(box.y * res), Math.round(box.w * res), Math.round(box.h * res)).data;
      let lime = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i + 1] > 200 && data[i] < 110 && data[i + 2] < 110) lime += 1;
      return lime;
    });
  }, STATUES);
}

/** Waits until a statue shows lime ink, or the time is up. @param {import('playwright-core').Page} page @param {number} statue */
async function untilLime(page, statue) {
  const deadline = Date.now() + 15000;
  let counts = await limeCounts(page);
  while (counts[statue] === 0 && Date.now() < deadline) {
    await page.waitForTimeout(100);
    counts = await limeCounts(page);
  }
  return counts;
}

test('a look with its own art stands as its walking body in the empty statue; a base look as its model\'s statue', async () => {
  const { context, page, problems } = await openStudy('Ayla');
  const counts = await untilLime(page, 1);
  await page.screenshot({ path: join(output, 'study-statues-1280x960.png') });
  assert.equal(counts[0], 0, 'Ember in her base look is her model\'s statue');
  assert.ok(counts[1] > 20, `Wren in the Pumpkin Maid stands in the statue in the look's colours: ${counts}`);
  const labels = await page.evaluate(() => globalThis.cvClassicStage.hitAreas().filter((area) => area.id.startsWith('statue-')).map((area) => area.label));
  assert.deepEqual(labels.slice(0, 2), ['Select Ember', 'Select Wren']);
  assert.deepEqual(problems, []);
  await context.close();
});

test('without the look\'s art on the server the statue stays the model\'s', async () => {
  const { context, page, problems } = await openStudy('Bram');
  // The body waits for the art, then gives up on it: the statue never takes the look's colours.
  await page.waitForTimeout(1500);
  const counts = await limeCounts(page);
  await page.screenshot({ path: join(output, 'study-statue-without-look-art-1280x960.png') });
  assert.equal(counts[0], 0, `the model's statue: ${counts}`);
  assert.deepEqual(problems, []);
  await context.close();
});
