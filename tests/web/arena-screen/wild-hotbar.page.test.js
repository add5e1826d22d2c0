// The Wild Hotbar and the aim assist in headless Chromium against cv-serve and the fake live and
// game server: a dealt hand fills the spell bar with its spells at their levels and the casts
// use it until the hand ends; the aim assist picks in the drawn view's width.
import assert from 'node:assert/strict';
import { after, afterEach, before, test } from 'node:test';
import { PROJECTILE, SpellFileBuilder, TARGET } from '../../fixtures/spells/spell-file-builder.js';
import { startBrowserHarness } from '../browser/serve.js';
import { castDelayOver, enterFortCaldera, serveEmber, untilDrawnAt, untilState } from './arena-page.js';

const BOT_BIRCH = 22;
const AIM_ASSIST = 16;
let harness;
/** @type {import('playwright-core').BrowserContext[]} */
const opened = [];

before(async () => {
  harness = await startBrowserHarness('wild-hotbar');
  const { server } = harness;
  server.signInRequired = false;
  serveEmber(server, new SpellFileBuilder(6, 2)
    .record(1, 'Spark', PROJECTILE, { velocity: 200 })
    .record(2, 'Bleed', TARGET, { range: 600, target_spell_effect: 2 })
    .record(5, 'Frost Lance', PROJECTILE, { velocity: 200 })
    .record(6, 'Stone Fist', PROJECTILE, { velocity: 200 })
    .list(1, 'Fire Law', { 1: 1, 2: 2 })
    .list(2, 'Ice Law', { 1: 5, 2: 6 })
    .classTable('magician', [1])
    .build());
  server.serveArena(1);
});

after(async () => {
  await harness?.close();
});

afterEach(async () => {
  for (const context of opened.splice(0)) await context.close();
});

/** Enters the arena with spell points to spare. */
async function enter() {
  const entered = await enterFortCaldera(harness);
  opened.push(entered.context);
  harness.server.sendToArena({ type: 'vitals', hp: 34, maxHp: 34, mana: 5000, maxMana: 5000, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
  await entered.page.locator('.bar.sp .num', { hasText: '50.0 / 50' }).waitFor();
  return entered;
}

/** The spell bar's slots as name and cost (":" for an empty one), and whether it shows a wild hand. @param {import('playwright-core').Page} page */
function spellBar(page) {
  return page.evaluate(() => {
    const bar = /** @type {HTMLElement} */ (document.querySelector('.spellbar'));
    const slots = [...bar.querySelectorAll('.sb')].map((slot) => `${slot.querySelector('.nm')?.textContent}:${slot.querySelector('.cost')?.textContent}`);
    return { wild: bar.classList.contains('wild'), slots };
  });
}

/** @param {import('playwright-core').Page} page @param {(bar: { wild: boolean, slots: string[] }) => boolean} check @param {string} what */
async function untilBar(page, check, what) {
  const deadline = Date.now() + 10000;
  let bar = await spellBar(page);
  while (!check(bar) && Date.now() < deadline) {
    await page.waitForTimeout(50);
    bar = await spellBar(page);
  }
  assert.ok(check(bar), `${what}: ${JSON.stringify(bar)}`);
  return bar;
}

/**
 * Presses the cast key once the cast delay after the cast heard before (at `lastAt`) is over, and
 * gives the spell of the projectile cast the server hears and when it heard it.
 * @param {import('playwright-core').Page} page @param {number} [lastAt]
 */
async function castNow(page, lastAt = -Infinity) {
  await castDelayOver(page, lastAt);
  const heard = harness.server.since();
  await page.keyboard.press('KeyF');
  const { spellId } = await heard.waitFor('castProjectile');
  return { spellId, at: Date.now() };
}

test('a dealt wild hand fills the spell bar and is cast at its levels; the own spells come back when it ends', async () => {
  const { server } = harness;
  const { page, problems } = await enter();
  const readied = await untilBar(page, (bar) => bar.slots[0] === 'Spark:1', 'the own spells');
  assert.deepEqual(readied.slots.filter((slot) => slot !== ':'), ['Spark:1', 'Bleed:2']);
  assert.equal(readied.wild, false);

  server.sendToArena({ type: 'wildHotbar', flags: 1 | 4, deaths: 0, every: 2, slots: [{ spell: 5, level: 7 }, { spell: 6, level: 3 }] });
  const dealt = await untilBar(page, (bar) => bar.wild, 'the wild hand');
  assert.deepEqual(dealt.slots, ['Frost Lance:7', 'Stone Fist:3'], 'the dealt spells with their levels\' costs');
  const first = await castNow(page);
  assert.equal(first.spellId, 5);
  await page.keyboard.press('Digit2');
  await untilState(page, (now) => now.selected === 1, 'the second slot is selected');
  const second = await castNow(page, first.at);
  assert.equal(second.spellId, 6);
  await page.keyboard.press('Digit1');
  await untilState(page, (now) => now.selected === 0, 'the first slot is selected');

  server.sendToArena({ type: 'wildHotbar', flags: 0, deaths: 0, every: 0, slots: [] });
  const own = await untilBar(page, (bar) => !bar.wild, 'the hand ends');
  assert.deepEqual(own.slots, readied.slots);
  assert.equal((await castNow(page, second.at)).spellId, 1);
  assert.deepEqual(problems, []);
});

test('with aim assist a targeted cast picks an enemy at the drawn view\'s edge, and none beyond it', async () => {
  const { server } = harness;
  const { page, problems } = await enter();
  server.sendToArena({
    type: 'arenaRules', ghostSpeed: 0, flags: AIM_ASSIST, callDeadS: 0, shrineRange: 0, rules: 0, gravityPm: 1000, jumpPm: 1000,
    projectileGravityPm: 1000, callAgainS: 0, lookPitchDeg: 30, speedPm: 1000, poolEdge1: 0, healAim1: 0, mindWalls1: 0, ffaRefillS: 0, ffaRefillClericS: 0,
  });
  const { body, yaw } = await untilState(page, (now) => now.body.x === 640 && now.body.y === 960, 'the player stands where the fake put it');
  // 150 ahead and as far to the side as the angle says: the 1024 x 640 view reaches 48 degrees
  // to each side, 3 more than the view assumed before one is drawn; the body's box spans about
  // 5.5 degrees each way.
  const aside = (degrees) => {
    const side = 150 * Math.tan((degrees * Math.PI) / 180);
    return { x: Math.round(body.x + Math.cos(yaw) * 150 - Math.sin(yaw) * side), y: Math.round(body.y + Math.sin(yaw) * 150 + Math.cos(yaw) * side) };
  };
  const place = (at) => server.sendToArena({ type: 'moveState', id: BOT_BIRCH, status: 0, speed: 0, z: 0, ...at, direction: 0, unknown: 0 });
  await page.mouse.click(512, 320);
  await page.keyboard.press('Digit2');

  await untilState(page, (now) => now.selected === 1, 'the second slot is selected');

  place(aside(52));
  await untilDrawnAt(page, BOT_BIRCH, aside(52), 'the enemy is drawn at the view\'s edge');
  const edge = server.since();
  await page.keyboard.press('KeyF');
  assert.equal((await edge.waitFor('castTargeted')).targetId, BOT_BIRCH, 'the enemy at the view\'s edge');
  const castAt = Date.now();

  place(aside(60));
  await untilDrawnAt(page, BOT_BIRCH, aside(60), 'the enemy is drawn beyond the view\'s edge');
  await castDelayOver(page, castAt);
  const beyond = server.since();
  await page.keyboard.press('KeyF');
  await page.getByText('No target in range.').first().waitFor();
  assert.deepEqual(beyond.messagesOf('castTargeted'), [], 'nothing sent for an enemy outside the view');
  assert.deepEqual(problems, []);
});
