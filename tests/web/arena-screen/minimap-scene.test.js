// The minimap's scene from the session's state: shrines and declared pools in their team
// colours, orbs at home, on the ground and carried, Valhalla under the player, the bounty and
// the goblin; the records are reused from frame to frame.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { GridMap } from '../../../web/arena/index.js';
import { MinimapScene } from '../../../web/arena-screen/minimap-scene.js';
import { OPEN_CELL, encodeGridMap } from '../../fixtures/gamefiles/grid.js';

// Shrine 0 of two cells (a), shrine 1 of one cell (b), declared pool 1 (p), undeclared pool 5
// (q, decoration) and a Valhalla cell (v).
const grid = new GridMap(encodeGridMap([
  '#########',
  '#aa...b.#',
  '#.......#',
  '#pp..q.v#',
  '#########',
], {
  '.': OPEN_CELL, a: { ...OPEN_CELL, mark: 150 }, b: { ...OPEN_CELL, mark: 151 }, p: { ...OPEN_CELL, mark: 121 },
  q: { ...OPEN_CELL, mark: 125 }, v: { ...OPEN_CELL, mark: 210 },
}));
const world = { pools: [{ index: 1 }] };
const at = (cx, cy) => ({ x: cx * 64 + 32, y: cy * 64 + 32 });

/** @param {Partial<import('../../../web/arena-screen/minimap-scene.js').SceneFacts>} over */
function facts(over = {}) {
  return {
    me: { ...at(3, 2), yaw: 0 }, myId: 1, myTeam: 1, freeForAll: false, players: new Map(), shrines: [], pools: [], orbs: null, events: null,
    ...over,
  };
}

const player = (id, team, cx, cy, more = {}) => [id, { id, team, placed: true, dead: false, ...at(cx, cy), ...more }];

describe('minimap scene', () => {
  test('shrines and declared pools take their team, a fallen shrine is marked; shrine 255 and decoration pools stay off', () => {
    const scene = new MinimapScene(grid, world).fill(facts({
      shrines: [{ id: 0, team: 1, bias: 80 }, { id: 1, team: 2, bias: 0 }, { id: 255, team: 3, bias: 50 }],
      pools: [{ id: 1, team: 3, bias: 40 }, { id: 5, team: 2, bias: 90 }],
    }));
    assert.deepEqual(scene.shrines.map(({ cells, team, fallen }) => ({ cells, team, fallen })), [
      { cells: [[1, 1], [2, 1]], team: 1, fallen: false },
      { cells: [[6, 1]], team: 2, fallen: true },
    ]);
    assert.deepEqual(scene.pools.map(({ cells, team }) => ({ cells, team })), [{ cells: [[1, 3], [2, 3]], team: 3 }]);
  });

  test('a pool without bias, or not yet reported, is drawn neutral', () => {
    const made = new MinimapScene(grid, world);
    assert.equal(made.fill(facts()).pools[0].team, 0);
    assert.equal(made.fill(facts({ pools: [{ id: 1, team: 2, bias: 0 }] })).pools[0].team, 0);
  });

  test('orbs: at home on their shrine\'s centre, on the ground where they lie, carried ones on their carrier', () => {
    const scene = new MinimapScene(grid, world).fill(facts({
      players: new Map([player(7, 1, 4, 2), player(8, 2, 5, 2)]),
      shrines: [{ id: 0, team: 1, bias: 100 }, { id: 1, team: 2, bias: 100 }],
      orbs: [
        { team: 1, state: 0, carrier: 0, x: 0, y: 0 },
        { team: 2, state: 1, carrier: 7, x: 0, y: 0 },
        { team: 3, state: 2, carrier: 0, x: 300, y: 100 },
        { team: 3, state: 255, carrier: 0, x: 0, y: 0 },
      ],
    }));
    assert.deepEqual(scene.orbs.map((orb) => ({ ...orb })), [
      { x: 128, y: 96, team: 1, home: true },
      { x: 300, y: 100, team: 3, home: false },
    ]);
    assert.deepEqual(scene.mates.map(({ team, orb, ghost }) => ({ team, orb, ghost })), [{ team: 1, orb: 2, ghost: false }], 'only the teammate');
    assert.equal(scene.me.orb, 0);
  });

  test('the orb the player carries shows on his arrow', () => {
    const scene = new MinimapScene(grid, world).fill(facts({ orbs: [{ team: 3, state: 1, carrier: 1, x: 0, y: 0 }] }));
    assert.equal(scene.me.orb, 3);
    assert.equal(scene.orbs.length, 0);
  });

  test('Valhalla under the player', () => {
    const made = new MinimapScene(grid, world);
    assert.equal(made.fill(facts({ me: { ...at(7, 3), yaw: 0 } })).valhalla, true);
    assert.equal(made.fill(facts()).valhalla, false);
    assert.equal(made.fill(facts({ me: { x: -500, y: Number.NaN, yaw: 0 } })).valhalla, false, 'a place outside the grid');
  });

  const hunted = [
    ['the bounty and the goblin where they stand', { bountyId: 8, goblin: { id: 9 } }, {}, { x: 352, y: 160 }, { x: 416, y: 160 }],
    ['a dead bounty is not shown', { bountyId: 8, goblin: null }, { 8: { dead: true } }, null, null],
    ['the player himself as the bounty is not shown', { bountyId: 1, goblin: null }, {}, null, null],
    ['an unplaced goblin is not shown', { bountyId: 0, goblin: { id: 9 } }, { 9: { placed: false } }, null, null],
  ];
  for (const [name, events, changes, bounty, goblin] of hunted) {
    test(name, () => {
      const players = new Map([
        player(1, 1, 3, 2), player(8, 2, 5, 2, changes[8]), player(9, 0, 6, 2, changes[9]),
      ]);
      const scene = new MinimapScene(grid, world).fill(facts({ players, events }));
      assert.deepEqual(scene.bounty ? { ...scene.bounty } : null, bounty);
      assert.deepEqual(scene.goblin ? { ...scene.goblin } : null, goblin);
    });
  }

  test('free for all shows no teammates; a warm frame reuses its records', () => {
    const made = new MinimapScene(grid, world);
    const players = new Map([player(7, 1, 4, 2)]);
    assert.equal(made.fill(facts({ players, freeForAll: true })).mates.length, 0);
    const first = made.fill(facts({ players, orbs: [{ team: 3, state: 2, carrier: 0, x: 10, y: 10 }] }));
    const mate = first.mates[0];
    const orb = first.orbs[0];
    const again = made.fill(facts({ players, orbs: [{ team: 3, state: 2, carrier: 0, x: 20, y: 10 }] }));
    assert.equal(again, first);
    assert.equal(again.mates[0], mate);
    assert.equal(again.orbs[0], orb);
    assert.equal(orb.x, 20);
  });

  test('the Classic map\'s pool points: each cell of a declared pool, with its team', () => {
    const made = new MinimapScene(grid, world);
    assert.deepEqual(made.poolPoints([{ id: 1, team: 2, bias: 30 }]), [{ x: 96, y: 224, team: 2 }, { x: 160, y: 224, team: 2 }]);
    assert.deepEqual(made.poolPoints([]).map((point) => point.team), [0, 0]);
  });
});
