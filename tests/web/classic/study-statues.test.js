// What each statue of the Classic study shows: the statue sheet's cell of the character's
// model, and for a look with its own art that look's body in the empty statue.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { statueOf } from '../../../web/classic/screens/study-screen.js';

const EMPTY = 6;
const character = (fields) => ({ name: 'Ember', class: 0, model: 0, look: 0, ...fields });

test('a statue by its slot\'s character and the look it wears', () => {
  const cases = [
    ['a free slot: the empty statue', null, { column: EMPTY, body: null }],
    ['a base look: its model\'s cell', character({ model: 2 }), { column: 2, body: null }],
    ['models past the sheet take its last model\'s cell', character({ model: 7 }), { column: 5, body: null }],
    ['no model: the class\'s default model', character({ model: -1, class: 2 }), { column: 4, body: null }],
    ['a base look by its number has no art of its own', character({ model: 1, look: 2 }), { column: 1, body: null }],
    ['a look with its own art: its body, the model\'s cell until it is there', character({ model: 3, look: 10 }),
      { column: 3, body: { model: 3, characterClass: 0, lookArt: 'pumpkin-maid' } }],
    ['an unknown look number: the model\'s cell', character({ model: 3, look: 200 }), { column: 3, body: null }],
  ];
  for (const [what, slot, shown] of cases) assert.deepEqual(statueOf(slot), shown, what);
});
