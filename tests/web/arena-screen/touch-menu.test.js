// The arena's entries of the touch menu: each asks the screen for its own thing, the look
// projection and match information entries name their current state, and hiding the touch
// controls also stores "cv.touch" as off.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let touchMenuEntries;

before(async () => {
  installPage();
  ({ touchMenuEntries } = await import('../../../web/arena-screen/touch-menu.js'));
});

/** The entries for a screen in the given states, and what running them asked for. */
function entriesOf({ perspective = true, matchInfo = 'full' } = {}) {
  const asked = [];
  const ask = (what) => () => asked.push(what);
  const entries = touchMenuEntries({
    toggleSheet: ask('sheet'), perspective, togglePerspective: ask('projection'), matchInfo, cycleMatchInfo: ask('matchInfo'),
    toggleOptions: ask('options'), hideTouch: ask('hide'), leave: ask('leave'),
  });
  return { entries, asked };
}

test('the entries in their order, each running its own action', () => {
  localStorage.clear();
  const { entries, asked } = entriesOf();
  assert.deepEqual(entries.map((entry) => entry.label), [
    'Character and spells', 'Look projection: perspective', 'Match info: full (tap for compact)', 'Config', 'Hide touch controls', 'Leave arena',
  ]);
  for (const entry of entries) entry.run();
  assert.deepEqual(asked, ['sheet', 'projection', 'matchInfo', 'options', 'hide', 'leave']);
  assert.equal(localStorage.getItem('cv.touch'), 'off');
});

test('the look projection and match information entries follow the screen\'s state', () => {
  const cases = [
    [{ perspective: false, matchInfo: 'compact' }, 'Look projection: retail', 'Match info: compact (tap for minimal)'],
    [{ perspective: true, matchInfo: 'minimal' }, 'Look projection: perspective', 'Match info: minimal (tap for full)'],
  ];
  for (const [state, projection, matchInfo] of cases) {
    const labels = entriesOf(state).entries.map((entry) => entry.label);
    assert.deepEqual(labels.slice(1, 3), [projection, matchInfo], JSON.stringify(state));
  }
});
