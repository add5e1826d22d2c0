// The Classic loadouts panel's choices: the active line, loading with and without unsaved
// readied spells, saving into an empty or a named place, naming, the keys and clear all.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { LOADOUT_ACTION } from '../../../web/menus/rules/index.js';
import { LoadoutChoices } from '../../../web/classic/panels/loadout-choices.js';

function choices({ unsaved = false, readied = [1, 2] } = {}) {
  const made = new LoadoutChoices({ readied: () => readied, unsaved: () => unsaved });
  made.take({ loadouts: [{ name: 'Fire', keys: [1, 2] }, { name: 'Ward', keys: [4] }, null, null], active: 1 });
  return made;
}

describe('LoadoutChoices', () => {
  test('the active loadout is selected first; before any answer the line says Loading...', () => {
    const empty = new LoadoutChoices({ readied: () => [], unsaved: () => false });
    assert.deepEqual(empty.activeLine((keys) => keys), { text: 'Loading...', active: false });
    const made = choices();
    assert.equal(made.selected, 1);
    assert.deepEqual(made.activeLine((keys) => keys), { text: 'Active: Ward (changed since)', active: true });
    made.take({ ...made.state, active: 0 });
    assert.equal(made.selected, 1, 'a later answer keeps the selection');
    assert.deepEqual(made.activeLine((keys) => keys), { text: 'Active: Fire', active: true });
  });

  test('loading without unsaved changes goes at once; with them it asks first', () => {
    assert.deepEqual(choices().load(), { action: LOADOUT_ACTION.load, index: 1 });
    const asking = choices({ unsaved: true });
    assert.equal(asking.load(), null);
    assert.equal(asking.question.text, 'Load "Ward"? It replaces the readied spells you have not saved.');
    assert.deepEqual(asking.answer(true), { action: LOADOUT_ACTION.load, index: 1 });
    assert.equal(asking.question, null);
  });

  test('an empty place cannot be loaded; S on the empty third place names it "Loadout 3"', () => {
    const made = choices();
    made.key('3');
    assert.equal(made.load(), null);
    assert.deepEqual([made.message, made.isError], ['That loadout place is empty: Save to fill it.', true]);
    made.key('s');
    assert.deepEqual(made.naming, { kind: 'new', text: 'Loadout 3' });
    assert.deepEqual(made.confirmName('  Frost   bolts '), { action: LOADOUT_ACTION.save, index: 2, name: 'Frost bolts' });
    assert.equal(made.confirmName('   '), null);
    assert.match(made.message, /^Name the loadout/);
  });

  test('saving over a named place, renaming and deleting ask or name first', () => {
    const made = choices();
    made.key('1');
    made.key('S');
    assert.equal(made.question.text, 'Replace "Fire" with the spells readied now?');
    assert.deepEqual(made.answer(true), { action: LOADOUT_ACTION.save, index: 0, name: 'Fire' });
    made.key('r');
    assert.deepEqual(made.naming, { kind: 'rename', text: 'Fire' });
    made.naming = null;
    made.key('Delete');
    assert.equal(made.question.text, 'Delete the loadout "Fire"?');
    assert.equal(made.answer(false), null);
    made.key('c');
    assert.deepEqual(made.answer(true), { clearAll: true });
  });

  test('Up and Down cycle the four places; Escape and L close', () => {
    const made = choices();
    made.key('ArrowDown');
    made.key('ArrowDown');
    made.key('ArrowDown');
    assert.equal(made.selected, 0);
    made.key('ArrowUp');
    assert.equal(made.selected, 3);
    assert.equal(made.key('Escape').close, true);
    assert.equal(made.key('l').close, true);
  });
});
