// The menus in headless Chromium against cv-serve and the fake live and game server: sign in,
// the study, a refused and an accepted name, research and readying in the spellbook with
// Save, a delete the server refuses, Play into the tavern and picking an arena and a team.
// Screenshots of the study, the spellbook and the tavern at 1280 by 800 are kept as test output.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { FAKE_ARENAS, testCharacter } from '../../fakes/fake-game-server.js';
import { makeArena } from '../../fixtures/gamefiles/arena.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { magicianSpellData } from '../../fixtures/spells/magician-lists.js';
import { carryGameSocket, closeLeftPages, root, startBrowserHarness, watchedPage } from './serve.js';

const output = join(root, 'test-output');
const VIEWPORT = { width: 1280, height: 800 };
let harness;

before(async () => {
  mkdirSync(output, { recursive: true });
  harness = await startBrowserHarness('menus');
  const { server } = harness;
  server.signInRequired = false;
  const ember = {
    ...testCharacter('Ember', 0, 3),
    empathy: 80, constitution: 80, memory: 80,
    lists: Uint8Array.of(1, 2, 0, 0, 0, 0, 0, 0, 0, 0),
    listLevels: Uint8Array.of(1, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    spellPicks: 2,
    experience: 700,
  };
  server.addUser('Ayla', { characters: [ember, null, testCharacter('Doomed', 3, 2)] });
  server.refusedDeletes.set('Doomed', 'Doomed is in a guild: leave it first.');
  server.gameFiles.putDerived('spells', magicianSpellData());
  for (const grid of [7, 12]) {
    for (const [path, content] of Object.entries(makeArena({ grid }).files)) server.gameFiles.put(path, content);
  }
  // Mel's walk sprite (image 10) drawn with the torch's frames, for the study's figures.
  server.gameFiles.put('Image.dat', iniText([
    ['imagedefs', { numimages: 10 }],
    ['image1', { name: 'Torch.cim', numviews: 1, imageseq: '0 1', wpixels: 4, wbits: 20, hbits: 40, color_table: 0 }],
    ['image2', { name: 'Statue.cim', numviews: 1, wpixels: 4, color_table: 4 }],
    ['image3', { name: 'Ghost.cim', numviews: 1 }],
    ['image10', { name: 'Torch.cim', numviews: 1, wpixels: 4, color_table: 0 }],
  ]));
});

/**
 * A stand-in arena screen for the entry to hand over to: it draws a line and a Leave button,
 * calls the first frame at once, and leaves the arena through the session.
 */
function standInScreen() {
  globalThis.cvApp.provideArenaScreen((context) => {
    const leave = document.createElement('button');
    leave.className = 'stand-in-leave';
    leave.textContent = 'Leave';
    leave.addEventListener('click', () => {
      context.session.leaveArena();
      context.leave(`You left ${context.listing.name}.`);
    });
    const line = document.createElement('p');
    line.className = 'stand-in-arena';
    line.textContent = `${context.listing.name} as team ${context.team}, ${context.arena.arena.grid.width} cells wide`;
    context.root.append(line, leave);
    requestAnimationFrame(() => context.firstFrame());
    return { playing: () => true, suspend: () => {}, end: (message) => context.leave(message), handOff: () => {} };
  });
}

afterEach(() => closeLeftPages(harness?.browser));

after(async () => {
  await harness?.close();
});

test('sign in, create, research, ready, Save, a refused delete, Play and the tavern', async () => {
  const { server, browser, browserOrigin } = harness;
  const { context, page, problems } = await watchedPage(browser, { viewport: VIEWPORT });
  await carryGameSocket(page, server.wsOrigin);
  page.on('dialog', (dialog) => dialog.accept());

  await page.goto(`${browserOrigin}/`);
  await page.locator('input[name="username"]').fill('Ayla');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  const ember = page.locator('.slot-card', { hasText: 'Ember' });
  await ember.waitFor();
  assert.equal(await ember.locator('.slot-detail').nth(1).textContent(), 'Magician  ·  34 HP  ·  11.5 SP');
  assert.match(await ember.textContent(), /2 spell list picks - new spells to research/);
  await page.locator('.online h3').waitFor();
  await ember.locator('canvas.figure-sprite').waitFor();
  await page.screenshot({ path: join(output, 'menus-study-1280x800.png') });

  // A two-letter name is refused on the page; a good one lands in its slot.
  await page.locator('.slot-card.empty[data-slot="1"]').click();
  await page.locator('.create-name').fill('Ab');
  await page.locator('.create-actions button.primary').click();
  assert.equal(await page.locator('.create-message').textContent(),
    'Names are 3-11 letters or digits, starting with a letter, with at most one underscore.');
  assert.equal(server.messagesOf('saveCharacter').length, 0);
  await page.locator('.create-name').fill('  Nova  ');
  await page.locator('.create-actions button.primary').click();
  await page.locator('.slot-card[data-slot="1"] .slot-name', { hasText: 'Nova' }).waitFor();
  assert.equal(server.messagesOf('saveCharacter')[0].name, 'Nova');

  // The spellbook opens on the lists with picks: research, then ready a spell, then Save.
  await ember.locator('button', { hasText: 'Spellbook' }).click();
  await page.locator('.book-list[data-list="1"] .research').waitFor();
  assert.equal(await page.locator('.book-tab[aria-selected="true"]').textContent(), 'Spell lists');
  assert.equal(await page.locator('.book-save').isDisabled(), true);
  await page.locator('.book-list[data-list="1"] .research').click();
  assert.match(await page.locator('.book-list[data-list="1"] .list-name').textContent(), /list level 3$/);
  await page.locator('.book-tab[data-tab="ready"]').click();
  await page.locator('.known-spells .spell-chip', { hasText: 'Flame Dart' }).click();
  assert.equal(await page.locator('.readied-slot[data-slot="0"] .slot-spell').textContent(), 'Flame Dart');
  await page.screenshot({ path: join(output, 'menus-spellbook-1280x800.png') });
  const saved = server.nextMessage('saveCharacter', (message) => message.name === 'Ember');
  await page.locator('.book-save').click();
  const message = await saved;
  assert.equal(message.spellKeys[0].spell, 2);
  assert.equal(message.listLevels[0], 3);
  await page.locator('.book-message', { hasText: 'Saved.' }).waitFor();
  await page.locator('.book-back').click();

  // A delete the server refuses shows its refusal in the study.
  await page.locator('.slot-card', { hasText: 'Doomed' }).locator('button', { hasText: 'Delete' }).click();
  await page.locator('.study-message', { hasText: 'Doomed is in a guild: leave it first.' }).waitFor();
  await page.locator('.slot-card[data-slot="2"] .slot-name', { hasText: 'Doomed' }).waitFor();

  // Play: the tavern with the arenas; pick one and a team.
  await page.locator('.slot-card', { hasText: 'Ember' }).locator('button', { hasText: 'Play' }).click();
  await page.locator('.arena-card', { hasText: 'Glass Hollow' }).waitFor();
  const entered = server.messagesOf('enterWorld').at(-1);
  assert.deepEqual([entered.worldId, entered.name, entered.team], [255, 'Ember', 1]);
  await page.locator('.arena-card', { hasText: 'Fort Caldera' }).click();
  await page.locator('.team-button[data-team="2"]').click();
  assert.equal(await page.locator('.arena-choice').textContent(), 'Fort Caldera · Order');
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.team')), '2');
  assert.equal(await page.evaluate(() => localStorage.getItem('cv.arena')), '1');
  assert.equal(await page.locator('.team-button[data-team="3"]').isDisabled(), true, 'no Balance team is open in the fake');
  await page.waitForFunction(() => {
    const preview = document.querySelector('.arena-card[data-arena="1"] canvas.arena-map');
    return preview?.getContext('2d').getImageData(50, 50, 1, 1).data[3] === 255;
  }, null, { timeout: 10000 });
  const said = server.nextMessage('chat', (chat) => chat.text === 'Anyone for Caldera?');
  await page.locator('.chat-input').fill('Anyone for Caldera?');
  await page.locator('.chat-input').press('Enter');
  await said;

  // The live refresh: a player count changes within the 4 s of the status requests.
  const hollow = FAKE_ARENAS.find((arena) => arena.gameName === 'Glass Hollow');
  hollow.bots.push({ playerId: 23, name: 'Bot Cedar', team: 1 });
  try {
    await page.locator('.arena-card[data-arena="2"] .arena-line.count', { hasText: 'Hollow · 1 / 8 players' }).waitFor({ timeout: 15000 });
  } finally {
    hollow.bots.pop();
  }
  // The rail's portraits: Ember's class look is drawn; the Cleric's sprite is not served, so
  // its portrait stays empty.
  server.broadcast({ type: 'online', players: [
    { playerId: 1, where: 255, team: 1, class: 0, level: 3, flags: 0, realLevel: 3, name: 'Ember' },
    { playerId: 2, where: 255, team: 2, class: 3, level: 7, flags: 0, realLevel: 7, name: 'Bram' },
  ] });
  const railRow = (name) => page.locator('.online-rail .online-row', { hasText: name });
  await railRow('Ember').locator('.online-portrait[data-sprite="10"] canvas').waitFor();
  await railRow('Bram').locator('.online-portrait[data-sprite="46"]').waitFor();
  assert.equal(await railRow('Bram').locator('.online-portrait canvas').count(), 0);
  assert.ok(await railRow('Ember').locator('.online-portrait canvas').evaluate((canvas) =>
    canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.some((value, i) => i % 4 === 3 && value === 255)),
  'the portrait has ink');
  await page.screenshot({ path: join(output, 'menus-tavern-1280x800.png') });

  // Enter through the loading panel, then leave back to the tavern with the leaving message.
  await page.evaluate(standInScreen);
  const events = page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    addEventListener('cv-loading', (event) => {
      seen.push(event.detail);
      if (event.detail.closed) resolve(seen);
    });
  }));
  await page.locator('.enter-arena').click();
  await page.locator('.stand-in-arena').waitFor();
  assert.equal(await page.locator('.stand-in-arena').textContent(), 'Fort Caldera as team 2, 16 cells wide');
  const loading = await events;
  assert.deepEqual([...new Set(loading.map((detail) => detail.stage))], ['map', 'textures', 'opening', 'joining']);
  assert.equal(loading.at(-1).progress, 1);
  await page.locator('.arena-loading').waitFor({ state: 'detached' });
  const joined = server.messagesOf('enterWorld').at(-1);
  assert.deepEqual([joined.worldId, joined.team, joined.name], [1, 2, 'Ember']);
  await page.locator('.stand-in-leave').click();
  await page.locator('.tavern-message', { hasText: 'You left Fort Caldera.' }).waitFor();
  await server.waitFor('exitWorld');

  // A second entry, to another map, is cancelled while its textures load.
  const textures = Object.keys(makeArena({ grid: 12 }).files).filter((path) => /textures\//i.test(path));
  for (const path of textures) server.gameFiles.setDelay(`/game/${path}`, 20000);
  await page.locator('.arena-card', { hasText: 'Glass Hollow' }).click();
  await page.locator('.enter-arena').click();
  await page.locator('.al-stage', { hasText: 'Loading textures…' }).waitFor();
  await page.screenshot({ path: join(output, 'menus-loading-1280x800.png') });
  await page.evaluate(() => document.querySelector('.al-back').click());
  await page.locator('.tavern-message', { hasText: 'Not entered: loading Glass Hollow was cancelled.' }).waitFor();
  assert.equal(await page.locator('.arena-loading').count(), 0);
  assert.equal(await page.locator('.enter-arena').isDisabled(), false);

  assert.deepEqual(problems, []);
  await context.close();
});

test('the spellbook resets stats and research through their dialogs and asks for level sync', async () => {
  const { server, browser, browserOrigin } = harness;
  server.statRulesFlags = 1 | 2;
  server.addUser('Brin', {
    characters: [{
      ...testCharacter('Sage', 0, 4),
      ...Object.fromEntries(['agility', 'constitution', 'memory', 'reasoning', 'discipline', 'empathy', 'intuition', 'presence', 'quickness', 'strength'].map((stat) => [stat, 80])),
      memory: 90,
      statResets: 2,
      lists: Uint8Array.of(1, 2, 0, 0, 0, 0, 0, 0, 0, 0),
      listLevels: Uint8Array.of(3, 1, 0, 0, 0, 0, 0, 0, 0, 0),
      spellPicks: 3,
    }],
  });
  const { context, page, problems } = await watchedPage(browser, { viewport: VIEWPORT });
  await carryGameSocket(page, server.wsOrigin);
  await page.goto(`${browserOrigin}/`);
  await page.locator('input[name="username"]').fill('Brin');
  await page.locator('input[name="password"]').fill('throwaway');
  await page.locator('input[name="password"]').press('Enter');
  await page.locator('.slot-card', { hasText: 'Sage' }).locator('button', { hasText: 'Stats' }).click();

  // Stats: the dialog names the resets left; Escape closes it, the reset returns the points.
  await page.locator('.stat-reset .reset-open').click();
  const dialog = page.locator('.menu-dialog');
  assert.equal(await dialog.locator('.menu-dialog-title').textContent(), "Reset Sage's stats?");
  assert.match(await dialog.textContent(), /This uses one of Sage's resets \(2 resets left\)\./);
  await page.keyboard.press('Escape');
  assert.equal(await dialog.count(), 0);
  await page.locator('.stat-reset .reset-open').click();
  const reset = server.nextMessage('resetStats');
  await dialog.locator('.reset-go').click();
  assert.equal((await reset).slot, 0);
  await page.locator('.book-message.ok', { hasText: 'Stats reset: 10 stat points are yours to spend again (1 reset left).' }).waitFor();
  assert.equal(await page.locator('.book-tab[data-tab="stats"]').textContent(), 'Stats (10)');

  // Research: the button waits for the typed word, which may be lower case with a blank.
  await page.locator('.book-tab[data-tab="lists"]').click();
  await page.locator('.research-reset .reset-open').click();
  assert.match(await dialog.textContent(), /as a new level 4 Magician has \(now: Fire Law 3\)\./);
  assert.equal(await dialog.locator('.reset-go').isDisabled(), true);
  await dialog.locator('.reset-word').fill('reset ');
  assert.equal(await dialog.locator('.reset-go').isDisabled(), false);
  const respec = server.nextMessage('respec');
  await dialog.locator('.reset-word').press('Enter');
  await respec;
  await page.locator('.book-message.ok', { hasText: 'Research reset: 1 picks back.' }).waitFor();
  assert.match(await page.locator('.book-list[data-list="1"] .list-name').textContent(), /list level 1$/);
  await page.screenshot({ path: join(output, 'menus-spellbook-reset-1280x800.png') });

  // Appearance: the listed looks with their tags; wearing one takes the server's note.
  await page.locator('.book-tab[data-tab="look"]').click();
  await page.locator('.wardrobe-item[data-id="crown"]').waitFor();
  // The server has no look art or character sprites: the figures are the game's own sprites.
  await page.locator('.wardrobe-item[data-id="mel"] canvas.figure-sprite').waitFor();
  const named = (items) => items.map((item) => [item.querySelector('.wardrobe-name').textContent, item.querySelector('.wardrobe-tag')?.textContent ?? '']);
  assert.deepEqual(await page.locator('.wardrobe-item').evaluateAll(named), [['Mel', 'Wearing'], ['Gran', ''], ['Crowned', 'Next season']]);
  await page.locator('.wardrobe-item[data-id="crown"]').click();
  assert.equal(await page.locator('.wardrobe-wear').isHidden(), true, 'a locked look cannot be worn');
  await page.locator('.wardrobe-item[data-id="gran"]').click();
  const worn = server.nextMessage('appearanceAction', (action) => action.action === 1);
  await page.locator('.wardrobe-wear').click();
  assert.equal((await worn).id, 'gran');
  await page.locator('.wardrobe-status', { hasText: 'Sage now wears gran.' }).waitFor();
  assert.equal(await page.locator('.wardrobe-item[data-id="gran"] .wardrobe-tag').textContent(), 'Wearing');

  // Play as a lower level: the server's "[Level sync]" answer shows; an error puts it back.
  const sync = page.locator('select.level-sync');
  await sync.selectOption('2');
  await page.locator('.book-message.ok', { hasText: 'Sage now plays as level 2.' }).waitFor();
  assert.equal(server.messagesOf('chat').at(-1).text, '/sync 2 0');

  assert.deepEqual(problems, []);
  await context.close();
});
