// The Classic arena HUD's spells tab drawn with stand-ins for the kit and the stage: a
// character's list overview is one column; an Arch Magus's is two pages in two columns, the
// class lists and the GM lists, each with the link to the other, clicks opening the list they
// stand on.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { drawSpells } from '../../../web/classic/hud/hud-tabs.js';
import { hudLayout } from '../../../web/classic/hud/hud-layout.js';

/** A kit that notes its texts, a stage that notes its regions. */
function drawn(lists, listsPage = 0) {
  const texts = [];
  const regions = [];
  const kit = {
    text: (_ctx, text, _font, _ink, x, y) => texts.push({ text, x, y }),
    fit: (text) => text,
    measure: (text) => text.length * 5,
  };
  const stage = { over: () => false, region: (region) => regions.push(region) };
  const calls = [];
  drawSpells({}, kit, stage, hudLayout(640), {
    lists, open: -1, page: 0, readied: new Set(), belowReal: false, listsPage,
    openList: (index) => calls.push(['open', index]), turn: () => {}, ready: () => {},
    turnLists: (page) => calls.push(['page', page]), loadouts: null,
  });
  return { texts, regions, calls };
}

const named = (prefix, count, gm = false) => Array.from({ length: count }, (_, i) => ({ name: `${prefix} ${i + 1}`, level: 5, spells: [], gm }));

test('a character\'s lists stand in one column, without a page link', () => {
  const { texts, regions } = drawn(named('Fire Law', 3));
  assert.deepEqual(texts.filter(({ text }) => text.startsWith('Fire')).map(({ x }) => x), [448, 448, 448]);
  assert.equal(regions.some(({ id }) => id === 'lists-page'), false);
});

test('an Arch Magus\'s class lists and GM lists are two pages in two columns', () => {
  const lists = [...named('Class', 14), ...named('GM', 3, true)];
  const first = drawn(lists, 0);
  const shown = first.texts.filter(({ text }) => /^(Class|GM) \d/.test(text));
  assert.deepEqual(shown.map(({ text }) => text), named('Class', 14).map(({ name }) => name), 'the class lists, no GM list');
  assert.equal(new Set(shown.map(({ x }) => x)).size, 2, 'in two columns');
  assert.ok(shown.every(({ y }) => y < 466), 'above the bottom of the box');
  assert.ok(first.texts.some(({ text }) => text === 'GM lists (3) >'));
  first.regions.find(({ id }) => id === 'lists-page').onClick();
  first.regions.find(({ id }) => id === 'list-13').onClick();
  assert.deepEqual(first.calls, [['page', 1], ['open', 13]]);

  const second = drawn(lists, 1);
  assert.deepEqual(second.texts.filter(({ text }) => /^(Class|GM) \d/.test(text)).map(({ text }) => text), ['GM 1', 'GM 2', 'GM 3']);
  assert.ok(second.texts.some(({ text }) => text === '< Class lists'));
  second.regions.find(({ id }) => id === 'list-15').onClick();
  second.regions.find(({ id }) => id === 'lists-page').onClick();
  assert.deepEqual(second.calls, [['open', 15], ['page', 0]], 'a GM list opens by its place in all the lists');
});
