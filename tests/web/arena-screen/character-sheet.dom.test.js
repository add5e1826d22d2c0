// The character sheet on happy-dom: `assign` changes the bar at once, a failed save puts the
// old bar back with the failure shown, and a save that fails after a later assign leaves the
// later bar in place; the sheet's texts, its stats as they stand, the loadouts box on the
// arena's bar, the level sync's note and the readying grid, over a small generated spell file.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';
import { installPage, settle } from '../shell/dom-env.js';

let CharacterSheet;
let SpellLists;
let maxHealth;

before(async () => {
  installPage();
  globalThis.performance ??= { now: () => Date.now() };
  ({ CharacterSheet } = await import('../../../web/arena-screen/character-sheet.js'));
  ({ SpellLists } = await import('../../../web/spells/index.js'));
  ({ maxHealth } = await import('../../../web/menus/rules/index.js'));
});

/** A screen whose saves wait until the test settles them. */
function fakeScreen(keys) {
  const saves = [];
  const toasts = [];
  let refreshes = 0;
  const screen = {
    session: {
      progress: null,
      vitals: null,
      maxLevel: 30,
      saveCharacter: (character, slot, changes) => new Promise((resolve, reject) => saves.push({ slot, keys: changes.spellKeys, resolve, reject })),
      loadouts: new Map([[2, { active: null, loadouts: [null, null, null, null] }]]),
      loadoutAction: async () => ({}),
    },
    character: { name: 'Ember', class: 0, level: 3, experience: 0, spellKeys: keys.map((spell) => ({ spell })) },
    context: { slot: 2 },
    spellBook: { get: (id) => ({ id, name: `Spell ${id}` }), known: () => [], canCast: () => true },
    spellKeys: keys,
    input: { selected: 0, releaseAll() {} },
    usableSlots: () => screen.spellKeys.slice(0, 4),
    refreshHud: () => {
      refreshes += 1;
    },
    lines: { toast: (text, kind) => toasts.push([text, kind]) },
  };
  return { screen, saves, toasts, refreshes: () => refreshes };
}

test('assign shows the bar at once and saves only the spell keys', async () => {
  const { screen, saves, refreshes } = fakeScreen([1, 2, 0, 0]);
  const sheet = new CharacterSheet(screen);
  const done = sheet.assign([3, 2, 0, 0]);
  assert.deepEqual(screen.spellKeys, [3, 2, 0, 0]);
  assert.equal(refreshes(), 1);
  assert.deepEqual(saves.map((save) => [save.slot, save.keys]), [[2, [3, 2, 0, 0]]]);
  saves[0].resolve();
  assert.equal(await done, true);
  assert.deepEqual(screen.character.spellKeys.map((key) => key.spell), [3, 2, 0, 0]);
});

test('a failed save puts the old bar back and shows the failure', async () => {
  const { screen, saves, toasts } = fakeScreen([1, 2, 0, 0]);
  const sheet = new CharacterSheet(screen);
  sheet.toggleSheet();
  const done = sheet.assign([0, 2, 0, 0]);
  saves[0].reject(new Error('Disconnected.'));
  assert.equal(await done, false);
  assert.deepEqual(screen.spellKeys, [1, 2, 0, 0]);
  assert.deepEqual(toasts, [['Disconnected.', 'bad']]);
  assert.equal(sheet.element.querySelector('.readied-slot[data-slot="0"] .slot-spell').textContent, 'Spell 1', 'the sheet shows the old bar again');
});

test('a save that fails after a later assign does not undo the later bar', async () => {
  const { screen, saves, toasts } = fakeScreen([1, 2, 0, 0]);
  const sheet = new CharacterSheet(screen);
  const first = sheet.assign([3, 2, 0, 0]);
  const second = sheet.assign([3, 4, 0, 0]);
  saves[0].reject(new Error('Save failed.'));
  assert.equal(await first, false);
  assert.deepEqual(screen.spellKeys, [3, 4, 0, 0]);
  saves[1].resolve();
  assert.equal(await second, true);
  await settle();
  assert.deepEqual(screen.spellKeys, [3, 4, 0, 0]);
  assert.deepEqual(toasts, [['Save failed.', 'bad']]);
});

test('the sheet tells the experience, this arena\'s share, the picks and lists, and warns of a wild hotbar', () => {
  const { screen } = fakeScreen([1, 2, 0, 0]);
  screen.session.progress = { level: 3, experience: 1500, nextLevel: 4000 };
  screen.session.arenaExp = { combat: 40, objective: 10, bonus: 0 };
  screen.session.wildHotbar = { keys: [5, 6] };
  Object.assign(screen.character, { lists: [1, 0], listLevels: [2, 0], spellPicks: 2 });
  screen.spellBook.listName = (list) => (list === 1 ? 'Fire Law' : '');
  const sheet = new CharacterSheet(screen);
  sheet.toggleSheet();
  const texts = [...sheet.element.querySelectorAll('p, h3')].map((node) => node.textContent);
  for (const text of ['1,500 experience - 2,500 to level 4', 'This arena: 40 combat, 10 objective, 0 bonus experience',
    '2 spell list picks to spend - research lists in the study.', 'Spell lists', 'Fire Law: level 2']) assert.ok(texts.includes(text), `${text} in ${texts}`);
  assert.ok(texts.some((text) => text.startsWith('Wild Hotbar is on: your spell bar holds a random hand')));
  screen.session.wildHotbar = null;
  sheet.renderSheet();
  assert.equal(sheet.element.querySelector('.sheet-wild'), null, 'no warning without a wild hotbar');
});

const COMPANION = 406;

/** Fire Law with six spells at its first places, and the Spirit Companion at the seventh. */
function fireLaw() {
  const builder = new SpellFileBuilder(COMPANION, 1);
  for (let id = 1; id <= 6; id++) builder.record(id, ['Spark', 'Flame Dart', 'Glow', 'Cinder', 'Blaze', 'Inferno'][id - 1], 1);
  builder.record(COMPANION, 'Spirit Companion', 4);
  return new SpellLists(builder.list(1, 'Fire Law', { 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: COMPANION }).classTable('magician', [1]).build());
}

/**
 * Ember at level 6 with Fire Law researched to 7, on a screen with the real spell lists and a
 * session that records its saves, loadout actions and chat.
 * @param {{ keys?: number[], progress?: object, character?: object, loadouts?: object | null, listed?: boolean }} [options]
 * `listed` false: the List action's answer carries no list for the slot
 */
function sheetOn({ keys = [1, 2, 0, 0], progress = {}, character = {}, loadouts = null, listed = true } = {}) {
  const { screen } = fakeScreen(keys);
  const sent = { saves: [], loadouts: [], chat: [] };
  const toasts = [];
  let refreshes = 0;
  Object.assign(screen.character, { level: 6, lists: Uint8Array.of(1, 0, 0), listLevels: Uint8Array.of(7, 0, 0), statPoints: 0, ...character });
  Object.assign(screen.session, {
    progress: { level: 6, spellLevel: 6, experience: 20000, nextLevel: 30000, statPoints: 0, ...progress },
    statRules: null,
    loadouts: new Map(loadouts ? [[2, loadouts]] : []),
    saveCharacter: async (_character, slot, changes) => {
      sent.saves.push([slot, changes.spellKeys]);
    },
    loadoutAction: async (slot, action, index = 0, name = '', spellKeys = []) => {
      sent.loadouts.push({ slot, action, index, name, spellKeys });
      if (!listed) await settle();
      if (listed && !screen.session.loadouts.has(slot)) screen.session.loadouts.set(slot, { active: null, loadouts: [null, null, null, null] });
      return { note: action === 2 ? 'Loaded.' : 'Saved.' };
    },
    chat: (text) => sent.chat.push(text),
  });
  screen.spellBook = fireLaw();
  screen.hud = { slotKey: (slot) => `F${slot + 1}` };
  screen.lines = { toast: (text, kind) => toasts.push([text, kind]) };
  screen.refreshHud = () => {
    refreshes += 1;
  };
  const sheet = new CharacterSheet(screen);
  sheet.toggleSheet();
  return { sheet, screen, sent, toasts, refreshes: () => refreshes };
}

const texts = (sheet, selector) => [...sheet.element.querySelectorAll(selector)].map((node) => node.textContent);
const click = (sheet, selector) => sheet.element.querySelector(selector).dispatchEvent(new MouseEvent('click', { bubbles: true }));

test('the stats as they stand: points told, not spent, and the health and spell points they give', () => {
  const health = maxHealth(0, 6, new Array(10).fill(80), null);
  for (const [name, options, points] of [
    ['points from the session', { progress: { statPoints: 5 } }, 'You have 5 stat points to spend. Spend them in the study.'],
    ['one point', { progress: { statPoints: 1 } }, 'You have 1 stat point to spend. Spend them in the study.'],
    ['none', {}, 'No stat points to spend. You get 5 each level.'],
  ]) {
    const { sheet } = sheetOn(options);
    assert.deepEqual(texts(sheet, '.sheet-stats .stat-points'), [points], name);
    assert.equal(sheet.element.querySelectorAll('.sheet-stats .stat-row').length, 10, name);
    assert.equal(sheet.element.querySelectorAll('.sheet-stats button').length, 0, `${name}: nothing to spend with`);
    assert.match(texts(sheet, '.sheet-stats .stat-preview')[0], new RegExp(`^Health ${health} · Spell points [\\d.]+$`), name);
  }
  const { sheet } = sheetOn({ character: { memory: 150 } });
  assert.equal(sheet.element.querySelector('.stat-row[data-stat="memory"] .stat-value').textContent, '150');
  click(sheet, '.stat-row[data-stat="memory"]');
  assert.equal(sheet.element.querySelector('.stat-row[data-stat="memory"] .stat-tip').hidden, false, 'a row opens its tip');
  sheet.renderSheet();
  assert.equal(sheet.element.querySelector('.stat-row[data-stat="memory"] .stat-tip').hidden, false, 'and keeps it open when drawn again');
});

test('level sync: the spells of the own level wait in the study, and the grid holds the arena\'s', () => {
  for (const [name, progress, note, chips] of [
    ['synced to 3', { level: 6, spellLevel: 3 }, 'New spells await you in the study. (3 from level 6; they can be readied once you leave the arena.)', 3],
    ['synced to 5', { level: 6, spellLevel: 5 }, 'New spells await you in the study. (1 from level 6; they can be readied once you leave the arena.)', 5],
    ['not synced', { level: 6, spellLevel: 0 }, null, 6],
    ['a level the lists do not reach anyway', { level: 9, spellLevel: 8 }, null, 7],
  ]) {
    const { sheet } = sheetOn({ progress });
    assert.deepEqual(texts(sheet, '.sheet-sync'), note ? [note] : [], name);
    assert.equal(sheet.element.querySelectorAll('.known-spells .spell-chip').length, chips, name);
  }
});

test('the readying grid: a spell readies the selected slot, a slot is selected, "x" clears it', async () => {
  const { sheet, screen, sent, refreshes } = sheetOn({ keys: [1, 2, 0, 0] });
  assert.deepEqual(texts(sheet, '.readied-slot .slot-key'), ['F1', 'F2', 'F3', 'F4']);
  assert.deepEqual(texts(sheet, '.readied-slot .slot-spell'), ['Spark', 'Flame Dart', '<empty>', '<empty>']);
  assert.deepEqual(texts(sheet, '.spell-chip.readied').map((text) => text.split(' ')[0]), ['Spark', 'Flame']);
  click(sheet, '.readied-slot[data-slot="3"]');
  assert.equal(screen.input.selected, 3);
  assert.equal(refreshes(), 1, 'the bar shows the selection');
  assert.ok(sheet.element.querySelector('.readied-slot[data-slot="3"]').classList.contains('selected'));
  click(sheet, '.spell-chip[data-spell="1"]');
  await settle();
  assert.deepEqual(sent.saves, [[2, [0, 2, 0, 1]]], 'Spark leaves slot 0 for slot 3');
  assert.equal(screen.input.selected, 3);
  assert.deepEqual(texts(sheet, '.readied-slot .slot-spell'), ['<empty>', 'Flame Dart', '<empty>', 'Spark']);
  click(sheet, '.readied-slot[data-slot="1"] .slot-clear');
  await settle();
  assert.deepEqual(sent.saves.at(-1), [2, [0, 0, 0, 1]]);
  assert.equal(screen.input.selected, 3, 'clearing a slot does not select it');
});

test('during a wild hand the grid selects and readies the own slots and leaves the hand\'s selection', async () => {
  const { sheet, screen, sent } = sheetOn({ keys: [1, 2, 0, 0] });
  const selected = () => [...sheet.element.querySelectorAll('.readied-slot.selected')].map((slot) => slot.dataset.slot);
  screen.session.wildHotbar = { keys: [5, 6], levels: [7, 3] };
  screen.input.selected = 1;
  sheet.renderSheet();
  assert.deepEqual(texts(sheet, '.readied-slot .slot-spell'), ['Spark', 'Flame Dart', '<empty>', '<empty>'], 'the own spells');
  assert.deepEqual(selected(), ['1'], 'the grid starts at the slot the bar had selected');
  click(sheet, '.readied-slot[data-slot="3"]');
  assert.equal(screen.input.selected, 1, 'the hand\'s selection stays');
  assert.deepEqual(selected(), ['3']);
  click(sheet, '.spell-chip[data-spell="1"]');
  await settle();
  assert.deepEqual(sent.saves, [[2, [0, 2, 0, 1]]], 'Spark is readied in the own slot 3');
  assert.equal(screen.input.selected, 1);
  assert.deepEqual(selected(), ['3']);

  screen.session.wildHotbar = null;
  sheet.renderSheet();
  assert.deepEqual(selected(), ['1'], 'without a hand the grid shows the bar\'s selection');
  click(sheet, '.readied-slot[data-slot="2"]');
  assert.equal(screen.input.selected, 2);
});

test('the Spirit Companion\'s form is chosen by its chat command, for the arena\'s character slot', () => {
  const { sheet, sent } = sheetOn({ character: { level: 7, companion: 0x20 }, progress: { level: 7, spellLevel: 7 } });
  const select = sheet.element.querySelector('select.companion');
  assert.deepEqual([...select.options].map((option) => option.textContent), ['Strongest (Spirit Bear)', 'Spirit Wolf', 'Spirit Bear']);
  select.value = 'wolf';
  select.dispatchEvent(new Event('change'));
  assert.deepEqual(sent.chat, ['/companion wolf 2']);
  const synced = sheetOn({ character: { level: 7, companion: 0x20 }, progress: { level: 7, spellLevel: 6 } });
  assert.equal(synced.sheet.element.querySelector('select.companion'), null, 'not where the arena\'s level does not reach the spell');
});

test('loadouts on the arena\'s bar: asked for when missing, active with the effective keys, loaded and cleared with toasts', async () => {
  const missing = sheetOn();
  assert.deepEqual(texts(missing.sheet, '.loadout-status'), ['Loading your loadouts...']);
  assert.deepEqual(missing.sent.loadouts.map(({ slot, action }) => [slot, action]), [[2, 0]], 'the List action for the arena\'s slot');
  await settle();
  assert.deepEqual(texts(missing.sheet, '.loadout-status'), ['No loadout active.'], 'drawn again when the list came');
  const unlisted = sheetOn({ listed: false });
  await settle();
  await settle();
  assert.equal(unlisted.sent.loadouts.length, 1, 'an answer without the list is not asked again and again');
  assert.deepEqual(texts(unlisted.sheet, '.loadout-status'), ['Loading your loadouts...']);

  const stored = { active: 0, loadouts: [{ name: 'Fire', keys: [1, 2, 0, 0] }, { name: 'Big', keys: [5, 6, 3, 0] }, null, null] };
  for (const [name, options, status] of [
    ['the bar as loaded', {}, 'Active: Fire'],
    ['a spell moved', { keys: [2, 1, 0, 0] }, 'Active: Fire - changed since loaded or saved'],
    ['a slot past the usable ones', { keys: [1, 2, 0, 0, 4] }, 'Active: Fire'],
    ['a spell the arena\'s level does not reach', { keys: [1, 2, 0, 0], progress: { spellLevel: 1 } }, 'Active: Fire - changed since loaded or saved'],
  ]) assert.deepEqual(texts(sheetOn({ ...options, loadouts: stored }).sheet, '.loadout-status'), [status], name);

  const { sheet, screen, sent, toasts } = sheetOn({ loadouts: stored, progress: { spellLevel: 4 } });
  const big = sheet.element.querySelector('.loadout-card[data-loadout="1"]');
  [...big.querySelectorAll('button')].find((button) => button.textContent === 'Load').click();
  await settle();
  assert.deepEqual(sent.loadouts.map(({ slot, action, index }) => [slot, action, index]), [[2, 2, 1]]);
  assert.deepEqual(screen.spellKeys, [0, 0, 3, 0], 'only what level 4 casts is readied');
  assert.deepEqual(sent.saves, [], 'the server readied the loadout itself');
  assert.deepEqual(toasts, [['Loaded.', 'good']]);

  globalThis.confirm = () => true;
  screen.input.selected = 2;
  click(sheet, 'button.clear-all');
  await settle();
  assert.equal(screen.input.selected, 0);
  assert.deepEqual(sent.saves, [[2, [0, 0, 0, 0]]]);
  assert.deepEqual(toasts.at(-1), ['Every readied slot is empty.', 'good']);
});
