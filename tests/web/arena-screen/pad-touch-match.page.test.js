// A whole short match played once with a controller alone and once with touch alone, in
// headless Chromium against cv-serve and the fake game server's short match: the player moves,
// holds the scoreboard open (the player's name marked from its titles row), casts the spell that ends the match, and goes back to the tavern
// from the results. The controller plays in controller mode, so its menu button opens the
// options, its on-screen keyboard writes a chat line, and the results are reached through
// the page's controller navigation. Turning controller mode off mid-match takes its menu entry
// and the navigation away.
// Screenshots are kept in test-output/pad-touch-match/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { driveShortMatch } from '../../fakes/fake-match.js';
import { closeLeftPages, root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera, holdFor, untilState as until } from './arena-page.js';

const output = join(root, 'test-output', 'pad-touch-match');
const BOT_BIRCH = 22;
const START_X = 640;
const START_Y = 960;
const BUTTON = Object.freeze({ A: 0, B: 1, Y: 3, RT: 7, START: 9, DOWN: 13, LEFT: 14, RIGHT: 15 });
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('pad-touch-match');
  driveShortMatch(harness.server, { victimId: BOT_BIRCH });
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/**
 * Set before the page's scripts: no render workers, controller mode or the touch controls, and
 * a controller the test moves through `window.__pad`.
 * @param {{ touch: boolean }} options
 */
function pageSetup({ touch }) {
  localStorage.setItem('cv.view.threads', '1');
  if (touch) localStorage.setItem('cv.touch', 'on');
  else localStorage.setItem('cv.controllerMode', '1');
  window.__pad = null;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [window.__pad], configurable: true });
}

/** A fresh page in Fort Caldera as Chaos. @param {{ touch: boolean }} options */
const enterArena = ({ touch }) => enterFortCaldera(harness, { hasTouch: touch, setup: pageSetup, setupArgument: { touch } });

/** The controller the page reads: the left stick and the buttons held down. */
function padDriver(page) {
  const set = (axes, down) => page.evaluate(({ stick, held }) => {
    window.__pad = {
      id: 'Test pad (STANDARD GAMEPAD Vendor: 045e)', mapping: 'standard', connected: true, axes: stick,
      buttons: Array.from({ length: 17 }, (_, index) => ({ pressed: held.includes(index), value: held.includes(index) ? 1 : 0 })),
    };
  }, { stick: axes, held: down });
  return {
    set,
    /** One button down for a few frames, then up. @param {number} button */
    async press(button) {
      await set([0, 0, 0, 0], [button]);
      await holdFor(page, 120);
      await set([0, 0, 0, 0], []);
      await holdFor(page, 120);
    },
  };
}

const focusedText = (page) => page.evaluate(() => document.activeElement?.textContent ?? '');
const moved = (state) => state.body.x !== START_X || state.body.y !== START_Y;

test('a controller plays a match: moves, opens the options, chats, holds the scoreboard, casts, and leaves from the results', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterArena({ touch: false });
  const pad = padDriver(page);
  await pad.set([0, 0, 0, 0], []);
  await page.locator('.arena-screen .arena-line', { hasText: 'Gamepad connected (Test pad): left stick moves' }).waitFor();

  const moves = server.messagesOf('moveState').length;
  await pad.set([0, -1, 0, 0], []);
  await until(page, moved, 'the stick walks the body');
  await server.waitFor('moveState', () => server.messagesOf('moveState').length > moves);
  await pad.set([0, 0, 0, 0], []);

  await pad.press(BUTTON.START);
  await page.locator('.arena-buttons.cfg-open').waitFor();
  assert.equal(await page.locator('.arena-menu .menu-chat').textContent(), 'Chat', 'controller mode adds Chat to the menu');
  await pad.press(BUTTON.DOWN);
  await pad.press(BUTTON.DOWN);
  assert.ok(await page.evaluate(() => document.querySelector('.arena-menu').contains(document.activeElement)), 'the d-pad walks the menu');
  await page.screenshot({ path: join(output, 'pad-options-1024x640.png') });
  await pad.press(BUTTON.B);
  await page.locator('.arena-menu').waitFor({ state: 'hidden' });

  await pad.press(BUTTON.START);
  await page.locator('.arena-buttons.cfg-open').waitFor();
  for (let step = 0; step < 12 && await focusedText(page) !== 'Chat'; step += 1) await pad.press(BUTTON.DOWN);
  await pad.press(BUTTON.A);
  await page.locator('.chat-line-box:not([hidden])').waitFor();
  await pad.press(BUTTON.A);
  await page.locator('.pad-keyboard').waitFor();
  for (const button of [BUTTON.DOWN, BUTTON.RIGHT, BUTTON.RIGHT, BUTTON.RIGHT, BUTTON.RIGHT, BUTTON.A, BUTTON.A, BUTTON.DOWN, BUTTON.DOWN]) {
    await pad.press(button);
  }
  await page.screenshot({ path: join(output, 'pad-keyboard-1024x640.png') });
  await pad.press(BUTTON.LEFT);
  const said = server.nextMessage('chat', (message) => message.text === 'gg');
  await pad.press(BUTTON.A);
  await said;
  await page.locator('.pad-keyboard').waitFor({ state: 'detached' });

  await pad.set([0, 0, 0, 0], [BUTTON.Y]);
  await page.locator('.arena-scoreboard', { hasText: 'Bot Birch' }).waitFor();
  await page.screenshot({ path: join(output, 'pad-scoreboard-1024x640.png') });
  await pad.set([0, 0, 0, 0], []);
  await page.locator('.arena-scoreboard').waitFor({ state: 'hidden' });

  const cast = server.nextMessage('castProjectile');
  await pad.press(BUTTON.RT);
  await cast;
  await page.locator('.arena-results', { hasText: 'CHAOS HAS TRIUMPHED!' }).waitFor();
  await page.screenshot({ path: join(output, 'pad-results-1024x640.png') });
  for (let step = 0; step < 8 && await focusedText(page) !== 'Back to the tavern'; step += 1) await pad.press(BUTTON.DOWN);
  assert.equal(await focusedText(page), 'Back to the tavern');
  const exit = server.nextMessage('exitWorld');
  await pad.press(BUTTON.A);
  await exit;
  await page.locator('.arena-card', { hasText: 'Fort Caldera' }).waitFor();
  await page.screenshot({ path: join(output, 'pad-tavern-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a touch screen plays a match: the stick moves, TAB shows the scoreboard, CAST ends it, and a tap leaves', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterArena({ touch: true });
  await page.locator('.arena-screen .arena-line', { hasText: 'Touch: the left thumb moves' }).waitFor();

  const moves = server.messagesOf('moveState').length;
  const zone = await page.locator('.touch-controls .tc-move').boundingBox();
  const x = zone.x + zone.width / 2;
  const y = zone.y + zone.height * 0.6;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y - 30, { steps: 3 });
  await until(page, moved, 'the touch stick walks the body');
  await server.waitFor('moveState', () => server.messagesOf('moveState').length > moves);
  await page.screenshot({ path: join(output, 'touch-stick-1024x640.png') });
  await page.mouse.up();

  // The player's titles row marks the name and the level.
  server.sendToArena({ type: 'titles', flags: 0, rows: [{ name: 'Ember', rank: 4, honour: 0, flags: 0, ascension: 2, title: '' }] });
  await page.locator('.touch-controls .tc-tab').tap();
  await page.locator('.arena-scoreboard', { hasText: 'Bot Birch' }).waitFor();
  const own = page.locator('.arena-scoreboard tr.me');
  await own.locator('.sb-mark').waitFor();
  assert.deepEqual([await own.locator('.sb-name').textContent(), await own.locator('.sb-lvl').textContent()], ['Ember (you) R4', '3 ✦2']);
  assert.equal(await page.locator('.arena-scoreboard tr', { hasText: 'Bot Birch' }).locator('.sb-mark').count(), 0, 'no row, no mark');
  await page.screenshot({ path: join(output, 'touch-scoreboard-1024x640.png') });
  await page.locator('.touch-controls .tc-tab').tap();
  await page.locator('.arena-scoreboard').waitFor({ state: 'hidden' });

  const box = await page.locator('.touch-controls .tc-cast').boundingBox();
  const cast = server.nextMessage('castProjectile');
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.up();
  await cast;
  await page.locator('.arena-results', { hasText: 'CHAOS HAS TRIUMPHED!' }).waitFor();
  await page.screenshot({ path: join(output, 'touch-results-1024x640.png') });
  const exit = server.nextMessage('exitWorld');
  await page.locator('.arena-results button', { hasText: 'Back to the tavern' }).tap();
  await exit;
  await page.locator('.arena-card', { hasText: 'Fort Caldera' }).waitFor();
  assert.deepEqual(problems, []);
  await context.close();
});

test('turning controller mode off in the Gamepad panel takes Chat out of the menu and stops the navigation', async () => {
  const { context, page, problems } = await enterArena({ touch: false });
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('pad-nav')), true);
  await page.locator('.arena-gear').click();
  await page.locator('.arena-menu .menu-chat').waitFor();
  await page.locator('.arena-menu .menu-gamepad').click();
  await page.locator('.pad-controls input[name="pad-mode"]').uncheck();
  await page.locator('.pad-controls .pad-message', { hasText: 'Controller mode off.' }).waitFor();
  await page.locator('.pad-controls .pad-close').click();
  await page.locator('.arena-gear').click();
  await page.locator('.arena-menu .menu-leave').waitFor();
  assert.equal(await page.locator('.arena-menu .menu-chat').count(), 0);
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('pad-nav')), false);
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.controllerMode')), '0');
  assert.deepEqual(problems, []);
  await context.close();
});
