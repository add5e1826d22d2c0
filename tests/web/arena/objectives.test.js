import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  GridMap, amountKind, biasPace, makeArena, nearestPoolCell, nearestShrine, paceHint, poolBiasStep, poolMeter, poolSites, poolUnder,
  shrineBiasStep, shrineCells, shrineGap, shrineMeter, siteMeter,
} from '../../../web/arena/index.js';
import { encodeGridMap } from '../../fixtures/gamefiles/grid.js';

describe('bias steps', () => {
  const shrine = [
    ['own shrine at 95 restored by 10 is full', { team: 1, bias: 95 }, 1, 10, { bias: 100, event: 'full', amount: 100, moved: true }],
    ['own shrine at 40 restored by 10', { team: 1, bias: 40 }, 1, 10, { bias: 50, event: 'restored', amount: 10, moved: true }],
    ['own shrine at 100 does not move', { team: 1, bias: 100 }, 1, 10, { bias: 100, event: 'none', amount: 0, moved: false }],
    ['enemy shrine at 3 damaged by 10 is destroyed', { team: 2, bias: 3 }, 1, 10, { bias: 0, event: 'destroyed', amount: 156, moved: true }],
    ['enemy shrine at 50 damaged by 10', { team: 2, bias: 50 }, 1, 10, { bias: 40, event: 'damaged', amount: 246, moved: true }],
    ['enemy shrine at 0 does not move', { team: 2, bias: 0 }, 1, 10, { bias: 0, event: 'none', amount: 0, moved: false }],
    ['no team does nothing', { team: 2, bias: 50 }, 0, 10, { bias: 50, event: 'none', amount: 0, moved: false }],
    ['a team above 3 counts as none', { team: 2, bias: 50 }, 7, 10, { bias: 50, event: 'none', amount: 0, moved: false }],
    ['a zero amount does nothing', { team: 1, bias: 50 }, 1, 0, { bias: 50, event: 'none', amount: 0, moved: false }],
  ];
  for (const [name, site, team, amount, expected] of shrine) {
    test(`shrine: ${name}`, () => assert.deepEqual(shrineBiasStep(site, team, amount), expected));
  }

  const pool = [
    ['neutral pool biased by 30 is claimed', { team: 0, bias: 0 }, 1, 30, { team: 1, bias: 30, event: 'claimed', amount: 30, moved: true }],
    ['own pool at 90 biased by 30 is full', { team: 1, bias: 90 }, 1, 30, { team: 1, bias: 100, event: 'full', amount: 100, moved: true }],
    ['own pool at 40 biased by 30 goes up', { team: 1, bias: 40 }, 1, 30, { team: 1, bias: 70, event: 'up', amount: 30, moved: true }],
    ['another team\'s pool at 20 drained by 30 turns neutral', { team: 2, bias: 20 }, 1, 30, { team: 0, bias: 0, event: 'neutral', amount: 156, moved: true }],
    ['another team\'s pool at 80 drained by 30 goes down', { team: 2, bias: 80 }, 1, 30, { team: 2, bias: 50, event: 'down', amount: 226, moved: true }],
    ['another team\'s empty pool is claimed', { team: 2, bias: 0 }, 1, 30, { team: 1, bias: 30, event: 'claimed', amount: 30, moved: true }],
    ['own full pool does not move', { team: 1, bias: 100 }, 1, 30, { team: 1, bias: 100, event: 'none', amount: 0, moved: false }],
    ['a pool of team 9 counts as neutral', { team: 9, bias: 40 }, 1, 30, { team: 1, bias: 30, event: 'claimed', amount: 30, moved: true }],
  ];
  for (const [name, site, team, amount, expected] of pool) {
    test(`pool: ${name}`, () => assert.deepEqual(poolBiasStep(site, team, amount), expected));
  }

  test('amount kinds of the signed byte', () => {
    const table = [[0, 'failed', 'failed'], [100, 'full', 'full'], [156, 'destroyed', 'neutral'], [30, 'restored', 'up'],
      [246, 'damaged', 'down'], [-10, 'damaged', 'down'], [127, 'full', 'full'], [128, 'destroyed', 'neutral']];
    for (const [amount, shrineKind, poolKind] of table) {
      assert.equal(amountKind('shrine', amount), shrineKind, `shrine ${amount}`);
      assert.equal(amountKind('pool', amount), poolKind, `pool ${amount}`);
    }
  });
});

describe('bias pace', () => {
  test('a step of 2.5 applies 2, 3, 2, 3 whole points', () => {
    const site = { team: 1, bias: 0 };
    assert.equal(biasPace({ kind: 'pool', site, team: 1, step: 2.5, tickS: 1 }), 40);
    assert.equal(biasPace({ kind: 'pool', site: { team: 1, bias: 97 }, team: 1, step: 2.5, tickS: 1 }), 2, '97 + 2 = 99, + 3 = 100');
    assert.equal(biasPace({ kind: 'pool', site: { team: 1, bias: 95 }, team: 1, step: 2.5, tickS: 1 }), 2, '95 + 2 + 3');
    assert.equal(biasPace({ kind: 'pool', site: { team: 1, bias: 93 }, team: 1, step: 2.5, tickS: 1 }), 3, '93 + 2 + 3 + 2');
    assert.equal(biasPace({ kind: 'pool', site: { team: 1, bias: 90 }, team: 1, step: 2.5, tickS: 1 }), 4, '90 + 2 + 3 + 2 + 3');
  });

  const cases = [
    ['own shrine at 95 by 10 a tick of 2 s', 'shrine', { team: 1, bias: 95 }, 1, 10, 2, 2],
    ['enemy shrine at 3 by 10', 'shrine', { team: 2, bias: 3 }, 1, 10, 2, 2],
    ['enemy shrine at 50 by 10', 'shrine', { team: 2, bias: 50 }, 1, 10, 1.5, 7.5],
    ['enemy pool at 20 by 30: drained, then biased', 'pool', { team: 2, bias: 20 }, 1, 30, 1, 5],
    ['neutral pool by 30', 'pool', { team: 0, bias: 0 }, 1, 30, 1, 4],
    ['a goal already reached takes no time', 'shrine', { team: 2, bias: 0 }, 1, 10, 1, 0],
    ['a full own pool takes no time even without a step', 'pool', { team: 1, bias: 100 }, 1, 0, 1, 0],
    ['no step is unbounded', 'shrine', { team: 1, bias: 10 }, 1, 0, 1, Infinity],
    ['a step that is not a number is unbounded', 'shrine', { team: 1, bias: 10 }, 1, Number.NaN, 1, Infinity],
    ['a tick of 0 s is unbounded', 'shrine', { team: 1, bias: 10 }, 1, 10, 0, Infinity],
    ['a negative tick is unbounded', 'pool', { team: 0, bias: 0 }, 1, 10, -1, Infinity],
    ['reaching the 10000-tick cap is unbounded', 'pool', { team: 0, bias: 0 }, 1, 0.005, 1, Infinity],
    ['just under the cap is finite', 'pool', { team: 0, bias: 0 }, 1, 0.01, 0.5, 5000],
    ['no team is unbounded', 'pool', { team: 0, bias: 0 }, 0, 10, 1, Infinity],
  ];
  for (const [name, kind, site, team, step, tickS, expected] of cases) {
    test(name, () => assert.equal(biasPace({ kind, site, team, step, tickS }), expected));
  }

  test('the hint in seconds, then minutes from 120 s, and its title', () => {
    const own = { kind: 'shrine', site: { team: 1, bias: 40 }, team: 1 };
    assert.deepEqual(paceHint({ ...own, seconds: 44.4 }), {
      text: '~44 s for you',
      title: "About 44 s alone to restore it, at the arena's pace; teammates beside you add theirs.",
    });
    assert.equal(paceHint({ ...own, seconds: 119 }).text, '~119 s for you');
    assert.equal(paceHint({ ...own, seconds: 150 }).text, '~3 min for you');
    assert.equal(paceHint({ kind: 'shrine', site: { team: 2, bias: 40 }, team: 1, seconds: 10, classPace: true, belowAverage: true, average: 31 }).title,
      "About 10 s alone to bring it down, at your class's pace; teammates beside you add theirs. Your level is below the arena's average (31): slower.");
    assert.match(paceHint({ kind: 'pool', site: { team: 0, bias: 0 }, team: 1, seconds: 10 }).title, /alone to bias it fully,/);
    assert.match(paceHint({ kind: 'pool', site: { team: 3, bias: 20 }, team: 1, seconds: 10 }).title, /alone to drain it and bias it fully,/);
    assert.equal(paceHint({ ...own, seconds: Infinity }), null);
    assert.equal(paceHint({ ...own, seconds: 0 }), null);
  });
});

// A room 8 cells wide: a shrine of two cells (s), a shrine cell raised 70 (h) of shrine 1,
// a wall between the body and a far shrine cell (t), declared pool 1 (p) and an undeclared pool 5 (q).
const open = { wallTex: 1, floorTex: 1, ceilTex: 1, floorH: 0, ceilH: 256, roofH: 32767 };
const grid = new GridMap(encodeGridMap([
  '##########',
  '#ss....h.#',
  '#........#',
  '#...#....#',
  '#...#t...#',
  '#pp.....q#',
  '##########',
], {
  '.': open, s: { ...open, mark: 150 }, h: { ...open, floorH: 70, mark: 151 }, t: { ...open, mark: 152 },
  p: { ...open, mark: 121 }, q: { ...open, mark: 125 },
}));
const arena = makeArena({ grid });
const cells = shrineCells(grid);
const eyed = (x, y, z = 0) => ({ x, y, z, eyeHeight: 54 });

describe('shrine gap', () => {
  test('the shrine cells are found by their marks', () => {
    assert.deepEqual(cells.get(0), [{ cx: 1, cy: 1 }, { cx: 2, cy: 1 }]);
    assert.deepEqual(cells.get(1), [{ cx: 7, cy: 1 }]);
  });

  test('standing 20 units from a shrine cell is inside (gap 0)', () => {
    assert.equal(shrineGap(arena, cells.get(0), eyed(192 + 20, 96), 56), 0);
  });

  test('the gap is the distance to the square less the body radius', () => {
    assert.equal(shrineGap(arena, cells.get(0), eyed(192 + 28 + 40, 96), 56), 40);
    assert.equal(shrineGap(arena, cells.get(0), eyed(192 + 28 + 40, 96), 30), null, 'beyond the reach');
    assert.equal(shrineGap(arena, cells.get(0), eyed(100, 100), 56), 0, 'on the cell');
  });

  test('a shrine cell 70 above the feet does not count', () => {
    assert.equal(shrineGap(arena, cells.get(1), eyed(7 * 64 - 10, 96), 56), null);
    assert.equal(shrineGap(arena, cells.get(1), eyed(7 * 64 - 10, 96, 10), 56), 0, 'from 10 up it is within 64');
  });

  test('a cell behind a wall is not seen', () => {
    assert.equal(shrineGap(arena, cells.get(2), eyed(4 * 64 - 20, 4 * 64 + 32), 200), null);
    assert.equal(shrineGap(arena, cells.get(2), eyed(6 * 64 + 40, 4 * 64 + 32), 200), 12, 'from the other side');
  });

  test('bad input gives none', () => {
    assert.equal(shrineGap(arena, cells.get(0), eyed(Number.NaN, 96), 56), null);
    assert.equal(shrineGap(arena, [{ cx: 99, cy: 99 }], eyed(100, 100), 56), null);
  });

  test('the nearest shrine has the smallest gap', () => {
    assert.deepEqual(nearestShrine(arena, cells, eyed(5 * 64 + 16, 96, 10), 56 + 96), { id: 1, gap: 84 });
    assert.deepEqual(nearestShrine(arena, cells, eyed(5 * 64 + 16, 96, 0), 56 + 96), { id: 0, gap: 116 }, 'the raised one is out of height');
  });
});

describe('pools and meters', () => {
  const sites = poolSites(grid, { pools: [{ index: 1 }] });
  const declared = new Set(sites.map((site) => site.id));

  test('a declared pool is a site with a label point; an undeclared one is decoration', () => {
    assert.deepEqual(sites.map((site) => site.id), [1]);
    assert.deepEqual(sites[0].cells, [{ cx: 1, cy: 5 }, { cx: 2, cy: 5 }]);
    assert.deepEqual(sites[0].point, { x: 96, y: 352, z: 40 });
    assert.deepEqual(poolUnder(grid, declared, { x: 100, y: 340, z: 0 }), { id: 1, inert: false });
    assert.deepEqual(poolUnder(grid, declared, { x: 8 * 64 + 5, y: 340, z: 0 }), { id: 5, inert: true });
    assert.equal(poolUnder(grid, declared, { x: 100, y: 340, z: 97 }), null, 'flying high above it');
    assert.deepEqual(nearestPoolCell(grid, declared, { x: 3 * 64 + 60, y: 340, z: 0 }), { id: 1, inert: false, gap: 60 });
    assert.equal(nearestPoolCell(grid, declared, { x: 5 * 64, y: 96, z: 0 }), null);
  });

  test('the shrine meter shows from reach + 96 and gives the first reason that applies', () => {
    const base = { shrine: { id: 0, team: 2, bias: 50, power: 3 }, reach: 56, myTeam: 1 };
    assert.equal(shrineMeter({ ...base, gap: 153 }), null);
    assert.equal(shrineMeter({ ...base, gap: null }), null);
    const near = shrineMeter({ ...base, gap: 100, biasingFlag: true });
    assert.equal(near.inside, false);
    assert.equal(near.biasing, false);
    const inside = shrineMeter({ ...base, gap: 0, biasingFlag: true, pace: { step: 10, tickS: 1 } });
    assert.equal(inside.biasing, true);
    assert.equal(inside.pace, '~5 s for you');
    assert.equal(shrineMeter({ ...base, gap: 0, biasingFlag: true, inPool: true }).biasing, false);
    const reasons = [
      [{ captureTheFlag: true, ruleBits: 16 }, 'Capture the flag: stand here to take their orb'],
      [{ captureTheFlag: true, myTeam: 2 }, 'Capture the flag: bring an enemy orb here'],
      [{ ruleBits: 16, kind: 1 }, 'Shrines cannot be biased in this arena'],
      [{ kind: 1, dead: true }, 'Closed'],
      [{ kind: 2 }, 'Indestructible'],
      [{ dead: true, guardLeftMs: 5000 }, 'Ghosts cannot bias shrines'],
      [{ guardLeftMs: 4200 }, 'Protected for 5 s'],
      [{ guardLeftMs: 75000 }, 'Protected for 1:15'],
      [{ guardLeftMs: 4200, myTeam: 2 }, undefined],
    ];
    for (const [extra, reason] of reasons) {
      const meter = shrineMeter({ ...base, gap: 0, pace: { step: 10, tickS: 1 }, ...extra });
      assert.equal(meter.cannot, reason, JSON.stringify(extra));
      if (reason) assert.equal(meter.pace, undefined, 'no pace where it cannot be biased');
    }
  });

  test('the pool meter: reasons, decoration, a team above 3', () => {
    const pool = { id: 1, team: 2, bias: 40, power: 2 };
    const base = { pool, id: 1, inert: false, inside: true, myTeam: 1, biasingFlag: true, pace: { step: 10, tickS: 1 } };
    const meter = poolMeter(base);
    assert.equal(meter.biasing, true);
    assert.equal(meter.pace, '~14 s for you');
    assert.match(meter.paceTitle, /to drain it and bias it fully/);
    assert.equal(poolMeter({ ...base, dead: true, characterClass: 1 }).cannot, 'Ghosts cannot bias pools');
    assert.equal(poolMeter({ ...base, characterClass: 1, ruleBits: 8 }).cannot, 'Arcanists cannot bias pools');
    assert.equal(poolMeter({ ...base, ruleBits: 8 }).cannot, 'Pools cannot be biased in this arena');
    const inert = poolMeter({ ...base, pool: null, id: 5, inert: true });
    assert.deepEqual([inert.inert, inert.biasing, inert.cannot, inert.pace], [true, false, undefined, undefined]);
    assert.equal(poolMeter({ ...base, pool: { ...pool, team: 6 } }).team, 0);
  });

  test('which meter shows', () => {
    const pool = poolMeter({ pool: { id: 1, team: 1, bias: 10, power: 1 }, id: 1, inert: false, inside: true, myTeam: 1 });
    const inert = poolMeter({ pool: null, id: 5, inert: true, inside: true, myTeam: 1 });
    const near = poolMeter({ pool: null, id: 2, inert: false, inside: false, myTeam: 1 });
    const inside = shrineMeter({ shrine: { id: 0, team: 1, bias: 50, power: 1 }, gap: 0, reach: 56, myTeam: 1 });
    const nearby = shrineMeter({ shrine: { id: 0, team: 1, bias: 50, power: 1 }, gap: 100, reach: 56, myTeam: 1 });
    assert.equal(siteMeter(pool, inside, near), pool);
    assert.equal(siteMeter(inert, inside, near), inside);
    assert.equal(siteMeter(inert, nearby, near), inert);
    assert.equal(siteMeter(null, nearby, near), near);
    assert.equal(siteMeter(null, nearby, null), nearby);
    assert.equal(siteMeter(null, null, null), null);
  });
});
