// The arena's entries of the touch menu: each asks the screen for its own thing, and hiding the
// touch controls also stores "cv.touch" as off.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let touchMenuEntries;

before(async () => {
  installPage();
  ({ touchMenuEntries } = await import('../../../web/arena-screen/touch-menu.js'));
});

test('the entries in their order, each running its own action', () => {
  localStorage.clear();
  const asked = [];
  const entries = touchMenuEntries({
    toggleSheet: () => asked.push('sheet'), toggleOptions: () => asked.push('options'), hideTouch: () => asked.push('hide'), leave: () => asked.push('leave'),
  });
  assert.deepEqual(entries.map((entry) => entry.label), ['Character and spells', 'Config', 'Hide touch controls', 'Leave arena']);
  for (const entry of entries) entry.run();
  assert.deepEqual(asked, ['sheet', 'options', 'hide', 'leave']);
  assert.equal(localStorage.getItem('cv.touch'), 'off');
});
