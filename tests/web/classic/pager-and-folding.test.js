// Text folding for the Classic fonts and the pager of long Classic lists.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ClassicPager, foldClassicText } from '../../../web/classic/index.js';

describe('foldClassicText', () => {
  const cases = [
    ['an en and an em dash', 'Won \u2013 Keep \u2014 20v20', 'Won - Keep - 20v20'],
    ['a middle dot', 'Ayla \u00b7 Cleric', 'Ayla - Cleric'],
    ['curly quotes', '\u2018hi\u2019 \u201cthere\u201d', '\'hi\' "there"'],
    ['an ellipsis', 'Loading\u2026', 'Loading...'],
    ['a multiplication sign', '2\u00d7 XP', '2x XP'],
    ['an accented letter is dropped', 'Ren\u00e9e', 'Rene'],
    ['control characters and emoji are dropped', 'a\tb\nc\u{1f600}', 'abc'],
    ['printable ASCII stays', ' !~{}', ' !~{}'],
    ['no text', undefined, ''],
  ];
  for (const [name, text, want] of cases) test(name, () => assert.equal(foldClassicText(text), want));
});

describe('ClassicPager', () => {
  const items = Array.from({ length: 20 }, (_, i) => i + 1);

  test('20 entries at 9 a page are 9, 9 and 2', () => {
    const pager = new ClassicPager();
    assert.equal(pager.list(items, 9).length, 9);
    assert.equal(pager.pages, 3);
    assert.ok(pager.next());
    assert.deepEqual(pager.list(items, 9), [10, 11, 12, 13, 14, 15, 16, 17, 18]);
    assert.ok(pager.next());
    assert.deepEqual(pager.list(items, 9), [19, 20]);
    assert.equal(pager.next(), false, 'without wrap the last page stays');
    assert.ok(pager.isLast());
  });

  test('one page: nothing turns and the wheel is not handled', () => {
    const pager = new ClassicPager({ wrap: true });
    pager.list([1, 2], 9);
    assert.equal(pager.pages, 1);
    assert.equal(pager.next(), false);
    assert.equal(pager.prev(), false);
    assert.equal(pager.wheel(500), false);
    assert.deepEqual(pager.list([], 9), [], 'an empty list is one empty page');
    assert.equal(pager.pages, 1);
  });

  test('with wrap, next on the last of 3 pages goes to the first and prev on the first to the last', () => {
    const pager = new ClassicPager({ wrap: true });
    pager.list(items, 9);
    assert.ok(pager.prev());
    assert.equal(pager.page, 2);
    assert.ok(pager.next());
    assert.equal(pager.page, 0);
  });

  test('wheel 60 then 50 turns one page; 60 then -50 turns none', () => {
    const pager = new ClassicPager();
    pager.list(items, 9);
    assert.ok(pager.wheel(60));
    assert.equal(pager.page, 0);
    assert.ok(pager.wheel(50));
    assert.equal(pager.page, 1);
    assert.equal(pager.wheelAcc, 0);
    pager.reset();
    pager.wheel(60);
    pager.wheel(-50);
    assert.equal(pager.page, 0);
    assert.equal(pager.wheelAcc, 10);
    pager.wheel(-110);
    assert.equal(pager.page, 0, 'back from the first page without wrap stays');
  });

  test('PageDown and PageUp turn and are reported; other keys are not', () => {
    const pager = new ClassicPager();
    pager.list(items, 9);
    assert.ok(pager.key({ key: 'PageDown' }));
    assert.equal(pager.page, 1);
    assert.ok(pager.key({ key: 'PageUp' }));
    assert.ok(pager.key({ key: 'PageUp' }), 'reported even when the page cannot move');
    assert.equal(pager.page, 0);
    assert.equal(pager.key({ key: 'ArrowDown' }), false);
  });

  test('a shorter list clamps the page', () => {
    const pager = new ClassicPager();
    pager.list(items, 9);
    pager.next();
    pager.next();
    assert.deepEqual(pager.list([1, 2, 3], 9), [1, 2, 3]);
    assert.equal(pager.page, 0);
  });

  test('show packs rows by size, a row that does not fit starts the next page', () => {
    const pager = new ClassicPager();
    const rows = [{ size: 3, n: 1 }, { size: 3, n: 2 }, { size: 2, n: 3 }, { n: 4 }, { size: 0, n: 5 }];
    assert.deepEqual(pager.show(rows, 6).map((row) => row.n), [1, 2]);
    pager.next();
    assert.deepEqual(pager.show(rows, 6).map((row) => row.n), [3, 4, 5]);
  });

  test('show keeps a section together when that costs no more pages, or the extra pages allowed', () => {
    const rows = [
      { section: 'a', n: 1 }, { section: 'a', n: 2 }, { section: 'a', n: 3 },
      { section: 'b', n: 4 }, { section: 'b', n: 5 },
      { section: 'c', n: 6 }, { section: 'c', n: 7 }, { section: 'c', n: 8 },
    ];
    const pages = (pager, extra) => {
      const out = [];
      pager.reset();
      for (;;) {
        out.push(pager.show(rows, 4, extra).map((row) => row.n));
        if (!pager.next()) return out;
      }
    };
    assert.deepEqual(pages(new ClassicPager(), 0), [[1, 2, 3, 4], [5, 6, 7, 8]], 'sections would need 3 pages against 2');
    assert.deepEqual(pages(new ClassicPager(), 1), [[1, 2, 3], [4, 5], [6, 7, 8]]);
  });
});
