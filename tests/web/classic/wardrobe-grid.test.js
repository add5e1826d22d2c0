// The grids of the Classic looks and spell-skin panels: "None" first among the skins, the
// short captions, the detail line of a worn past reward, and moving and scrolling the
// selection.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fittedBody } from '../../../web/classic/panels/look-previews.js';
import { detailLine, gridCaption, gridTop, movedSelection, wardrobeRows } from '../../../web/classic/panels/wardrobe-grid.js';
import { wardrobeTag } from '../../../web/menus/rules/index.js';

describe('the wardrobe grid', () => {
  test('the skins start with None, current when nothing is equipped', () => {
    const rows = [{ id: 'ember', name: 'Ember', flags: 1, rank: 0 }];
    assert.deepEqual(wardrobeRows({ rows, current: '' }, 'skin').map((row) => [row.id, row.flags]), [['none', 3], ['ember', 1]]);
    assert.equal(wardrobeRows({ rows, current: 'ember' }, 'skin')[0].flags, 1);
    assert.deepEqual(wardrobeRows({ rows }, 'look').map((row) => row.id), ['ember']);
    assert.deepEqual(wardrobeRows(null, 'look'), []);
  });

  test('a retired look of season 3: its tag in the tooltip, "S3 retired" under its cell', () => {
    const row = { id: 'crown', name: 'Crown', flags: 32, rank: 0, season: 3 };
    const tag = wardrobeTag(row, 'look');
    assert.equal(tag, 'Season 3 - retired');
    assert.equal(gridCaption(tag, 'look'), 'S3 retired');
    assert.equal(gridCaption('Unlocked at season rank 7', 'look'), 'Season rank 7');
    assert.equal(gridCaption('Wearing', 'look'), 'wearing');
    assert.equal(gridCaption('Equipped', 'skin'), 'equipped');
    assert.equal(gridCaption('Season 4: rank 5', 'look'), 'S4: rank 5');
  });

  test('the worn past reward says which season it came from', () => {
    assert.equal(detailLine({ id: 'c', name: 'C', flags: 1 | 2 | 32, rank: 0, season: 2 }, 'look'), 'Wearing - Season 2 reward');
    assert.equal(detailLine({ id: 'c', name: 'C', flags: 1 | 2 | 32, rank: 0 }, 'skin'), 'Equipped - Past season reward');
    assert.equal(detailLine({ id: 'c', name: 'C', flags: 1, rank: 0 }, 'look'), '');
  });

  test('arrows move by one and by a row, kept inside the list; the grid scrolls to the selection', () => {
    assert.equal(movedSelection(0, 'ArrowRight', 4, 10), 1);
    assert.equal(movedSelection(0, 'ArrowLeft', 4, 10), 0);
    assert.equal(movedSelection(1, 'ArrowDown', 4, 10), 5);
    assert.equal(movedSelection(8, 'ArrowDown', 4, 10), 9);
    assert.equal(movedSelection(2, 'ArrowUp', 3, 10), 0);
    assert.equal(movedSelection(2, 'Enter', 3, 10), null);
    assert.equal(gridTop(0, 17, 4, 4), 1);
    assert.equal(gridTop(3, 2, 4, 4), 0);
    assert.equal(gridTop(1, 9, 4, 4), 1);
  });
});

describe('fittedBody', () => {
  const cell = { x: 40, y: 58, w: 84, h: 56 };
  const cases = [
    ['a small body keeps its scale, bottom-aligned and centred', 10, 20, 1, { factor: 1, x: 77, y: 94 }],
    ['a tall body is shrunk into the box', 20, 112, 1, { factor: 0.5, x: 77, y: 58 }],
    ['the large preview at scale 2, never past the box', 30, 50, 2, { factor: 1.12, x: 65.2, y: 58 }],
  ];
  const rounded = (place) => Object.fromEntries(Object.entries(place).map(([key, value]) => [key, Math.round(value * 1000) / 1000]));
  for (const [name, w, h, scale, want] of cases) test(name, () => assert.deepEqual(rounded(fittedBody(w, h, cell, scale)), want));
});
