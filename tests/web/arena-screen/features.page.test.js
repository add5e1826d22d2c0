// The arena's optional pieces in headless Chromium against cv-serve and the fake live and game
// server: a fake controller walks, touch casts by tap, hold and a cancelled drag, "/admin"
// opens the panel that sends the night command, two song bars each silence their own song, a
// resisted root warns and a Crescendo cashed in shows in the effects for its time.
// Screenshots are kept in test-output/arena-features/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { closeLeftPages, root } from '../browser/serve.js';
import { emberInFortCaldera, enterFortCaldera, readUntil, untilState as until } from './arena-page.js';

const output = join(root, 'test-output', 'arena-features');
const VIEWPORT = { width: 1024, height: 640 };
const ADMIN = 1;
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await emberInFortCaldera('arena-features', { flags: ADMIN });
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/**
 * Set before the page's scripts: no render workers, the touch controls on when asked, and a
 * controller the test moves through `window.__pad`.
 * @param {{ touch: boolean }} options
 */
function pageSetup({ touch }) {
  localStorage.setItem('cv.view.threads', '1');
  if (touch) localStorage.setItem('cv.touch', 'on');
  window.__pad = null;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [null, window.__pad], configurable: true });
}

/** A fresh page that signs in as Ayla, plays Ember and enters Fort Caldera as Chaos. @param {{ touch?: boolean }} [options] */
const enterArena = ({ touch = false } = {}) => enterFortCaldera(harness, { viewport: VIEWPORT, hasTouch: touch, setup: pageSetup, setupArgument: { touch } });

/** The casts the fake game server has had so far. */
const casts = () => harness.server.messagesOf('castProjectile').length;

test('a controller walks the player forward, and moves are sent', async () => {
  const { context, page, problems } = await enterArena();
  const moves = harness.server.messagesOf('moveState').length;
  const pad = (axes) => page.evaluate((stick) => {
    window.__pad = {
      id: 'Test pad (STANDARD GAMEPAD Vendor: 045e)', mapping: 'standard', connected: true, axes: stick,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
    };
  }, axes);
  await pad([0, 0, 0, 0]);
  await page.locator('.arena-screen .arena-line', { hasText: 'Gamepad connected (Test pad): left stick moves' }).waitFor();
  await pad([0, -1, 0, 0]);
  await until(page, (state) => state.body.y !== 960 || state.body.x !== 640, 'the body moves');
  await harness.server.waitFor('moveState', () => harness.server.messagesOf('moveState').length > moves);
  await page.screenshot({ path: join(output, 'pad-walked-1024x640.png') });
  await pad([0, 0, 0, 0]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('touch: a tap casts once, a 300 ms hold casts at 250 ms, a drag off and back onto CAST casts nothing', async () => {
  const { context, page, problems } = await enterArena({ touch: true });
  harness.server.sendToArena({ type: 'vitals', hp: 100, maxHp: 100, mana: 60000, maxMana: 60000, fatigue: 60000, maxFatigue: 60000, flags: 0, ley: 0, respawnMs: 0 });
  const cast = page.locator('.touch-controls .tc-cast');
  await cast.waitFor();
  const box = await cast.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const before = casts();
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
  await harness.server.waitFor('castProjectile', () => casts() > before);
  assert.equal(casts(), before + 1, 'a tap casts once');

  await page.waitForTimeout(700);
  const held = casts();
  const pageNow = () => page.evaluate(() => performance.now());
  const downAt = await pageNow();
  await page.mouse.down();
  await page.waitForTimeout(300);
  await page.mouse.up();
  const heldMs = (await pageNow()) - downAt;
  await harness.server.waitFor('castProjectile', () => casts() > held);
  await page.waitForTimeout(200);
  // The next autocast is due 500 ms after the first cast; a machine slow enough to stretch the
  // hold that far would rightly cast again.
  if (heldMs < 700) assert.equal(casts(), held + 1, `one cast at 250 ms (held ${Math.round(heldMs)} ms)`);

  await page.waitForTimeout(700);
  const autocast = casts();
  await page.mouse.down();
  // Held at least 1600 ms, and on while a loaded machine stretches the autocasts apart.
  const heldFrom = Date.now();
  await readUntil(async () => casts(), (count) => count >= autocast + 2 && Date.now() - heldFrom >= 1600, 15000);
  await page.mouse.up();
  await page.waitForTimeout(200);
  assert.ok(casts() >= autocast + 2, `holding on casts again through autocast (${casts() - autocast} casts)`);

  await page.waitForTimeout(700);
  const dragged = casts();
  await page.mouse.down();
  await page.mouse.move(x - 120, y - 40);
  await page.mouse.move(x, y);
  await page.mouse.up();
  await page.waitForTimeout(400);
  assert.equal(casts(), dragged, 'a drag off and back on cancels');
  await page.screenshot({ path: join(output, 'touch-1024x640.png') });
  assert.deepEqual(problems, []);
  await context.close();
});

test('"/admin" opens the panel, and "Night on" with 5 sends "/arena_night 5"', async () => {
  const { context, page, problems } = await enterArena();
  await page.keyboard.press('Enter');
  await page.keyboard.type('/admin');
  await page.keyboard.press('Enter');
  const panel = page.locator('.admin-panel');
  await panel.waitFor();
  assert.equal(harness.server.messagesOf('chat').some((message) => message.text === '/admin'), false, '"/admin" is not sent');
  await panel.locator('.admin-tab', { hasText: 'Lighting' }).click();
  await panel.locator('input[name="night-minutes"]').fill('5');
  await panel.locator('button', { hasText: 'Night on' }).last().click();
  await harness.server.waitFor('chat', (message) => message.text === '/arena_night 5');
  await panel.locator('.admin-sent', { hasText: '> /arena_night 5' }).waitFor();
  await page.screenshot({ path: join(output, 'admin-1024x640.png') });
  await page.keyboard.press('Escape');
  await panel.waitFor({ state: 'hidden' });
  assert.deepEqual(problems, []);
  await context.close();
});

test('two song bars each silence their own song; the status lines name the songs and a song that ended; a resisted root warns, a Crescendo shows for its time', async () => {
  const { context, page, problems } = await enterArena();
  const song = (songId, flags, fields = {}) => ({ type: 'bardSong', bardId: 1, kind: 0, songId, stacks: 2, flags, radius: 224, durationMs: 0, targets: [], ...fields });
  const crowd = Array.from({ length: 3000 }, (_, i) => ({ id: i % 256 }));
  harness.server.sendToArena(song(9999, 0), song(531, 1), song(532, 16), song(9999, 0, { kind: 2, targets: crowd }), song(532, 16, { kind: 1, targets: crowd }));
  const bars = page.locator('.song-bar:not([hidden])');
  await page.waitForFunction(() => document.querySelectorAll('.song-bar:not([hidden])').length === 2);
  const statusLines = () => page.locator('.status-lines .status-line').allTextContents();
  await page.waitForFunction(() => document.querySelectorAll('.status-lines .status-line').length === 2);
  assert.deepEqual(await statusLines(), ['Song: March of Haste, Crescendo 2/5', 'Song: Hymn of Mending, Crescendo 2/5']);
  await bars.nth(1).click();
  const second = await harness.server.waitFor('stopSong');
  assert.equal(second.songId, 532);
  harness.server.sendToArena(song(532, 16 | 2), { type: 'chat', from: 0, target: 0, chatType: 3, text: '[System] You stop Hymn of Mending.' });
  await page.waitForFunction(() => [...document.querySelectorAll('.status-lines .status-line')].map((line) => line.textContent).join('|')
    === 'Song: March of Haste, Crescendo 2/5|You stop Hymn of Mending.');
  await page.screenshot({ path: join(output, 'song-bars-1024x640.png') });
  harness.server.sendToArena(song(401, 0, { kind: 3, durationMs: 2100, targets: [{ id: 9 }] }), song(540, 0, { kind: 2, durationMs: 4000, targets: [{ id: 3 }, { id: 1 }] }));
  await page.locator('.cv-toast.warn', { hasText: '#9 resisted your root (immune 3 s)' }).waitFor();
  await page.locator('.effects .eff .eff-name', { hasText: 'Crescendo ×2' }).waitFor();
  await page.locator('.effects .eff .eff-name', { hasText: 'Crescendo ×2' }).waitFor({ state: 'detached', timeout: 8000 });
  await bars.nth(0).click();
  await harness.server.waitFor('stopSong', (message) => message.songId === 531);
  assert.deepEqual(problems, []);
  await context.close();
});
