// The character sheet's `assign` on happy-dom: the bar changes at once, a failed save puts the
// old bar back with the failure shown, and a save that fails after a later assign leaves the
// later bar in place.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage, settle } from '../shell/dom-env.js';

let CharacterSheet;

before(async () => {
  installPage();
  globalThis.performance ??= { now: () => Date.now() };
  ({ CharacterSheet } = await import('../../../web/arena-screen/character-sheet.js'));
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
    },
    character: { name: 'Ember', class: 0, level: 3, experience: 0, spellKeys: keys.map((spell) => ({ spell })) },
    context: { slot: 2 },
    spellBook: { get: (id) => ({ id, name: `Spell ${id}` }) },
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
  sheet.toggle();
  const done = sheet.assign([0, 2, 0, 0]);
  saves[0].reject(new Error('Disconnected.'));
  assert.equal(await done, false);
  assert.deepEqual(screen.spellKeys, [1, 2, 0, 0]);
  assert.deepEqual(toasts, [['Disconnected.', 'bad']]);
  assert.match(sheet.element.textContent, /1: Spell 1/, 'the sheet shows the old bar again');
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
  sheet.toggle();
  const texts = [...sheet.element.querySelectorAll('p, h3')].map((node) => node.textContent);
  for (const text of ['1,500 experience - 2,500 to level 4', 'This arena: 40 combat, 10 objective, 0 bonus experience',
    '2 spell list picks to spend - research lists in the study.', 'Spell lists', 'Fire Law: level 2']) assert.ok(texts.includes(text), `${text} in ${texts}`);
  assert.ok(texts.some((text) => text.startsWith('Wild Hotbar is on: your spell bar holds a random hand')));
  screen.session.wildHotbar = null;
  sheet.render();
  assert.equal(sheet.element.querySelector('.sheet-wild'), null, 'no warning without a wild hotbar');
});
