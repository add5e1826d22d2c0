// The readying grid's spell chips on happy-dom: a spell that heals or raises whom it reaches
// carries a mark titled with its scope (the spell bar's words); other spells carry none.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { scopeMark } = await import('../../../web/menus/readying-grid.js');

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
