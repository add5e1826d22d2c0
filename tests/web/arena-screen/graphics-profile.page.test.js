// The GPU renderer's graphics profile in headless Chromium against cv-serve and the fake
// servers: "Low" draws at its own 75 % with the Classic look stippled, whatever the render
// scale says, and choosing "Enhanced" in the arena menu's Graphics row takes effect at once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { emberInFortCaldera, enterFortCaldera, untilState as until } from './arena-page.js';

const VIEWPORT = { width: 1024, height: 640 };
let harness;

before(async () => {
  harness = await emberInFortCaldera('graphics-profile');
});

after(async () => {
  await harness?.close();
});

test('the Low profile sizes the GPU buffer itself; Enhanced from the menu goes back to the render scale', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, {
    viewport: VIEWPORT,
    setup: () => {
      localStorage.setItem('cv.view.threads', '1');
      localStorage.setItem('cv.render', 'gpu');
      localStorage.setItem('cv.view.scale', '100');
      localStorage.setItem('cv.graphics', 'low');
    },
  });
  const low = await until(page, (state) => state.renderer === 'gpu', 'the GPU renderer draws');
  assert.deepEqual([low.buffer.width, low.buffer.height], [768, 480], 'three quarters of the window at a render scale of 100%');
  await page.locator('button.arena-gear').click();
  await page.locator('button.audio-menu').click();
  const graphics = page.locator('.audio-panel label.menu-row', { hasText: 'Graphics' }).locator('select');
  assert.equal(await graphics.inputValue(), 'low');
  await graphics.selectOption('enhanced');
  const enhanced = await until(page, (state) => state.buffer.width === 1024, 'the buffer follows the render scale again');
  assert.equal(enhanced.buffer.height, 640);
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.graphics')), 'enhanced');
  assert.deepEqual(problems, []);
  await context.close();
});
