// The words of the Classic character manager and creation: the level line, the stat point
// and pick lines, when Save asks first, the class buttons' order and the summary's rule.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { classOrder, classRulesLine } from '../../../web/classic/character/creation-rules.js';
import { levelLine, openingTab, picksLine, spellbookState, spendQuestion, statPointsLine } from '../../../web/classic/character/manager-state.js';

const client = { statRules: null, maxLevel: 30 };
const character = (extra = {}) => ({
  name: 'Ember', class: 0, level: 5, statPoints: 0, spellPicks: 0, lists: [1, 2], listLevels: [1, 1], spellKeys: [],
  agility: 80, constitution: 80, memory: 80, reasoning: 80, discipline: 80, empathy: 80, intuition: 80, presence: 80, quickness: 80, strength: 80,
  ...extra,
});

describe('the manager', () => {
  test('ordinals of the level line', () => {
    assert.deepEqual([1, 2, 3, 4, 11, 12, 13, 21, 22, 30].map(levelLine), [
      'the 1st level', 'the 2nd level', 'the 3rd level', 'the 4th level', 'the 11th level', 'the 12th level', 'the 13th level',
      'the 21st level', 'the 22nd level', 'the 30th level',
    ]);
  });

  test('it opens on research with picks left, else on spells', () => {
    assert.equal(openingTab(character({ spellPicks: 1 })), 'research');
    assert.equal(openingTab(character()), 'spells');
  });

  test('the stat point line counts what is chosen; a god has its fixed value', () => {
    const ember = character({ statPoints: 3 });
    const state = spellbookState(ember, client);
    assert.equal(statPointsLine(ember, state), '3 Stat Points to spend');
    state.edited.stats[9] += 2;
    assert.equal(statPointsLine(ember, state), '1 Stat Point to spend (2 chosen)');
    assert.equal(statPointsLine(character(), spellbookState(character(), client)), '5 Stat Points each level');
    const god = character({ class: 4 });
    assert.equal(statPointsLine(god, spellbookState(god, client)), "An Arch Magus's stats are all 200");
  });

  test('Save asks first only with chosen stat points', () => {
    const ember = character({ statPoints: 3 });
    const state = spellbookState(ember, client);
    assert.equal(spendQuestion(state), null);
    state.edited.keys[0] = 5;
    assert.equal(spendQuestion(state), null, 'a readied spell alone saves at once');
    state.edited.stats[9] += 2;
    assert.match(spendQuestion(state), /^Spend 2 stat points: Strength \+2\?/);
  });

  test('the picks line: none, one, several', () => {
    const texts = [0, 1, 3].map((picks) => {
      const given = character({ spellPicks: picks });
      return picksLine(given, spellbookState(given, client));
    });
    assert.deepEqual(texts.map((line) => line.good), [false, true, true]);
    assert.equal(texts[0].text, 'You currently have no Spell List Picks.');
    assert.equal(texts[1].text, 'You currently have 1 Spell List Pick.');
  });
});

describe('creation', () => {
  test('the four classes in the sheet order, the newer ones after them', () => {
    assert.deepEqual(classOrder([0, 1, 2, 3]), [0, 3, 2, 1]);
    assert.deepEqual(classOrder([0, 1, 2, 3, 5, 6, 4]), [0, 3, 2, 1, 5, 6, 4]);
    assert.deepEqual(classOrder([0, 1, 2, 3, 6]), [0, 3, 2, 1, 6]);
  });

  test('the summary names the stats a class gains from with their short names', () => {
    const line = classRulesLine(0);
    assert.match(line, /^Every stat starts at 80; each level brings 5 stat points to spend\. A Magician gains from /);
    assert.match(line, /\(Rea\)|\(Mem\)|\(Int\)/);
    assert.ok(line.endsWith('.'));
  });
});
