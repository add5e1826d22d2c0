// The minimap beside the touch controls, in headless Chromium against cv-serve and the fake
// game server: on a touch screen large enough for the minimap, in the light theme (whose
// minimap box is nearly white), the box keeps clear of every touch button. Screenshots go to
// test-output/arena-screen/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { closeLeftPages, root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera, readUntil } from './arena-page.js';

const output = join(root, 'test-output', 'arena-screen');
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('touch-minimap');
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** @param {{ left: number, top: number, right: number, bottom: number }} m @param {{ left: number, top: number, right: number, bottom: number }} b */
const overlaps = (m, b) => m.left < b.right && b.left < m.right && m.top < b.bottom && b.top < m.bottom;

for (const viewport of [{ width: 1280, height: 800 }, { width: 960, height: 620 }]) {
  test(`at ${viewport.width} by ${viewport.height} the light theme's minimap covers no touch button`, async () => {
    const { context, page, problems } = await enterFortCaldera(harness, {
      viewport,
      hasTouch: true,
      setup: () => {
        localStorage.setItem('cv.view.threads', '1');
        localStorage.setItem('cv.touch', 'on');
        localStorage.setItem('cv.theme', 'light');
        localStorage.setItem('cv.minimap', JSON.stringify({ on: true, size: 'l', rotate: false }));
      },
    });
    await page.locator('.touch-controls:not([hidden])').waitFor();
    await page.locator('.minimap:not([hidden])').waitFor();
    // The minimap lays itself out again every 500 ms: two rounds after the controls show, or
    // more while a loaded machine holds its timer back.
    await page.waitForTimeout(1100);
    const state = await readUntil(() => page.evaluate(() => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, id: element.className };
      };
      const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).display !== 'none';
      const minimap = document.querySelector('.minimap');
      return {
        theme: document.documentElement.dataset.theme,
        background: getComputedStyle(minimap).backgroundColor,
        minimap: minimap.hidden ? null : box(minimap),
        buttons: [...document.querySelectorAll('.touch-controls > .tc-button, .tc-top')].filter(shown).map(box),
      };
    }), (seen) => Boolean(seen.minimap) && seen.buttons.length > 3 && !seen.buttons.some((b) => overlaps(seen.minimap, b)));
    await page.screenshot({ path: join(output, `touch-minimap-light-${viewport.width}x${viewport.height}.png`) });
    assert.equal(state.theme, 'light');
    assert.ok(state.minimap, 'the minimap is shown on a touch screen this large');
    assert.ok(state.buttons.length > 3, `the touch buttons are shown: ${JSON.stringify(state.buttons)}`);
    const m = state.minimap;
    for (const b of state.buttons) {
      assert.ok(!overlaps(m, b), `the minimap ${JSON.stringify(m)} (background ${state.background}) overlaps ${JSON.stringify(b)}`);
    }
    assert.deepEqual(problems, []);
    await context.close();
  });
}
