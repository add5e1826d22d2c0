// The Classic screens in headless Chromium against cv-serve and the fake servers with the
// generated art, in Classic and in Classic Wide at 1920 by 1080: sign in, the study, creation
// in four steps, the character manager with a confirmed spend and Save, the settings, the
// tavern and its chat. A 404 on the dialog picture shows the failure panel, whose "Switch to
// Modern" works. Screenshots of each screen are kept in test-output/classic-screens/.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { magicianSpellData } from '../../fixtures/spells/magician-lists.js';
import { pressRegion as press, stageRegion as region } from './classic-stage-clicks.js';
import { openClassicPage, signInClassic, stageShot } from './classic-page.js';
import { closeLeftPages, root, startBrowserHarness } from './serve.js';

const output = join(root, 'test-output', 'classic-screens');
const VIEWPORT = { width: 1920, height: 1080 };
// Each interface mode signs in with its own account, so that one run's changes leave the
// other's characters as they were.
const RUNS = [
  { mode: 'classic', label: 'Classic', user: 'Ayla', mage: 'Ember', doomed: 'Brann', created: 'Nova', wide: false },
  { mode: 'classic-wide', label: 'Classic Wide', user: 'Wren', mage: 'Cinder', doomed: 'Dusk', created: 'Vega', wide: true },
];
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('classic-screens');
  const { server } = harness;
  server.signInRequired = false;
  serveClassicArt(server, classicArtFolder(root));
  server.gameFiles.putDerived('spells', magicianSpellData());
  for (const run of RUNS) {
    const mage = {
      ...testCharacter(run.mage, 0, 3), statPoints: 5, experience: 700,
      lists: Uint8Array.of(1, 2, 0, 0, 0, 0, 0, 0, 0, 0), listLevels: Uint8Array.of(1, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    server.addUser(run.user, { characters: [mage, null, testCharacter(run.doomed, 3, 2)] });
    server.refusedDeletes.set(run.doomed, `${run.doomed} is in a guild: leave it first.`);
  }
  server.addUser('Orla', { characters: [testCharacter('Wisp', 2, 4)] });
});

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

/** A page that opens in an interface mode. @param {string} mode */
const openIn = (mode) => openClassicPage(harness, { mode, viewport: VIEWPORT });

/** @param {import('playwright-core').Page} page @param {string} name */
const shot = (page, name) => stageShot(page, join(output, `${name}.png`));

test('a 404 on the dialog picture shows the failure panel, and "Switch to Modern" opens the Modern screens', async () => {
  const { server } = harness;
  server.gameFiles.setStatus('/game/Textures/Dialog.pcx', 404);
  try {
    const { context, page, problems } = await openIn('classic');
    const panel = page.locator('.classic-failure');
    await panel.waitFor({ timeout: 20000 });
    assert.equal(await panel.locator('h2').textContent(), 'Could not open this screen');
    assert.match(await panel.locator('.classic-failure-detail').textContent(), /Textures\/Dialog\.pcx/);
    assert.deepEqual(await panel.locator('button').allTextContents(), ['Try again', 'Switch to Modern']);
    await page.screenshot({ path: join(output, 'failure-panel.png') });
    await panel.locator('button', { hasText: 'Switch to Modern' }).click();
    await page.locator('form.sign-in-form input[name="username"]').waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('cv.ui')), 'modern');
    assert.equal(await page.locator('.classic-failure').count(), 0);
    assert.equal(await page.evaluate(() => document.body.classList.contains('classic-ui')), false);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    server.gameFiles.setStatus('/game/Textures/Dialog.pcx', 200);
  }
});

for (const run of RUNS) {
  test(`${run.label}: sign in, the study, the settings, the tavern and its chat, back to the study`, async () => {
    const { server } = harness;
    const { context, page, problems } = await openIn(run.mode);
    await region(page, 'login-ok');
    await shot(page, `${run.mode}-sign-in`);
    await signInClassic(page, run.user);
    await shot(page, `${run.mode}-study`);
    assert.equal(await page.evaluate(() => document.body.classList.contains('classic-ui')), true);
    const menu = await page.evaluate(() => globalThis.cvClassicStage.regions.filter((r) => r.id.startsWith('study-') && r.label).map((r) => r.label));
    for (const label of ['Credits', 'Exit', 'Tavern', 'High Scores', 'Settings', 'Character']) assert.ok(menu.includes(label), label);

    // F, Q and C open the feats, quests and Chronicle panels over the study; Escape closes them.
    for (const [key, modal] of [['f', 'feats-modal'], ['q', 'quests-modal'], ['c', 'chronicle-modal']]) {
      await page.keyboard.press(key);
      await region(page, modal);
      if (key === 'f') await shot(page, `${run.mode}-feats`);
      await page.keyboard.press('Escape');
      await page.waitForFunction((id) => !globalThis.cvClassicStage.regions.some((r) => r.id === id), modal);
    }
    await region(page, 'statue-0');

    await press(page, 'study-settings');
    await page.waitForFunction(() => globalThis.cvClassicSettings?.report().rows.length > 0);
    const before = await page.evaluate(() => globalThis.cvClassicSettings.report().rows.find((row) => row.label === 'Master volume').value);
    await press(page, 'setting:Master volume:prev');
    await page.waitForFunction((was) => globalThis.cvClassicSettings.report().rows.find((row) => row.label === 'Master volume').value !== was, before);
    assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('cv.audio'))).master, 0.7);
    await shot(page, `${run.mode}-settings`);
    await press(page, 'settings-back');
    await region(page, 'statue-0');

    await press(page, 'study-tavern');
    await region(page, 'tavern-show');
    assert.equal(server.messagesOf('enterWorld').at(-1).name, run.mage);
    await page.waitForFunction((wide) => (globalThis.cvClassicStage.layout.w > 640) === wide, run.wide);
    const said = server.nextMessage('chat', (chat) => chat.text === `Hello from the ${run.label} tavern`);
    await page.locator('.classic-layer input.classic-chat-input').fill(`Hello from the ${run.label} tavern`);
    await page.locator('.classic-layer input.classic-chat-input').press('Enter');
    await said;
    await press(page, 'tavern-show');
    await region(page, 'tavern-enter');
    await shot(page, `${run.mode}-tavern`);
    await press(page, 'tavern-back');
    await press(page, 'tavern-exit');
    await region(page, 'statue-0');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test(`${run.label}: create in four steps, the character manager spends points with a confirmation and saves, a look, a loadout, a refused and a done delete`, async () => {
    const { server } = harness;
    const { context, page, problems } = await openIn(run.mode);
    await signInClassic(page, run.user);
    await press(page, 'statue-1');
    await page.locator('.classic-layer input[name="character-name"]').waitFor();
    await page.locator('.classic-layer input[name="character-name"]').fill('Ab');
    await page.locator('.classic-layer input[name="character-name"]').press('Enter');
    await page.waitForFunction(() => globalThis.cvClassicStage.screen.error.startsWith('Names are'));
    assert.equal(await page.evaluate(() => globalThis.cvClassicStage.screen.step), 0, 'a two-letter name stays on the name step');
    await page.locator('.classic-layer input[name="character-name"]').fill(run.created);
    await shot(page, `${run.mode}-create-name`);
    await press(page, 'create-next');
    await press(page, 'class-3');
    await shot(page, `${run.mode}-create-class`);
    await press(page, 'create-next');
    await press(page, 'look-4');
    await shot(page, `${run.mode}-create-image`);
    await press(page, 'create-next');
    await region(page, 'create-back');
    await shot(page, `${run.mode}-create-summary`);
    const created = server.nextMessage('saveCharacter', (message) => message.name === run.created);
    await press(page, 'create-next');
    const sent = await created;
    assert.deepEqual([sent.slot, sent.class, sent.model], [1, 3, 4]);
    await region(page, 'statue-1');
    await page.waitForFunction((name) => globalThis.cvClassicStage.screen.message === `${name} was created.` && globalThis.cvClassicStage.screen.selected === 1, run.created);

    await press(page, 'statue-0');
    await press(page, 'study-character');
    await region(page, 'stat-strength-up');
    await shot(page, `${run.mode}-manager`);
    await press(page, 'stat-strength-up');
    await press(page, 'stat-strength-up');
    await press(page, 'list-1');
    await press(page, 'known-1');
    await press(page, 'cm-ready');
    await page.waitForFunction(() => globalThis.cvClassicStage.screen.state.edited.keys[0] === 1);
    await press(page, 'cm-save');
    await region(page, 'spend-yes');
    await shot(page, `${run.mode}-manager-spend`);
    assert.equal(server.messagesOf('saveCharacter').filter((message) => message.name === run.mage).length, 0, 'nothing is sent before the spend is confirmed');
    const saved = server.nextMessage('saveCharacter', (message) => message.name === run.mage);
    await press(page, 'spend-yes');
    const message = await saved;
    assert.equal(message.strength, 42, 'the fake characters start at 40');
    assert.equal(message.spellKeys[0].spell, 1);
    await page.waitForFunction(() => globalThis.cvClassicStage.screen.message === 'Saved.');

    // The looks panel: pick a look and wear it; then a loadout saved into the first place.
    await page.keyboard.press('a');
    await region(page, 'look-gran');
    await press(page, 'look-gran');
    const worn = server.nextMessage('appearanceAction', (sent) => sent.action === 1);
    await press(page, 'look-gran');
    assert.equal((await worn).id, 'gran');
    await page.waitForFunction((name) => globalThis.cvClassicStage.screen.looks.status === `${name} now wears gran.`, run.mage);
    await shot(page, `${run.mode}-looks`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'looks-modal'));
    // Play as: level 1 asked for with "/sync" and the server's answer shown.
    await page.keyboard.press('v');
    await region(page, 'play-as-modal');
    await page.keyboard.press('ArrowRight');
    const synced = server.nextMessage('chat', (chat) => chat.text === '/sync 1 0');
    await page.keyboard.press('Enter');
    await synced;
    await page.waitForFunction((name) => globalThis.cvClassicStage.screen.playAs.note === `${name} now plays as level 1.`, run.mage);
    await shot(page, `${run.mode}-play-as`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !globalThis.cvClassicStage.regions.some((r) => r.id === 'play-as-modal'));
    await page.keyboard.press('l');
    await region(page, 'loadout0');
    await page.keyboard.press('s');
    const field = page.locator('.classic-layer input[name="loadout-name"]');
    await field.waitFor();
    assert.equal(await field.inputValue(), 'Loadout 1');
    const stored = server.nextMessage('loadoutAction', (sent) => sent.action === 1);
    await field.press('Enter');
    assert.equal((await stored).name, 'Loadout 1');
    await page.waitForFunction(() => globalThis.cvClassicStage.screen.loadouts.choices.place(0)?.name === 'Loadout 1');
    await shot(page, `${run.mode}-loadouts`);
    await page.keyboard.press('Escape');
    await press(page, 'cm-exit');
    await region(page, 'statue-0');

    // A delete the server refuses shows its refusal; one it does returns to the study, no
    // sooner than 150 ms after the ask, with the slot empty.
    await press(page, 'statue-2');
    await press(page, 'study-character');
    await press(page, 'cm-delete');
    await press(page, 'delete-yes');
    await page.waitForFunction((text) => globalThis.cvClassicStage.screen.message === text, `${run.doomed} is in a guild: leave it first.`);
    server.refusedDeletes.delete(run.doomed);
    await press(page, 'cm-delete');
    const asked = await page.evaluate(() => performance.now());
    await press(page, 'delete-yes');
    await region(page, 'statue-0');
    const waited = await page.evaluate((from) => performance.now() - from, asked);
    assert.ok(waited >= 150, `the study came back ${waited} ms after the ask`);
    await page.waitForFunction(() => globalThis.cvClassicStage.screen.slots[2] === null);
    assert.equal(await page.evaluate(() => globalThis.cvClassicStage.regions.find((r) => r.id === 'statue-2').label), 'New Character');
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('Classic Wide: switching to Hybrid and then to Modern from the study settings, and back with F10', async () => {
  const { context, page, problems } = await openIn('classic-wide');
  await signInClassic(page, 'Orla');
  await press(page, 'study-settings');
  await page.waitForFunction(() => globalThis.cvClassicSettings?.report().rows.some((row) => row.label === 'Wide tavern'));
  await press(page, 'setting:Interface:next');
  await page.waitForFunction(() => localStorage.getItem('cv.ui') === 'hybrid');
  await press(page, 'setting:Interface:next');
  await page.locator('.slot-card', { hasText: 'Wisp' }).waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.ui')), 'modern');
  assert.equal(await page.locator('.classic-stage').count(), 0);
  // F10 goes back to the last Classic mode, on its study.
  await page.keyboard.press('F10');
  await region(page, 'statue-0');
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.ui')), 'hybrid');
  assert.equal(await page.locator('.slot-card').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Classic: Exit in the study logs out; the study painted again before the sign-in dialog opens draws no error', async () => {
  const { server } = harness;
  server.addUser('Tamsin', { characters: [testCharacter('Rook', 0, 2)] });
  const { context, page, problems } = await openIn('classic');
  await signInClassic(page, 'Tamsin');
  // The sign-in dialog waits on the session's answer: held here, the study stays under it.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked;
  const askedForSession = new Promise((resolve) => { asked = resolve; });
  await page.route('**/auth/session', async (route) => {
    asked();
    await held;
    await route.continue();
  });
  await press(page, 'study-exit');
  await askedForSession;
  await page.evaluate(() => globalThis.cvClassicStage.repaint());
  release();
  await page.locator('.classic-layer input[name="username"]').waitFor();
  await server.waitFor('logoff');
  assert.deepEqual(problems, []);
  await context.close();
});
