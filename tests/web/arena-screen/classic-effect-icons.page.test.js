// The Classic HUD's effect icons in headless Chromium against cv-serve and the fake servers:
// the server lists effects on the player, and each effect whose spell has a picture in the
// game's image list stands as an icon in the 3D view's top right corner, right to left in the
// list's order; the others are only status lines. Classic and Classic Wide at 1920 by 1080.
// The Modern effects panel draws the same pictures in its icon boxes. Screenshots go to
// test-output/arena-screen/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { EFFECT, PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { closeLeftPages, root } from '../browser/serve.js';
import { emberInFortCaldera, enterClassicArena, enterFortCaldera } from './arena-page.js';

const output = join(root, 'test-output', 'arena-screen');
const VIEWPORT = { width: 1920, height: 1080 };
const ICON = 32;
// The generated arena's image list: 1 the torch, 2 the statue, 3 a ghost without a sprite file.
const SPELLS = [
  { id: 3, name: 'Stoneskin', fields: { overlay_imagenum: 2, imagenum: 1 } },
  { id: 4, name: 'Torchlight', fields: { imagenum: 1 } },
  { id: 5, name: 'Ghost Step', fields: { overlay_imagenum: 3 } },
  { id: 6, name: 'Plain Ward', fields: {} },
];
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  const builder = new SpellFileBuilder(6, 1).record(1, 'Spark', PROJECTILE).record(2, 'Flame Dart', PROJECTILE);
  for (const spell of SPELLS) builder.record(spell.id, spell.name, EFFECT, { duration: 20000, ...spell.fields });
  harness = await emberInFortCaldera('arena-classic-icons', { spells: builder.list(1, 'Fire Law', { 1: 1, 2: 2 }).classTable('magician', [1]).build() });
  serveClassicArt(harness.server, classicArtFolder(root));
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** @param {string} mode */
const enterArena = (mode) => enterClassicArena(harness, mode, VIEWPORT);

/** The effect regions the HUD drew, by name. @param {import('playwright-core').Page} page */
const effectAreas = (page) => page.evaluate(() => {
  globalThis.cvClassicStage.repaint();
  return Object.fromEntries(globalThis.cvClassicStage.hitAreas().filter((area) => area.id.startsWith('effect-')).map((area) => [area.id.slice(7), area]));
});

/** The mean alpha of a logical rectangle of the HUD's canvas and the mean colour of its opaque pixels. */
function inkOf(page, box) {
  return page.evaluate((rect) => {
    const stage = globalThis.cvClassicStage;
    const { res } = stage.layout;
    const data = stage.canvas.getContext('2d').getImageData(Math.round(rect.x * res), Math.round(rect.y * res), Math.round(rect.w * res), Math.round(rect.h * res)).data;
    let alpha = 0;
    let opaque = 0;
    const rgb = [0, 0, 0];
    for (let i = 0; i < data.length; i += 4) {
      alpha += data[i + 3];
      if (data[i + 3] !== 255) continue;
      opaque += 1;
      for (let c = 0; c < 3; c++) rgb[c] += data[i + c];
    }
    return { alpha: alpha / (data.length / 4), rgb: rgb.map((sum) => Math.round(sum / Math.max(1, opaque))) };
  }, box);
}

for (const mode of ['classic', 'classic-wide']) {
  describe(`effect icons in ${mode}`, () => {
    test('the listed effects with a picture stand right to left from the view\'s top right corner', async () => {
      const { context, page, problems } = await enterArena(mode);
      harness.server.sendToArena({ type: 'effects', effects: SPELLS.map((spell, i) => ({ spellId: spell.id, remainingMs: 20000 - i * 1000 })) });
      await page.waitForFunction(() => globalThis.cvClassicArena.status().some((line) => line.startsWith('Plain Ward')), null, { timeout: 10000 });
      const view = await page.evaluate(() => globalThis.cvClassicArena.view());
      let areas = {};
      const deadline = Date.now() + 10000;
      while (Date.now() < deadline && Object.keys(areas).length < 2) {
        areas = await effectAreas(page);
        if (Object.keys(areas).length < 2) await page.waitForTimeout(100);
      }
      await page.screenshot({ path: join(output, `${mode}-effect-icons-1920x1080.png`) });
      assert.deepEqual(Object.keys(areas).sort(), ['Stoneskin', 'Torchlight'], 'an icon for each effect whose spell has a picture');
      const right = view.x + view.w - 4;
      assert.deepEqual(areas.Stoneskin.rect, { x: right - ICON, y: view.y + 4, w: ICON, h: ICON }, 'the first effect at the corner');
      assert.deepEqual(areas.Torchlight.rect, { x: right - 2 * ICON - 2, y: view.y + 4, w: ICON, h: ICON }, 'the next one to its left');
      assert.equal(areas.Stoneskin.label, 'Stoneskin 20s');
      // The view's rectangle is clear in the HUD's canvas: what is drawn there is the pictures.
      const stone = await inkOf(page, areas.Stoneskin.rect);
      const torch = await inkOf(page, areas.Torchlight.rect);
      const clear = await inkOf(page, { x: right - 3 * ICON - 4, y: view.y + 4, w: ICON, h: ICON });
      assert.ok(stone.alpha > 64 && torch.alpha > 64, `both pictures are drawn: ${JSON.stringify({ stone, torch })}`);
      assert.equal(clear.alpha, 0, 'nothing left of them');
      assert.notDeepEqual(stone.rgb, torch.rgb, 'the statue\'s picture in its colour table, the torch\'s in its own');
      const status = await page.evaluate(() => globalThis.cvClassicArena.status());
      for (const spell of SPELLS) assert.ok(status.some((line) => line.startsWith(`${spell.name} `)), `${spell.name} is a status line: ${status}`);

      // The list goes: the icons go with it.
      harness.server.sendToArena({ type: 'effects', effects: [{ spellId: 4, remainingMs: 5000 }] });
      await page.waitForFunction(() => !globalThis.cvClassicArena.status().some((line) => line.startsWith('Stoneskin')), null, { timeout: 10000 });
      areas = await effectAreas(page);
      assert.deepEqual(Object.keys(areas), ['Torchlight']);
      assert.equal(areas.Torchlight.rect.x, right - ICON, 'the one left takes the corner');
      assert.deepEqual(problems, []);
      await context.close();
    });
  });
}

describe('effect icons in Modern', () => {
  test('the effects panel draws each listed effect\'s picture in its icon box, and none for a spell without one', async () => {
    const { context, page, problems } = await enterFortCaldera(harness, { viewport: VIEWPORT });
    harness.server.sendToArena({ type: 'effects', effects: SPELLS.map((spell, i) => ({ spellId: spell.id, remainingMs: 20000 - i * 1000 })) });
    await page.locator('.hud-layer .effects .eff', { hasText: 'Plain Ward' }).waitFor();
    // The mean alpha of each row's icon box, by name, once the pictures came in.
    const inked = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.hud-layer .effects .eff')].map((row) => {
      const canvas = row.querySelector('canvas.eff-icon');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let alpha = 0;
      for (let i = 3; i < data.length; i += 4) alpha += data[i];
      return [row.querySelector('.eff-name').textContent, Math.round(alpha / (data.length / 4))];
    })));
    let boxes = await inked();
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline && !(boxes.Stoneskin > 0 && boxes.Torchlight > 0)) {
      await page.waitForTimeout(100);
      boxes = await inked();
    }
    await page.screenshot({ path: join(output, 'modern-effect-icons-1920x1080.png') });
    assert.deepEqual(Object.keys(boxes), SPELLS.map((spell) => spell.name), 'a row per effect, in the list\'s order');
    assert.ok(boxes.Stoneskin > 16 && boxes.Torchlight > 16, `the pictures are drawn: ${JSON.stringify(boxes)}`);
    assert.equal(boxes['Ghost Step'], 0, 'a picture without a sprite file leaves the box empty');
    assert.equal(boxes['Plain Ward'], 0, 'a spell without a picture has an empty box');
    assert.deepEqual(problems, []);
    await context.close();
  });
});
