// Targeted casts in headless Chromium against cv-serve and the fake live and game server: the
// cast picks the player under the aim from the drawn bodies, an enemy for a harmful spell and
// a teammate for a friendly one.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { SpellFileBuilder, TARGET } from '../../fixtures/spells/spell-file-builder.js';
import { startBrowserHarness } from '../browser/serve.js';
import { enterFortCaldera, serveEmber, untilState } from './arena-page.js';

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
  const { body, yaw } = await untilState(page, (now) => now.body.x === 640 && now.body.y === 960, 'the player stands where the fake put it');
  const ahead = (distance) => ({ x: Math.round(body.x + Math.cos(yaw) * distance), y: Math.round(body.y + Math.sin(yaw) * distance) });
  const place = (id, at) => server.sendToArena({ type: 'moveState', id, status: 0, speed: 0, z: 0, ...at, direction: 0, unknown: 0 });
  await page.mouse.click(512, 320);

  place(BOT_BIRCH, ahead(150));
  await page.waitForTimeout(400);
  const harm = server.nextMessage('castTargeted');
  await page.keyboard.press('KeyF');
  assert.equal((await harm).targetId, BOT_BIRCH, 'the enemy ahead');

  place(BOT_BIRCH, ahead(-300));
  place(BOT_ASH, ahead(150));
  await page.keyboard.press('Digit2');
  await page.waitForTimeout(700);
  const heal = server.nextMessage('castTargeted');
  await page.keyboard.press('KeyF');
  assert.equal((await heal).targetId, BOT_ASH, 'the teammate ahead');
  assert.deepEqual(problems, []);
  await context.close();
});
