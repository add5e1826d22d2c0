// The arena's tips in headless Chromium against cv-serve and the fake game server, which tells
// the tip state once the player is in Fort Caldera: the welcome tip's card comes 4 s after
// entering and the controller's free stick button presses its "Got it"; the next card's
// "No more tips" switches tips off, and the Config panel's Tips row switches them on again and
// starts them over. Each step's tip action reaches the server. Screenshots are kept in
// test-output/arena-tips/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera } from './arena-page.js';

const output = join(root, 'test-output', 'arena-tips');
const R_STICK = 11;
const ENABLED = 1;
const ACTION = Object.freeze({ seen: 1, off: 2, on: 3, reset: 4 });
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('arena-tips');
});

after(async () => {
  await harness?.close();
});

/** Controller mode, and a controller at rest that the test moves through `window.__pad`. */
function pageSetup() {
  localStorage.setItem('cv.view.threads', '1');
  localStorage.setItem('cv.controllerMode', '1');
  window.__pad = null;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [window.__pad], configurable: true });
}

/** The controller with these buttons held. @param {import('playwright-core').Page} page @param {number[]} held */
const padHolds = (page, held) => page.evaluate((down) => {
  window.__pad = {
    id: 'Test pad (STANDARD GAMEPAD Vendor: 045e)', mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, (_, index) => ({ pressed: down.includes(index), value: down.includes(index) ? 1 : 0 })),
  };
}, held);

/** @param {any} server @param {number} action */
const told = (server, action) => server.nextMessage('tipAction', (message) => message.action === action, 10000);

test('tip cards: the welcome tip after 4 s, pressed by the pad; "No more tips"; the Tips row on again and over from the start', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterFortCaldera(harness, { setup: pageSetup });
  await padHolds(page, []);
  const welcomeSeen = told(server, ACTION.seen);
  server.sendToArena({ type: 'tips', flags: ENABLED, quietSec: 0, gapSec: 0, seen: [] });

  const welcome = page.locator('.arena-screen > .tip-card[data-tip="welcome"]');
  await welcome.waitFor({ timeout: 15000 });
  assert.equal(await welcome.locator('.tip-title').textContent(), 'The goal');
  assert.equal(await welcome.locator('.tip-text').textContent(),
    'Bring down every enemy shrine while your own stays at full power: stand close to a shrine to move it. Hold Tab for the scoreboard.');
  assert.deepEqual((await welcomeSeen).ids.map((entry) => entry.id), ['welcome']);
  await page.screenshot({ path: join(output, 'welcome-card-1024x640.png') });

  await padHolds(page, [R_STICK]);
  // Long before the card's own time (over 12 s for this text) would close it.
  await welcome.waitFor({ state: 'detached', timeout: 3000 });
  await padHolds(page, []);

  const controls = page.locator('.arena-screen > .tip-card[data-tip="controls"]');
  await controls.waitFor({ timeout: 10000 });
  assert.equal(await controls.locator('.tip-text').textContent(), 'Click the view to look; W A S D move, Left click casts, 1-9 pick a spell. Stop running before you cast.');
  const off = told(server, ACTION.off);
  await controls.locator('button', { hasText: 'No more tips' }).click();
  await off;
  await controls.waitFor({ state: 'detached' });

  await page.locator('.arena-gear').click();
  await page.locator('.arena-menu .audio-menu').click();
  const row = page.locator('.arena-menu .tips-row');
  await row.waitFor();
  assert.equal(await row.locator('input[name="tips"]').isChecked(), false);
  assert.match(await row.getAttribute('title'), / 2 shown so far\.$/);
  await page.screenshot({ path: join(output, 'tips-row-1024x640.png') });
  const on = told(server, ACTION.on);
  await row.locator('input[name="tips"]').check();
  await on;
  const reset = told(server, ACTION.reset);
  await row.locator('button', { hasText: 'Start over' }).click();
  await reset;
  assert.match(await row.getAttribute('title'), / 0 shown so far\.$/);
  assert.deepEqual(problems, []);
  await context.close();
});
