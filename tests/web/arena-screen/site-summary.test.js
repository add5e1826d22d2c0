// The shrine and orb summary from the session: kinds from the match table, closed shrines
// left out, the player's own marked; orbs in words, a dropped one counting down from when its
// list came, and the orb the player carries.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { SiteSummary, poolCounts } from '../../../web/arena-screen/site-summary.js';

const roster = {
  selfId: 1,
  selfTeam: 1,
  who: (id) => (id === 7 ? { name: 'Rex', team: 2, characterClass: 0 } : id === 1 ? { name: 'Ember', team: 1, characterClass: 0 } : null),
  departed: () => null,
  spellName: () => null,
};

test('shrines take their kind from the match table; a closed one is left out; pools are listed', () => {
  const session = {
    arenaPlayerId: 1,
    shrines: [{ id: 0, team: 1, bias: 80, power: 10 }, { id: 1, team: 2, bias: 0, power: 10 }, { id: 2, team: 3, bias: 50, power: 10 }, { id: 255, team: 0, bias: 0, power: 0 }],
    pools: [{ id: 1, team: 2, bias: 40 }],
    match: { shrines: [{ team: 1, bias: 80, kind: 0 }, { team: 2, bias: 0, kind: 2 }, { team: 3, bias: 50, kind: 1 }] },
    orbs: null,
  };
  const [shrines, pools, orbs] = new SiteSummary(roster).view(session, 1, 0);
  assert.deepEqual(shrines, [
    { team: 1, bias: 80, kind: 'normal', mine: true },
    { team: 2, bias: 0, kind: 'indestructible', mine: false },
  ]);
  assert.deepEqual(pools, [{ team: 2, bias: 40 }]);
  assert.equal(orbs, null);
});

test('without a shrine list the match table\'s shrines stand in', () => {
  const session = { arenaPlayerId: 1, shrines: [], pools: [], match: { shrines: [{ team: 2, bias: 60, kind: 0 }] }, orbs: null };
  assert.deepEqual(new SiteSummary(roster).view(session, 1, 0)[0], [{ team: 2, bias: 60, kind: 'normal', mine: false }]);
});

test('orbs in words; a dropped orb counts down from its list; the carried one is the player\'s', () => {
  const summary = new SiteSummary(roster);
  const orbs = [
    { team: 1, state: 0, carrier: 0, returnS: 0, captures: 2 },
    { team: 2, state: 1, carrier: 1, returnS: 0, captures: 0 },
    { team: 3, state: 2, carrier: 0, returnS: 20, captures: 1 },
  ];
  const session = { arenaPlayerId: 1, shrines: [], pools: [], match: null, orbs };
  const first = summary.view(session, 1, 10000)[2];
  assert.deepEqual(first, {
    carrying: 2,
    list: [
      { team: 1, words: 'at its shrine', captures: 2 },
      { team: 2, words: 'carried by you', captures: 0 },
      { team: 3, words: 'dropped (20 s)', captures: 1 },
    ],
  });
  assert.equal(summary.view(session, 1, 15000)[2].list[2].words, 'dropped (15 s)');
  session.orbs = orbs.map((orb) => ({ ...orb }));
  assert.equal(summary.view(session, 1, 16000)[2].list[2].words, 'dropped (20 s)', 'a new list starts the count again');
});

test('pools held per side, neutral first; an empty or odd-team pool counts as neutral', () => {
  assert.deepEqual(poolCounts([{ team: 1, bias: 10 }, { team: 2, bias: 0 }, { team: 3, bias: 100 }, { team: 9, bias: 50 }, null]), [2, 1, 0, 1]);
  assert.deepEqual(poolCounts(undefined), [0, 0, 0, 0]);
});
