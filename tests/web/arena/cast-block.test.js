import assert from 'node:assert/strict';
import { test } from 'node:test';
import { castBlock } from '../../../web/arena/index.js';

const on = { castWarnings: true };
const running = { forward: 150 };
const cases = [
  ['nothing in the way', { ...on }, null],
  ['a dead player sees none, even running on a shrine', { ...on, dead: true, ...running, site: 17 }, null],
  ['running', { ...on, ...running }, 'Running - no casting'],
  ['running with always-run on', { ...on, ...running, autoRun: true }, 'Running - no casting (R: walk)'],
  ['walking just under the running threshold', { ...on, forward: 115.5 }, null],
  ['a faster own speed raises the threshold', { ...on, forward: 150, ownSpeed: 1.5 }, null],
  ['an arena physics speed above 1 never blocks running', { ...on, forward: 400, physics: { speed: 1.2 } }, null],
  ['a flier is never running', { ...on, ...running, flying: true }, null],
  ['running is before crouching and the pool', { ...on, ...running, crouching: true, blockingPool: true }, 'Running - no casting'],
  ['crouching', { ...on, crouching: true, blockingPool: true }, 'Crouching - no casting'],
  ['walking in a pool that blocks casting', { ...on, blockingPool: true, site: 16 }, 'In a pool not fully yours - no casting'],
  ['Valhalla', { ...on, site: 16, tooTired: true }, 'In Valhalla - no casting'],
  ['a shrine', { ...on, site: 17 }, 'On a shrine - no casting'],
  ['another no-cast place', { ...on, site: 18 }, 'No casting here'],
  ['too tired', { ...on, tooTired: true, cooldownLeftMs: 900 }, 'Too tired to cast'],
  ['cooling down, seconds rounded up', { ...on, cooldownLeftMs: 1200, spellName: 'Fireball' }, 'Fireball not ready (2 s)'],
  ['cooling down in god mode', { ...on, cooldownLeftMs: 1200, spellName: 'Fireball', god: true }, null],
  ['warnings off: running shows nothing, even in a blocking pool', { ...running, blockingPool: true }, null],
  ['warnings off: crouching shows nothing', { crouching: true, site: 17 }, null],
  ['warnings off: tiredness shows nothing and ends the search', { tooTired: true, cooldownLeftMs: 3000, spellName: 'Bolt' }, null],
  ['warnings off: the pool still shows', { blockingPool: true }, 'In a pool not fully yours - no casting'],
  ['warnings off: the cool-down still shows', { cooldownLeftMs: 3000, spellName: 'Bolt' }, 'Bolt not ready (3 s)'],
];

for (const [name, facts, text] of cases) {
  test(`cast block: ${name}`, () => {
    const answer = castBlock(facts);
    assert.equal(answer?.text ?? null, text);
    if (answer) assert.equal(answer.soft, false);
  });
}

test('gliding to cast is a soft line, only with warnings on and nothing else in the way', () => {
  assert.deepEqual(castBlock({ ...on, gliding: true, flying: true }), { text: 'Gliding to cast', soft: true });
  assert.equal(castBlock({ gliding: true, flying: true }), null);
  assert.equal(castBlock({ ...on, gliding: true, flying: true, site: 18 }).text, 'No casting here');
});
