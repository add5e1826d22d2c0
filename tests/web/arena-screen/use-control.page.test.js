// The use key in headless Chromium against cv-serve and the fake live and game server: beside
// a switch of the arena's "Trigger.dat" it asks the server to use that switch.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { encodeTriggers } from '../../fixtures/gamefiles/trigger.js';
import { PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { startBrowserHarness } from '../browser/serve.js';
import { enterFortCaldera, serveEmber, untilState } from './arena-page.js';

const FORT_CALDERA = 1;
const SWITCH = 7;
let harness;

before(async () => {
  harness = await startBrowserHarness('use-control');
  const { server } = harness;
  server.signInRequired = false;
  serveEmber(server, new SpellFileBuilder(2, 1).record(1, 'Spark', PROJECTILE).record(2, 'Flame Dart', PROJECTILE)
    .list(1, 'Fire Law', { 1: 1, 2: 2 }).classTable('magician', [1]).build());
  // A switch on a short thin wall 60 units east of where the fake places the player.
  server.serveArena(FORT_CALDERA, {
    thins: [{ kind: 3, enabled: 1, x1: 700, y1: 930, x2: 700, y2: 990, height: 64, texture: 1, trigger: SWITCH }],
    triggers: encodeTriggers([{ n: SWITCH, keys: [['type', 'toggle']] }]),
  });
});

after(async () => {
  await harness?.close();
});

test('the use key beside a switch sends the switch\'s trigger', async () => {
  const { server } = harness;
  const { context, page, problems } = await enterFortCaldera(harness);
  const state = await untilState(page, (now) => now.body.x === 640 && now.body.y === 960, 'the player stands where the fake put it');
  assert.equal(state.body.z, 0);
  await page.mouse.click(512, 320);
  await page.keyboard.press('KeyE');
  const message = await server.waitFor('activatedTrigger', (sent) => sent.triggerId === SWITCH);
  assert.equal(message.triggerId, SWITCH);
  assert.deepEqual(problems, []);
  await context.close();
});
