// The hardware-acceleration hint in headless Chromium against cv-serve and the fake game
// server: Chromium draws WebGL2 in software here, so "Auto" falls back to the CPU renderer and
// the arena says so once, after its entry lines; the line's button opens the Config menu at
// the flashing renderer row. The next arena of the same browser profile says nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { emberInFortCaldera, enterFortCaldera, untilState } from './arena-page.js';

const HINT = 'Turn on hardware acceleration in your browser for smoother play.';
let harness;

before(async () => {
  harness = await emberInFortCaldera('hardware-hint');
});

after(async () => {
  await harness?.close();
});

test('a software WebGL2 under "Auto" gets the hint once, and its button shows the renderer row', async () => {
  const { context, page, problems } = await enterFortCaldera(harness, { viewport: { width: 1600, height: 900 } });
  try {
    const state = await untilState(page, (seen) => seen.lines.some((line) => line.startsWith(HINT)), 'the hint is written');
    assert.equal(state.renderer, 'cpu');
    assert.ok(state.lines.findIndex((line) => line.startsWith('Entered Fort Caldera')) < state.lines.findIndex((line) => line.startsWith(HINT)),
      'the entry lines come first');
    assert.equal(await page.evaluate(() => localStorage.getItem('cv.hint.hwaccel')), '1');
    await page.locator('.game-chat .chat-lines button.line-action', { hasText: 'Renderer setting' }).click();
    await page.locator('.arena-menu .menu-row.flash select').waitFor();
    assert.equal(await page.locator('.arena-menu .audio-panel').isVisible(), true);

    await page.reload();
    await page.locator('input[name="username"]').fill('Ayla');
    await page.locator('input[name="password"]').fill('throwaway');
    await page.locator('input[name="password"]').press('Enter');
    const again = await untilState(page, (seen) => seen.frames > 2, 'the arena draws again');
    assert.equal(again.lines.some((line) => line.startsWith(HINT)), false, 'once per browser profile');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
