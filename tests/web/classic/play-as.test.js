// The Classic play-as panel's moves and lines: the real level above rows of ten lower levels.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { alreadyLine, playAsLine, playAsMove } from '../../../web/classic/character/play-as-moves.js';

describe('play as', () => {
  const cases = [
    ['Right from the real level goes to level 1', [0, 'ArrowRight', 25], 1],
    ['Left from level 1 goes back to the real level', [1, 'ArrowLeft', 25], 0],
    ['Right stops at L - 1', [24, 'ArrowRight', 25], 24],
    ['Down from the real level goes to level 1', [0, 'ArrowDown', 25], 1],
    ['Down moves a row of ten', [3, 'ArrowDown', 25], 13],
    ['Down stops at L - 1', [20, 'ArrowDown', 25], 24],
    ['Up within ten of the top goes to the real level', [7, 'ArrowUp', 25], 0],
    ['Up moves a row of ten', [17, 'ArrowUp', 25], 7],
    ['Home selects the real level', [17, 'Home', 25], 0],
    ['a level 2 character has only level 1 below', [0, 'ArrowDown', 2], 1],
    ['other keys are not the grid\'s', [3, 'a', 25], null],
  ];
  for (const [name, args, want] of cases) test(name, () => assert.equal(playAsMove(...args), want));

  test('the lines for a synced and a real level', () => {
    const ember = { name: 'Ember', level: 25 };
    assert.equal(playAsLine(ember, 10), 'Ember plays as level 10 (real level 25)');
    assert.equal(playAsLine(ember, 0), 'Ember plays at the real level 25');
    assert.equal(alreadyLine(ember, 10), 'Ember already plays as level 10.');
    assert.equal(alreadyLine(ember, 0), 'Ember already plays at the real level 25.');
  });
});
