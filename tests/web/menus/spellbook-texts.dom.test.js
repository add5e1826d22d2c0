// The Modern spellbook's spell tips and costs on happy-dom, over the project's spell file: the
// remade ranks' texts under the page's current rules, and the Bard table's spell points.
import assert from 'node:assert/strict';
import { after, afterEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';

installPage();
const spellData = JSON.stringify(gameSpellFile());
globalThis.fetch = async (url) => (String(url).endsWith('/game-derived/data/spells.json')
  ? new Response(spellData, { headers: { 'content-type': 'application/json' } })
  : new Response('not here', { status: 404 }));
const { findAppRoot, mountScreen } = await import('../../../web/shell/screens.js');
const { page } = await import('../../../web/shell/page-state.js');
const { showSpellbook } = await import('../../../web/menus/index.js');
const spells = await import('../../../web/spells/index.js');
findAppRoot();

after(() => mountScreen());
afterEach(() => {
  spells.setLifegivingRules(spells.defaultLifegivingRules());
  spells.setLightningRules(spells.defaultLightningRules());
});

const stats = { agility: 80, constitution: 80, memory: 80, reasoning: 80, discipline: 80, empathy: 80, intuition: 80, presence: 80, quickness: 80, strength: 80 };
const character = (fields) => ({ level: 30, experience: 0, model: 0, spellPicks: 0, statPoints: 0, spellKeys: [], ...stats, ...fields });
const cleric = character({ name: 'Mira', class: 3, lists: [6, 11, 13, 20, 0, 0, 0, 0, 0, 0], listLevels: [49, 49, 49, 49, 0, 0, 0, 0, 0, 0] });
const mage = character({ name: 'Ember', class: 0, spellPicks: 1, lists: [1, 2, 3, 12, 17, 0, 0, 0, 0, 0], listLevels: [49, 49, 49, 49, 49, 0, 0, 0, 0, 0] });
const bard = character({ name: 'Lyr', class: 6, level: 20, lists: [54, 55, 56, 0, 0, 0, 0, 0, 0, 0], listLevels: [49, 49, 49, 0, 0, 0, 0, 0, 0, 0] });

page.currentClient = {
  username: 'Ayla', maxLevel: 50, characters: [cleric, bard, mage],
  loadouts: new Map([0, 1, 2].map((slot) => [slot, { active: null, loadouts: [] }])),
  onCharacterUpdate: () => () => {},
  onTavernLine: () => () => {},
};

const until = async (check) => {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((resolve) => setTimeout(resolve, 10));
  assert.ok(check());
};
const chip = (id) => document.querySelector(`.spell-chip.known[data-spell="${id}"]`);

test('the readied tab\'s chips tip the remade ranks with the current rules, and Grand Lifegiving costs all SP', async () => {
  spells.setLifegivingRules(spells.lifegivingRulesFromWire({
    immunityMs: 0, costSpellPointsPct: 100, costFatiguePct: 100, grandLevel: 25,
    health2: 60, spellPoints2: 10, fatigue2: 25, health3: 70, spellPoints3: 20, fatigue3: 50,
    health4: 90, spellPoints4: 30, fatigue4: 75, health5: 100, spellPoints5: 100, fatigue5: 100,
  }));
  showSpellbook(cleric, 0, 'ready');
  await until(() => chip(366));
  assert.equal(chip(366).title, 'Raises a fallen teammate with 60% of their health, 10% of their spell points and 25% fatigue (range 160).');
  assert.equal(chip(372).title, 'Raises a fallen teammate with 100% of their health, 100% of their spell points and 100% fatigue (range 160). Known from character level 25. Cost: all your spell points and all your fatigue (a full bar of each).');
  assert.equal(chip(372).querySelector('.cost').textContent, 'all SP');
  assert.match(chip(359).title, /^Hurls a healing cross \(range 2048\)/);
  assert.equal(chip(359).querySelector('.cost').textContent, '12 SP', 'Mending Burst III pays position 12');
});

test('the lists tab tells a Lightning rank\'s fork line under the server\'s lightning rules', async () => {
  spells.setLightningRules(spells.lightningRulesFromWire({ forkRadius: 150, forkPct: 35, manaPct: 80, fatiguePct: 50, forkSplitPct: 0 }));
  showSpellbook(mage, 2);
  await until(() => document.querySelector('.book-list[data-list="12"] .spell-chip'));
  const lightning = [...document.querySelectorAll('.book-list[data-list="12"] .spell-chip')].find((element) => element.textContent === '24 Lightning V');
  assert.equal(lightning.title, 'level 24: known - bolt. 70% chance to fork to up to 3 more enemies within 150 of the one it strikes, for 35% of the hit.');
  lightning.click();
  assert.equal(document.querySelector('.spell-detail').textContent, `Lightning V: ${lightning.title}`);
});

test('a Bard\'s chips cost the Bard table\'s spell points', async () => {
  showSpellbook(bard, 1, 'ready');
  await until(() => chip(538));
  const costs = [530, 537, 538, 539].map((id) => chip(id).querySelector('.cost').textContent);
  assert.deepEqual(costs, ['1 SP', '8 SP', '4 SP', '8 SP']);
  assert.match(chip(538).title, /for Echo's 4 spell points/);
});
