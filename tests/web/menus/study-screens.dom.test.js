import assert from 'node:assert/strict';
import { after, beforeEach, test } from 'node:test';
import { installPage, settle } from '../shell/dom-env.js';

installPage();
globalThis.fetch = async () => new Response('not here', { status: 404 });
const { findAppRoot, mountScreen } = await import('../../../web/shell/screens.js');
const { page } = await import('../../../web/shell/page-state.js');
const { playCharacter, setMenuContext, showCreateCharacter, showStudy } = await import('../../../web/menus/index.js');
findAppRoot();

const character = (name, characterClass, level = 3) => ({
  name, class: characterClass, level, experience: 0, model: 0, spellPicks: 0, statPoints: 0,
  agility: 80, constitution: 80, memory: 80, reasoning: 80, discipline: 80, empathy: 80, intuition: 80, presence: 80, quickness: 80, strength: 80,
});

/** A session that answers what the study asks. */
function fakeClient(overrides = {}) {
  return {
    username: 'Ayla',
    account: {},
    online: [],
    tavernChat: [],
    characters: [],
    entered: [],
    deleted: [],
    slots: async () => [character('Ember', 0), character('Godly', 4, 30), null, null, null, null],
    myStats: async () => [],
    enterTavern: async (name, team) => {
      page.currentClient.entered.push([name, team]);
    },
    arenas: async () => [],
    watchArenas() {},
    ...overrides,
  };
}

const text = (selector) => document.querySelector(selector)?.textContent;
const until = async (check) => {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((resolve) => setTimeout(resolve, 10));
  assert.ok(check());
};

// The last screen's timers end with it.
after(() => mountScreen());

beforeEach(() => {
  localStorage.clear();
  globalThis.confirm = () => true;
});

test('a locked Arch Magus: its Play reads Locked, and clicking the card does nothing', async () => {
  page.currentClient = fakeClient();
  showStudy();
  await until(() => document.querySelector('.slot-card[data-slot="1"] .slot-name'));
  const card = document.querySelector('.slot-card[data-slot="1"]');
  assert.equal(text('.slot-card[data-slot="1"] .slot-name'), '[ARCH MAGUS] Godly');
  const play = card.querySelector('.slot-actions button');
  assert.deepEqual([play.textContent, play.disabled], ['Locked', true]);
  assert.match(card.textContent, /Locked: this account no longer has the Arch Magus tester permission\./);
  card.click();
  await settle();
  assert.deepEqual(page.currentClient.entered, []);
  document.querySelector('.slot-card[data-slot="0"]').click();
  await until(() => page.currentClient.entered.length === 1);
  assert.deepEqual(page.currentClient.entered, [['Ember', 1]]);
});

test('the creation form: four classes without flags, a name of at most 11, trimmed, the trial note once', async () => {
  page.currentClient = fakeClient();
  showCreateCharacter(2);
  assert.deepEqual([...document.querySelectorAll('.class-card .class-name')].map((name) => name.textContent), ['Magician', 'Arcanist', 'Mentalist', 'Cleric']);
  assert.equal(document.querySelector('.create-name').getAttribute('maxlength'), '11');

  const made = [];
  page.currentClient = fakeClient({
    account: { mayCreateDruid: true },
    createCharacter: async (...args) => {
      made.push(args);
    },
  });
  showCreateCharacter(2);
  const druid = () => document.querySelector('.class-card[data-class="5"]');
  druid().click();
  assert.equal(document.querySelector('.create-trial-note').hidden, false);
  document.querySelector('.class-card[data-class="0"]').click();
  druid().click();
  assert.equal(document.querySelector('.create-trial-note').hidden, true, 'the Druid trial note shows once per browser');

  document.querySelector('.create-name').value = '  Nova_7  ';
  document.querySelector('.create-actions button.primary').click();
  await until(() => made.length === 1);
  assert.deepEqual(made[0], [2, 'Nova_7', 5, 0]);
});

test('Play: one failure to show the tavern tries again; two return to the study with the retry message', async () => {
  const reported = [];
  setMenuContext({ reportError: (line) => reported.push(line) });
  let failures = 1;
  page.currentClient = fakeClient({
    arenas: async () => {
      if (failures-- > 0) throw new Error('timed out');
      return [];
    },
  });
  await playCharacter(character('Ember', 0), 0);
  assert.deepEqual(reported, ['showLobby (handled): timed out']);
  assert.equal(page.place, 'tavern');

  failures = 2;
  await playCharacter(character('Ember', 0), 0);
  await until(() => text('.study-message'));
  assert.equal(text('.study-message'), 'The tavern did not answer in time (timed out). Press Play to try again.');

  const closed = Object.assign(new Error('gone'), { name: 'ConnectionClosed' });
  page.currentClient = fakeClient({ enterTavern: async () => { throw closed; } });
  document.body.querySelector('#app').replaceChildren();
  await playCharacter(character('Ember', 0), 0);
  assert.equal(document.querySelector('#app').children.length, 0, 'a closed connection ends the attempts quietly');
});

test('a delete waits for the answer and shows a refusal in the study', async () => {
  const asked = [];
  globalThis.confirm = (question) => {
    asked.push(question);
    return true;
  };
  page.currentClient = fakeClient({
    deleteCharacter: async () => {
      throw new Error('Ember is in a guild: leave it first.');
    },
  });
  showStudy();
  await until(() => document.querySelector('.slot-card[data-slot="0"] .slot-name'));
  const started = Date.now();
  [...document.querySelectorAll('.slot-card[data-slot="0"] button')].find((button) => button.textContent === 'Delete').click();
  await until(() => text('.study-message'));
  assert.ok(Date.now() - started >= 140, 'the study comes back no sooner than 150 ms after the confirmation');
  assert.deepEqual(asked, ['Delete Ember for good?']);
  assert.equal(text('.study-message'), 'Ember is in a guild: leave it first.');
});
