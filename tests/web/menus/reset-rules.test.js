import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ARCH_MAGUS, MAGICIAN, STATS, hasResearch, pointsReturned, researchResetLines, resetWordTyped, resetsLeft,
  statResetDoneText, statResetLines, statResetRefusal,
} from '../../../web/menus/rules/index.js';

const stats = (/** @type {Record<string, number>} */ set = {}) => STATS.map((name) => set[name] ?? 80);

describe('stat resets', () => {
  test('resets left: 255 or nothing is no limit', () => {
    assert.deepEqual([resetsLeft(255), resetsLeft(undefined), resetsLeft(0), resetsLeft(2)], [null, null, 0, 2]);
  });

  test('what may be reset, and why not', () => {
    const raised = stats({ memory: 90, quickness: 83 });
    const table = [
      [ARCH_MAGUS, raised, null, "An Arch Magus's stats are fixed: there are no stat points to return."],
      [MAGICIAN, stats(), null, 'There are no stat points to return: every stat is at 80.'],
      [MAGICIAN, stats({ memory: 60 }), null, 'There are no stat points to return: every stat is at 80.'],
      [MAGICIAN, raised, 0, 'No stat resets left for this character.'],
      [MAGICIAN, raised, 1, null],
      [MAGICIAN, raised, null, null],
    ];
    for (const [characterClass, values, left, refusal] of table) assert.equal(statResetRefusal(characterClass, values, left), refusal);
    assert.equal(pointsReturned(raised), 13);
  });

  test('the dialog lines and the note afterwards', () => {
    assert.deepEqual(statResetLines({ name: 'Ember', left: 2, unsaved: true }), [
      'Return all stat points? Your stats go back to 80 and every point is yours to spend again.',
      'Changes on this page that are not saved are dropped.',
      "This uses one of Ember's resets (2 resets left).",
    ]);
    assert.equal(statResetLines({ name: 'Ember', left: null, unsaved: false }).length, 1);
    assert.equal(statResetDoneText(1, null), 'Stats reset: 1 stat point is yours to spend again.');
    assert.equal(statResetDoneText(13, 1), 'Stats reset: 13 stat points are yours to spend again (1 reset left).');
  });
});

describe('research resets', () => {
  test('the confirmation word: trimmed, any case', () => {
    for (const [typed, ok] of [['RESET', true], ['reset', true], ['Reset ', true], ['  reset', true], ['RESE', false], ['RE SET', false], ['', false]]) {
      assert.equal(resetWordTyped(typed), ok, JSON.stringify(typed));
    }
  });

  test('only research past level 1 counts', () => {
    assert.equal(hasResearch([1, 2, 0], [1, 1, 9]), false, 'a list of 0 is no list');
    assert.equal(hasResearch([1, 2, 0], [1, 3, 0]), true);
  });

  test('the dialog names the lists, the picks back and the spells that leave', () => {
    const facts = {
      level: 5, className: 'Magician', lists: [1, 2, 0], listLevels: [5, 3, 0], picks: 2,
      listName: (/** @type {number} */ list) => ['', 'Fire Law', 'Ward Law'][list], dropped: ['Fire Wall'], unsaved: false,
    };
    assert.deepEqual(researchResetLines(facts), [
      'Every spell list goes back to level 1, as a new level 5 Magician has (now: Fire Law 5, Ward Law 3).',
      'You get back 3 spell list picks: 5 picks to spend again.',
      'Readied spells you would no longer know leave their slots: Fire Wall.',
      'Your loadouts are kept as they are; a spell you no longer know is left out when you load one.',
      'Your level, experience, stats and stat points do not change.',
    ]);
    const bonus = researchResetLines({ ...facts, listLevels: [3, 1, 0], picks: 5, dropped: [], unsaved: true });
    assert.equal(bonus[0], 'Every spell list goes back to level 1, as a new level 5 Magician has (now: Fire Law 3).');
    assert.equal(bonus[1], 'You get back 1 spell list pick: 6 picks to spend again.', 'bonus picks stay');
    assert.equal(bonus[2], 'Your readied spells stay: you still know all of them.');
    assert.equal(bonus.at(-1), 'Changes on this page that are not saved are dropped.');
  });
});
