// Targeted casts in headless Chromium against cv-serve and the fake live and game server: the
// cast picks the player under the aim from the drawn bodies, an enemy for a harmful spell and
// a teammate for a friendly one.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { SpellFileBuilder, TARGET } from '../../fixtures/spells/spell-file-builder.js';
import { startBrowserHarness } from '../browser/serve.js';
import { castDelayOver, enterFortCaldera, serveEmber, untilDrawnAt, untilState } from './arena-page.js';

const FORT_CALDERA = 1;
const BOT_ASH = 21;
const BOT_BIRCH = 22;
let harness;

before(async () => {
  harness = await startBrowserHarness('targeted-cast');
  const { server } = harness;
  server.signInRequired = false;
  serveEmber(server, new SpellFileBuilder(2, 1)
    .record(1, 'Bleed', TARGET, { range: 600, target_spell_effect: 2 })
    .record(2, 'Heal Other', TARGET, { range: 600, friendly: 1 })
    .list(1, 'Blood Law', { 1: 1, 2: 2 }).classTable('magician', [1]).build());
  server.serveArena(FORT_CALDERA);
});

after(async () => {
  await harness?.close();
});

test('a harmful targeted spell picks the enemy under the aim, a friendly one the teammate', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterFortCaldera(harness);
  server.sendToArena({ type: 'vitals', hp: 34, maxHp: 34, mana: 1150, maxMana: 1150, fatigue: 10000, maxFatigue: 10000, flags: 0, ley: 10, respawnMs: 0, songRates: null });
  await page.locator('.bar.sp .num', { hasText: '11.5 / 12' }).waitFor();
  const { body, yaw } = await untilState(page, (now) => now.body.x === 640 && now.body.y === 960, 'the player stands where the fake put it');
  const ahead = (distance) => ({ x: Math.round(body.x + Math.cos(yaw) * distance), y: Math.round(body.y + Math.sin(yaw) * distance) });
  const place = (id, at) => server.sendToArena({ type: 'moveState', id, status: 0, speed: 0, z: 0, ...at, direction: 0, unknown: 0 });
  await page.mouse.click(512, 320);

  place(BOT_BIRCH, ahead(150));
  await untilDrawnAt(page, BOT_BIRCH, ahead(150), 'the enemy is drawn ahead');
  const harm = server.since();
  await page.keyboard.press('KeyF');
  assert.equal((await harm.waitFor('castTargeted')).targetId, BOT_BIRCH, 'the enemy ahead');
  const harmAt = Date.now();

  place(BOT_BIRCH, ahead(-300));
  place(BOT_ASH, ahead(150));
  await page.keyboard.press('Digit2');
  await untilDrawnAt(page, BOT_BIRCH, ahead(-300), 'the enemy is drawn behind');
  await untilDrawnAt(page, BOT_ASH, ahead(150), 'the teammate is drawn ahead');
  await untilState(page, (now) => now.selected === 1, 'the second spell is readied');
  await castDelayOver(page, harmAt);
  const heal = server.since();
  await page.keyboard.press('KeyF');
  assert.equal((await heal.waitFor('castTargeted')).targetId, BOT_ASH, 'the teammate ahead');
  assert.deepEqual(problems, []);
  await context.close();
});
