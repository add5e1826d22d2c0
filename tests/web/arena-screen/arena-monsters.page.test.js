// A monster in the 3D view in headless Chromium against cv-serve and the fake live and game
// server, on the CPU renderer: once the monster list names the bot ahead a Pumpkin Witch, its
// body (the witch's model) is tinted orange while its art is missing, its plate turns to the
// enemy colour and the name under the crosshair to its plate's text. The arena is the fake's
// generated one with a figure image for the models used.
// Screenshots are kept in test-output/arena-monsters/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { root } from '../browser/serve.js';
import { blockCim, emberInFortCaldera, enterDrawnBy, untilDrawnAt } from './arena-page.js';

const output = join(root, 'test-output', 'arena-monsters');
const VIEWPORT = { width: 1024, height: 640 };
const BOT_BIRCH = 22;
const PUMPKIN_WITCH = 3;
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('arena-monsters');
  const { server } = harness;
  const standing = { numviews: 1, wpixels: 6, wbits: 32, hbits: 64, color_table: 0 };
  // Image 10 is the Magician's walk, image 4 the Pumpkin Witch's model's.
  server.gameFiles.put('Image.dat', iniText([
    ['imagedefs', { numimages: 10 }],
    ['image1', { name: 'Torch.cim', numviews: 1, imageseq: '0 1', wpixels: 4, wbits: 20, hbits: 40, color_table: 0 }],
    ['image2', { name: 'Statue.cim', numviews: 1, wpixels: 4, color_table: 4 }],
    ['image3', { name: 'Ghost.cim', numviews: 1 }],
    ['image4', { name: 'Figure.cim', ...standing }],
    ['image10', { name: 'Figure.cim', ...standing }],
  ]));
  // A solid block of colour 30, (30, 90, 225) in the generated palette.
  server.gameFiles.put('IMAGES/FIGURE.CIM', blockCim(1, 30));
});

after(async () => {
  await harness?.close();
});

/**
 * Pixels of the page's picture: the witch's orange tint (red well above green, little blue) and
 * the enemy plate's colour (#ffa94d, with some leeway for the text's edges).
 * @param {import('playwright-core').Page} page
 */
async function countColours(page) {
  const shot = await page.screenshot();
  return page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(bytes)], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    let orange = 0;
    let plate = 0;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (r > 60 && r > 1.8 * g && b < 0.2 * r) orange += 1;
      if (r > 225 && g > 145 && g < 195 && b > 50 && b < 105) plate += 1;
    }
    return { orange, plate };
  }, [...shot]);
}

test('a monster named by the list shows its kind\'s tint and the enemy plate in the 3D view (cpu renderer)', async () => {
  const { context, page, problems, state: { yaw } } = await enterDrawnBy(harness, 'cpu', VIEWPORT);
  const x = Math.round(640 + Math.cos(yaw) * 160);
  const y = Math.round(960 + Math.sin(yaw) * 160);
  harness.server.sendToArena({ type: 'moveState', id: BOT_BIRCH, status: 0, speed: 0, z: 0, x, y, direction: 0, unknown: 0 });
  await untilDrawnAt(page, BOT_BIRCH, { x, y }, 'the bot is drawn');
  await page.locator('.target-name', { hasText: 'Bot Birch' }).waitFor();
  const plain = await countColours(page);
  assert.equal(await page.locator('.target-name').textContent(), 'Bot Birch - Magician 1');
  await page.screenshot({ path: join(output, 'bot-plain-cpu-1024x640.png') });
  harness.server.sendToArena({ type: 'monsters', monsters: [{ id: BOT_BIRCH, kind: PUMPKIN_WITCH, hpPct: 50, flags: 1 }] });
  let seen = plain;
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline && !(seen.orange > plain.orange + 40 && seen.plate > plain.plate + 10)) {
    await page.waitForTimeout(100);
    seen = await countColours(page);
  }
  await page.screenshot({ path: join(output, 'pumpkin-witch-cpu-1024x640.png') });
  assert.ok(seen.orange > plain.orange + 40, `the witch's orange tint shows: ${plain.orange} then ${seen.orange} pixels`);
  assert.ok(seen.plate > plain.plate + 10, `the plate turns to the enemy colour: ${plain.plate} then ${seen.plate} pixels`);
  await page.locator('.target-name', { hasText: 'Pumpkin Witch 50% !' }).waitFor({ timeout: 10000 });
  assert.deepEqual(problems, []);
  await context.close();
});
