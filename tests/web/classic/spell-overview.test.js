// The pages of the Classic spells tab's overview: one column for a character's own lists; for
// a god its class lists and the GM lists in two columns, each group paged when it does not fit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { overviewPages } from '../../../web/classic/hud/spell-overview.js';

// The tab's box from its first row at 362 down to 466.
const HEIGHT = 104;
const lists = (classLists, gmLists) => [
  ...Array.from({ length: classLists }, () => ({})),
  ...Array.from({ length: gmLists }, () => ({ gm: true })),
];
const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);

test('a character without GM lists sees one column with a step between 8 and 10', () => {
  const cases = [
    ['a full box', 10, HEIGHT, 10],
    ['a low box squeezes to 8', 10, 60, 8],
    ['a tall box stays at 10', 4, 300, 10],
  ];
  for (const [what, count, height, step] of cases) {
    assert.deepEqual(overviewPages(lists(count, 0), height), [{ lists: range(0, count), columns: 1, rows: count, step, more: null, group: null }], what);
  }
});

test('a god pages its class lists and the GM lists in two columns with links between them', () => {
  const cases = [
    ['both groups fit: two pages', 20, 6, [
      { lists: range(0, 20), rows: 10, step: 9, more: null, group: { label: 'GM lists (6) >', page: 1 } },
      { lists: range(20, 26), rows: 3, step: 10, more: null, group: { label: '< Class lists', page: 0 } },
    ]],
    ['45 class lists take two pages of 24 and one of the rest', 45, 3, [
      { lists: range(0, 24), rows: 12, step: 8, more: { label: 'more >', page: 1 }, group: { label: 'GM lists (3) >', page: 2 } },
      { lists: range(24, 45), rows: 11, step: 8, more: { label: 'top >', page: 0 }, group: { label: 'GM lists (3) >', page: 2 } },
      { lists: range(45, 48), rows: 2, step: 10, more: null, group: { label: '< Class lists', page: 0 } },
    ]],
    ['no class lists: an empty first page still leads to the GM lists', 0, 2, [
      { lists: [], rows: 0, step: 10, more: null, group: { label: 'GM lists (2) >', page: 1 } },
      { lists: [0, 1], rows: 1, step: 10, more: null, group: { label: '< Class lists', page: 0 } },
    ]],
  ];
  for (const [what, classLists, gmLists, pages] of cases) {
    assert.deepEqual(overviewPages(lists(classLists, gmLists), HEIGHT), pages.map((page) => ({ ...page, columns: 2 })), what);
  }
});

test('GM lists mixed among the class lists keep their indices in the overview', () => {
  const mixed = [{}, { gm: true }, {}, { gm: true }, {}];
  assert.deepEqual(overviewPages(mixed, HEIGHT).map((page) => page.lists), [[0, 2, 4], [1, 3]]);
});
