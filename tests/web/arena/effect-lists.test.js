import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dropEnded, pushCapped } from '../../../web/arena/effect-lists.js';

test('a capped list lets its oldest piece go; ended pieces are dropped in place, the rest kept in order', () => {
  const list = [];
  for (let i = 1; i <= 5; i++) pushCapped(list, { id: i, until: i * 100 }, 3);
  assert.deepEqual(list.map((piece) => piece.id), [3, 4, 5]);
  const same = list;
  dropEnded(list, 400);
  assert.equal(list, same);
  assert.deepEqual(list.map((piece) => piece.id), [5], 'a piece ends at its time');
  dropEnded(list, 499);
  assert.deepEqual(list.map((piece) => piece.id), [5]);
});
