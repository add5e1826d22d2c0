// The readying grid's spell chips on happy-dom: a spell that heals or raises whom it reaches
// carries a mark titled with its scope (the spell bar's words); other spells carry none. The
// cost is the level's, times the server's factor; Grand Lifegiving's is its share of the spell
// points, "all SP" for all of them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { chipCost, scopeMark } = await import('../../../web/menus/readying-grid.js');
const { defaultLifegivingRules, setLifegivingRules } = await import('../../../web/spells/index.js');
const { spellPoints, statsOf } = await import('../../../web/menus/rules/index.js');

const HEALING_EFFECT = 15;
/** A spell book whose spells' death effects are the given ones. @param {Record<number, number>} deathEffects */
const book = (deathEffects) => ({ effectSpell: (spell, role) => (role === 'death' && deathEffects[spell.id] ? { effect: deathEffects[spell.id] } : null) });

test('the scope mark of the spells that have a scope', () => {
  const cases = [
    [{ id: 1, type: 3 }, {}, 'Self only'],
    [{ id: 2, type: 1 }, { 2: HEALING_EFFECT }, 'Heals the teammate it hits and teammates in its blast'],
    [{ id: 3, type: 1 }, {}, null],
    [{ id: 4, type: 2, friendly: 0 }, {}, null],
  ];
  for (const [spell, effects, scope] of cases) {
    const mark = scopeMark(book(effects), spell);
    assert.equal(mark?.getAttribute('title') ?? null, scope, `spell ${spell.id}`);
    if (mark) assert.equal(mark.className, 'scope-mark');
  }
});

test('the chip\'s cost by level and factor, and Grand Lifegiving\'s share of the spell points', () => {
  const client = { spellCosts: new Map([[40, 1.5]]) };
  const character = { class: 1, level: 20, stats: [] };
  assert.deepEqual([chipCost(client, character, { spell: { id: 40 }, level: 3 }), chipCost(client, character, { spell: { id: 41 }, level: 2.345 })],
    ['4.5 SP', '2.35 SP']);
  const grand = { spell: { id: 372 }, level: 21 };
  assert.equal(chipCost(client, character, grand), 'all SP');
  try {
    setLifegivingRules({ ...defaultLifegivingRules(), costSpellPointsPct: 50 });
    const half = Math.round(spellPoints(1, 20, statsOf(character)) / 2) / 100;
    assert.equal(chipCost(client, character, grand), `${half} SP`);
  } finally {
    setLifegivingRules(defaultLifegivingRules());
  }
});
