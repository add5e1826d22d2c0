// The orbs of capture the flag as billboards: where each state stands, its image, step, glow
// and team table, the shrine middles they sit at when home, and warm frames reusing records.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { BillboardPool, GridMap, ORB_IMAGE, orbBoards, orbHome, shrineMiddles } from '../../../web/arena/index.js';
import { OPEN_CELL, encodeGridMap } from '../../fixtures/gamefiles/grid.js';

// Shrine 0 of three cells (its cell nearest the centre raised to 16), shrine 1 of one raised cell (b).
const grid = new GridMap(encodeGridMap([
  '########',
  '#Aa...b#',
  '#a.....#',
  '########',
], { '.': OPEN_CELL, a: { ...OPEN_CELL, mark: 150 }, A: { ...OPEN_CELL, floorH: 16, mark: 150 }, b: { ...OPEN_CELL, floorH: 40, mark: 151 } }));
const middles = shrineMiddles(grid);
const shrines = [{ id: 0, team: 1, bias: 100 }, { id: 1, team: 2, bias: 30 }, { id: 255, team: 3, bias: 0 }];
const HOME = 0;
const CARRIED = 1;
const GROUND = 2;

const carriers = new Map([[7, { x: 500, y: 600, z: 10 }]]);
const places = { carrierAt: (id) => carriers.get(id) ?? null, homeAt: (team) => orbHome(shrines, middles, team) };

/** @param {any[]} orbs @param {number} [now] */
function drawn(orbs, now = 905, pool = new BillboardPool()) {
  const out = [];
  pool.reset();
  orbBoards(out, pool, orbs, places, 1, now);
  return out;
}

const where = (boards) => boards.map(({ x, y, z }) => [x, y, z]);

describe('orb billboards', () => {
  test('a shrine\'s middle is the centre of its cells on the floor of the cell nearest it; shrine 255 is none', () => {
    const round = ({ x, y, z }) => ({ x: Math.round(x * 100) / 100, y: Math.round(y * 100) / 100, z });
    assert.deepEqual(round(middles.get(0)), { x: 117.33, y: 117.33, z: 16 }, 'three cells: the centre of the L, on its corner cell\'s floor');
    assert.deepEqual(middles.get(1), { x: 416, y: 96, z: 40 });
    assert.deepEqual(orbHome(shrines, middles, 1), middles.get(0));
    assert.equal(orbHome(shrines, middles, 3), null, 'the Balance shrine is shrine 255');
    assert.equal(orbHome(null, middles, 1), null, 'no shrines reported yet');
    assert.equal(orbHome([{ id: 1, team: 0, bias: 0 }], middles, 0), null, 'a neutral shrine is no orb\'s home');
  });

  test('each state where it stands: home in its shrine, dropped where it lies, carried over its carrier; none and own carried orbs are not drawn', () => {
    const table = [
      [{ team: 2, state: HOME, carrier: 0, x: 0, y: 0, z: 0 }, [416, 96, 44]],
      [{ team: 3, state: HOME, carrier: 0, x: 300, y: 320, z: 8 }, [300, 320, 12], 'no shrine known: where the server puts it'],
      [{ team: 1, state: GROUND, carrier: 0, x: 250, y: 260, z: 20 }, [250, 260, 24]],
      [{ team: 1, state: CARRIED, carrier: 7, x: 0, y: 0, z: 0 }, [500, 600, 78], 'above the shown carrier\'s feet'],
      [{ team: 1, state: CARRIED, carrier: 9, x: 700, y: 710, z: 4 }, [700, 710, 72], 'a carrier not shown: the server\'s place'],
      [{ team: 2, state: CARRIED, carrier: 1, x: 700, y: 710, z: 0 }, null, 'the player\'s own'],
      [{ team: 2, state: 255, carrier: 0, x: 700, y: 710, z: 0 }, null, 'none'],
      [{ team: 2, state: 7, carrier: 0, x: 700, y: 710, z: 0 }, null, 'an unknown state'],
      [{ team: 2, state: GROUND, carrier: 0, x: NaN, y: 710, z: 0 }, null, 'no place'],
    ];
    for (const [orb, at, why] of table) assert.deepEqual(where(drawn([orb]))[0] ?? null, at, why ?? JSON.stringify(orb));
    assert.deepEqual(drawn(null), []);
    assert.deepEqual(where(drawn([null, table[2][0]])), [[250, 260, 24]]);
  });

  test('the orb\'s image steps every 90 ms, glows and is seen through its team\'s table; no aim lands on it', () => {
    const orbs = [0, 1, 2, 3, 9].map((team) => ({ team, state: GROUND, carrier: 0, x: 100, y: 100, z: 0 }));
    const boards = drawn(orbs, 905);
    assert.deepEqual(boards.map((board) => board.translucencyTable), [0, 2, 4, 3, 0], 'teams 0 to 3, an unknown team as 0');
    for (const board of boards) {
      assert.equal(board.imagenum, ORB_IMAGE);
      assert.equal(board.step, 10);
      assert.equal(board.glow, 31);
      assert.equal(board.noTarget, true);
      assert.equal(board.id, 0);
      assert.equal(board.nameplate, null);
    }
    assert.equal(drawn(orbs.slice(0, 1), 989)[0].step, 10);
    assert.equal(drawn(orbs.slice(0, 1), 990)[0].step, 11);
  });

  test('warm frames take the same records again', () => {
    const pool = new BillboardPool();
    const orbs = [{ team: 1, state: GROUND, carrier: 0, x: 100, y: 100, z: 0 }, { team: 2, state: HOME, carrier: 0, x: 0, y: 0, z: 0 }];
    const first = drawn(orbs, 0, pool);
    const later = drawn(orbs, 5000, pool);
    assert.equal(pool.records.length, 2);
    first.forEach((board, i) => assert.equal(later[i], board));
  });
});
