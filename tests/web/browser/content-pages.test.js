// The content pages in headless Chromium through cv-serve, under the app's content-security
// policy: the three generated pages, the look switch without script, the change log as served,
// and the viewer and the guide over the sign-in screen. Screenshots go to test-output/.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { root, startBrowserHarness, watchedPage } from './serve.js';

const output = join(root, 'test-output');
const VIEWPORT = { width: 1280, height: 800 };

/** @type {Awaited<ReturnType<typeof startBrowserHarness>>} */
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('content-pages');
});

after(() => harness?.close());

const desktopOrigin = () => harness.desktopOrigin;
const browserOrigin = () => harness.browserOrigin;
const freshPage = (options = {}) => watchedPage(harness.browser, { viewport: VIEWPORT, ...options });

describe('the generated pages', () => {
  const pages = [
    ['/whats-new', "What's new — Corvantis | Tindermoss", '.wn-day.latest', 'whats-new'],
    ['/how-to-play', 'How to play — Corvantis | Tindermoss', '#controls.g-section', 'how-to-play'],
    ['/guide-start.html', 'Getting started — Corvantis | Tindermoss', '#interface.sg-step', 'guide-start'],
    ['/getting-started', 'Getting started — Corvantis | Tindermoss', '#new-layout.sg-step', null],
  ];
  for (const [path, title, marker, shot] of pages) {
    test(`${path} loads under the policy, styled, with no script`, async () => {
      const { context, page, problems } = await freshPage();
      const response = await page.goto(`${desktopOrigin()}${path}`);
      assert.equal(response.status(), 200);
      assert.match(response.headers()['content-security-policy'], /script-src 'self'/);
      assert.equal(await page.title(), title);
      await page.locator(marker).waitFor();
      assert.equal(await page.evaluate(() => document.scripts.length), 0);
      assert.equal(await page.locator('.wn-top').evaluate((bar) => getComputedStyle(bar).display), 'flex', 'the style sheet applies');
      assert.deepEqual(problems, []);
      if (shot) await page.screenshot({ path: join(output, `${shot}-page-1280x800.png`) });
      await context.close();
    });
  }

  test('"whats-new.json" is served exactly as the source', async () => {
    const response = await fetch(`${browserOrigin()}/whats-new.json`);
    assert.equal(response.status, 200);
    assert.equal(response.headers.get('content-type'), 'application/json');
    assert.equal(await response.text(), readFileSync(join(root, 'web', 'static', 'whats-new.json'), 'utf8'));
  });

  test('with scripts off, the getting-started page shows one look at a time, switched by the radios', async () => {
    const { context, page, problems } = await freshPage({ javaScriptEnabled: false });
    await page.goto(`${browserOrigin()}/guide-start.html`);
    const modern = page.locator('#interface .only-modern');
    const classic = page.locator('#interface .only-classic');
    assert.equal(await page.locator('#sg-modern').isChecked(), true);
    assert.equal(await modern.isVisible(), true);
    assert.equal(await classic.isVisible(), false);
    assert.equal(await page.locator('.only-classic:visible').count(), 0);
    await page.locator('.sg-switch label[for="sg-classic"]').click();
    assert.equal(await page.locator('#sg-classic').isChecked(), true);
    assert.equal(await classic.isVisible(), true);
    assert.equal(await modern.isVisible(), false);
    assert.equal(await page.locator('.only-modern:visible').count(), 0);
    const label = page.locator('.sg-switch label[for="sg-classic"]');
    assert.notEqual(await label.evaluate((node) => getComputedStyle(node).backgroundColor), 'rgba(0, 0, 0, 0)', 'the checked label stands out');
    await page.screenshot({ path: join(output, 'guide-start-classic-1280x800.png') });
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('the overlays over the sign-in screen', () => {
  test("the viewer opens from its button, marks the latest day and the dot goes for good", async () => {
    const { context, page, problems } = await freshPage();
    await page.goto(`${desktopOrigin()}/`);
    const button = page.locator('.login-links button', { hasText: "What's new" });
    await button.waitFor();
    assert.equal(await button.locator('.wn-dot').isVisible(), true);
    await page.screenshot({ path: join(output, 'sign-in-whats-new-dot-1280x800.png') });
    await button.click();
    const panel = page.locator('.whats-new-overlay .panel.whats-new');
    await panel.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Close');
    assert.equal(await panel.locator('.wn-day.latest .wn-tag').first().textContent(), 'Latest');
    await page.screenshot({ path: join(output, 'whats-new-overlay-1280x800.png') });
    assert.equal(await button.locator('.wn-dot').isHidden(), true);
    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });
    await page.reload();
    await button.waitFor();
    assert.equal(await button.locator('.wn-dot').isHidden(), true, 'the seen date was kept');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the guide opens from "How to play", its chips scroll to a section, Close closes it, "Change keys" opens the controls', async () => {
    const { context, page, problems } = await freshPage();
    await page.addInitScript(() => {
      const pad = { id: 'Wireless Controller (DualSense)', mapping: 'standard', connected: true, axes: [0, 0, 0, 0], buttons: [] };
      navigator.getGamepads = () => [pad];
    });
    await page.goto(`${browserOrigin()}/`);
    assert.equal(await page.locator('.login-links button.guide-btn', { hasText: 'How to play' }).getAttribute('title'),
      'How to play: the goal, classes, spells, shrines, controls and tips');
    await page.locator('.login-links button', { hasText: 'How to play' }).click();
    const panel = page.locator('.whats-new-overlay .panel.guide');
    await panel.waitFor();
    await page.screenshot({ path: join(output, 'guide-overlay-1280x800.png') });
    await panel.locator('.g-toc button', { hasText: 'Controls' }).click();
    const controls = panel.locator('[data-section="controls"]');
    await page.waitForFunction(() => {
      const body = document.querySelector('.g-body');
      const section = document.querySelector('[data-section="controls"]');
      return Math.abs(section.getBoundingClientRect().top - body.getBoundingClientRect().top) < 2;
    });
    assert.equal(await controls.locator('tbody tr', { hasText: 'Move forward' }).first().locator('th').textContent(), 'W / ↑');
    // The gamepad's buttons are named for the connected controller.
    assert.equal(await controls.locator('tbody tr', { hasText: 'Jump / fly up (hold)' }).locator('th').textContent(), 'Cross');
    await page.screenshot({ path: join(output, 'guide-overlay-controls-1280x800.png') });
    await panel.locator('.g-close').click();
    await panel.waitFor({ state: 'detached' });

    // Its last button leaves the guide for the controls panel.
    await page.locator('.login-links button', { hasText: 'How to play' }).click();
    await panel.locator('.g-change-keys').click();
    await panel.waitFor({ state: 'detached' });
    const keys = page.locator('.whats-new-overlay .panel.controls-panel');
    assert.equal(await keys.locator('.controls-key[data-action="forward"][data-position="0"]').textContent(), 'W');
    await page.screenshot({ path: join(output, 'controls-panel-1280x800.png') });
    await keys.locator('.controls-close').click();
    await keys.waitFor({ state: 'detached' });
    assert.deepEqual(problems, []);
    await context.close();
  });
});
