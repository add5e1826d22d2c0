// The heads-up display in headless Chromium, driven by the harness page's scripted views: the
// low health bar and the sweeping slot, the kill chain's banner, three banners with the wall
// counter and the countdown, and the minimap clear of the bottom panel. Screenshots at two
// window sizes are kept in test-output/hud as output, not compared.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openHarnessPage } from './harness/browser.js';

const output = fileURLToPath(new URL('../../../test-output/hud/', import.meta.url));
const SIZES = [{ width: 1280, height: 800 }, { width: 960, height: 600 }];

before(() => {
  mkdirSync(output, { recursive: true });
});

/** Opens a scene at a window size; gives the page and what the scene expects to show. */
async function openScene(scene, viewport) {
  const harness = await openHarnessPage(`arena-hud.html?scene=${scene}`, viewport);
  const expected = await harness.page.evaluate(() => window.harness.expected);
  return { ...harness, expected };
}

async function shoot(page, scene, viewport) {
  await page.screenshot({ path: join(output, `${scene}-${viewport.width}x${viewport.height}.png`) });
}

/** How many pixels of a canvas are not transparent. */
const inkedPixels = (page, selector) => page.evaluate((query) => {
  const canvas = document.querySelector(query);
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let count = 0;
  for (let at = 3; at < data.length; at += 4) if (data[at] > 0) count += 1;
  return count;
}, selector);

for (const viewport of SIZES) {
  describe(`the arena HUD at ${viewport.width} by ${viewport.height}`, () => {
    test('a 30 % health bar shows low and the selected slot sweeps', async () => {
      const { close, page, problems } = await openScene('vitals', viewport);
      assert.equal(await page.locator('.bar.hp.low .fill').evaluate((fill) => fill.style.width), '30%');
      const sweep = await page.locator('.sb.selected .cool').evaluate((cool) => cool.getAnimations().map((animation) => animation.playState));
      assert.deepEqual(sweep, ['running']);
      assert.equal(await page.locator('.sb.selected .nm').textContent(), 'Lightning Bolt');
      await shoot(page, 'vitals', viewport);
      assert.deepEqual(problems, []);
      await close();
    });

    test('the kill chain\'s banner and its sub-line', async () => {
      const { close, page, problems, expected } = await openScene('kills', viewport);
      assert.deepEqual(expected, { text: 'You slew A, B and C +2 more', sub: 'Triple kill / Rampage' });
      const banner = page.locator('.kill-banner');
      assert.equal(await banner.locator('.kb-main').textContent(), expected.text);
      assert.equal(await banner.locator('.kb-sub').textContent(), expected.sub);
      await page.waitForFunction(() => Number(getComputedStyle(document.querySelector('.kill-banner')).opacity) > 0.9);
      await shoot(page, 'kills', viewport);
      assert.deepEqual(problems, []);
      await close();
    });

    test('three banners, the wall counter at the most and the countdown', async () => {
      const { close, page, problems, expected } = await openScene('banners', viewport);
      assert.deepEqual(await page.locator('.event-banner').allTextContents(), [
        'Your Order shrine has fallen', 'Chaos captured the Balance orb', '[Admin] Double experience for the next hour',
      ]);
      assert.equal(await page.locator('.wall-count .wc-word').textContent(), 'Walls');
      assert.equal(await page.locator('.wall-count .wc-num').textContent(), '3 / 3');
      assert.equal(await page.locator('.wall-count').evaluate((element) => element.classList.contains('full')), true);
      assert.deepEqual(expected.countdown, { kind: 'count', line1: 'Match starting in', big: '3' });
      assert.equal(await page.locator('.match-countdown-live').getAttribute('data-kind'), 'count');
      assert.equal(await page.locator('.match-countdown-live').textContent(), 'Match starting in a few seconds');
      assert.ok(await inkedPixels(page, '.mc-start.on') > 500, 'the count is drawn');
      const bottom = await page.evaluate(() => document.documentElement.style.getPropertyValue('--eb-bottom'));
      assert.match(bottom, /^\d+px$/);
      await shoot(page, 'banners', viewport);
      assert.deepEqual(problems, []);
      await close();
    });

    test('the minimap draws the grid\'s plan clear of the bottom panel', async () => {
      const { close, page, problems } = await openScene('minimap', viewport);
      await page.waitForFunction(() => !document.querySelector('.minimap').hidden);
      const [map, panel] = await page.evaluate(() => ['.minimap', '.bottom-hud'].map((query) => {
        const box = document.querySelector(query).getBoundingClientRect();
        return { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
      }));
      const overlaps = map.left < panel.right && panel.left < map.right && map.top < panel.bottom && panel.top < map.bottom;
      assert.equal(overlaps, false, `${JSON.stringify(map)} against ${JSON.stringify(panel)}`);
      assert.ok(map.right <= viewport.width && map.bottom <= viewport.height);
      const floor = await page.evaluate(() => {
        const canvas = document.querySelector('.mm-canvas');
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let count = 0;
        for (let at = 0; at < data.length; at += 4) if (data[at] === 27 && data[at + 1] === 51 && data[at + 2] === 80) count += 1;
        return count;
      });
      assert.ok(floor > 100, `plan floor pixels: ${floor}`);
      await shoot(page, 'minimap', viewport);
      assert.deepEqual(problems, []);
      await close();
    });
  });
}
