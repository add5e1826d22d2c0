import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { EffectNews, spellObjectLine } from '../../../web/arena/index.js';
import { lineText } from './line-text.js';
import { EFFECT, RUNE, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from './spell-kit.js';

const spells = spellsOf([
  [1, 'Levitate', EFFECT, { effect: 8, level: 40, duration: 20000 }],
  [2, 'Fly', EFFECT, { effect: 10, duration: 30000 }],
  [3, 'Quick Fly', EFFECT, { effect: 10, duration: 500 }],
  [4, 'Leap', EFFECT, { effect: 7, duration: 60000 }],
  [5, 'Glow', EFFECT, { effect: 2, duration: 60000 }],
  [6, 'Haste', EFFECT, { effect: 16, duration: 8000 }],
  [7, 'Blink', EFFECT, { effect: 16, duration: 3000 }],
  [8, 'Frost Touch', EFFECT, { effect: 12, duration: 400 }],
  [9, 'Stone Wall', WALL, {}],
  [10, 'Fire Rune', RUNE, { death_spell_effect: 11, damage_base: 5 }],
  [11, 'Burn', EFFECT, { effect: 12 }],
  [12, 'Jump Rune', RUNE, { death_spell_effect: 4 }],
]);
const keys = { jump: 'Space', crouch: 'C', forward: 'W', torch: 'T' };
const texts = (lines) => lines.map((line) => lineText(line.parts));

describe('effects on the player', () => {
  test('new effects tell how they work, once', () => {
    const news = new EffectNews(spells);
    const lines = news.refresh([1, 2, 3, 4, 5, 6].map((spellId) => ({ spellId, remainingMs: 5000 })), 0, { alive: true, keys });
    assert.deepEqual(texts(lines), [
      'Levitate: you levitate - Space rises, C sinks (up to 40 a second); W pushes off and ends it.',
      'Fly: you fly - Space rises, C sinks.',
      'Leap: your next jump is a leap.',
      'Glow: the light you carry burns bright and far (T carries a light).',
    ]);
    assert.ok(lines.every((line) => line.cls === 'sys' && line.category === 'combat'));
    assert.deepEqual(news.refresh([{ spellId: 1, remainingMs: 4000 }], 100, { alive: true, keys }).length > 0, true, 'others wore off');
    assert.deepEqual(texts(news.refresh([{ spellId: 1, remainingMs: 3900 }], 200, { alive: true, keys })), []);
  });

  test('a timed effect wears off when it lasts 5 s or more, was not spent, and the player lives', () => {
    const news = new EffectNews(spells);
    news.refresh([{ spellId: 6, remainingMs: 8000 }, { spellId: 7, remainingMs: 3000 }, { spellId: 1, remainingMs: 9000 }], 0, { alive: true, keys });
    news.spent('levitate');
    assert.deepEqual(texts(news.refresh([], 9000, { alive: true, keys })), ['Haste wears off.']);
    news.refresh([{ spellId: 6, remainingMs: 8000 }], 10000, { alive: true, keys });
    assert.deepEqual(texts(news.refresh([], 19000, { alive: false, keys })), [], 'the dead are not told');
    news.refresh([{ spellId: 6, remainingMs: 0 }], 20000, { alive: true, keys });
    assert.deepEqual(texts(news.refresh([], 21000, { alive: true, keys })), [], 'an effect without a time');
    news.refresh([{ spellId: 999, remainingMs: 5000 }], 22000, { alive: true, keys });
    assert.deepEqual(texts(news.refresh([], 23000, { alive: true, keys })), [], 'an unknown spell');
  });

  test('an effect with art passes for max(1000, its duration) before the server lists it', () => {
    const news = new EffectNews(spells);
    news.landed(8, 1000, () => true);
    news.landed(6, 1000, () => true);
    news.landed(11, 1000, () => false);
    news.refresh([], 1500, { alive: true, keys });
    assert.deepEqual(news.rows, [{ spellId: 8, remainingMs: 500, passing: true }]);
    news.refresh([{ spellId: 8, remainingMs: 900 }], 1600, { alive: true, keys });
    assert.deepEqual(news.rows, [{ spellId: 8, remainingMs: 900, passing: false }]);
    news.refresh([], 2000, { alive: true, keys });
    assert.deepEqual(news.rows, []);
  });
});

describe('spell object lines', () => {
  const roster = { selfId: 1, who: (id) => ({ 2: { name: 'Ann', team: 1, characterClass: 0 }, 3: { name: '$&<b>', team: 2, characterClass: 0 } })[id] };
  const row = (extra) => ({ kind: 2, state: 4, spellId: 10, ownerId: 2, otherId: 1, ...extra });
  const table = [
    [row({ kind: 1, state: 3, spellId: 9, ownerId: 2, otherId: 1 }), 'You dispell the Stone Wall.', 'hit'],
    [row({ kind: 1, state: 2, spellId: 9, ownerId: 1, otherId: 2 }), 'Your Stone Wall is destroyed.', 'warn'],
    [row({ ownerId: 1 }), 'You set off your Fire Rune.', 'good'],
    [row({}), "You set off Ann's Fire Rune!", 'hurt'],
    [row({ spellId: 12, ownerId: 3 }), "You set off $&<b>'s Jump Rune.", 'good'],
    [row({ ownerId: 0 }), 'You set off a Fire Rune!', 'hurt'],
    [row({ ownerId: 1, otherId: 2 }), 'Ann sets off your Fire Rune.', 'hit'],
    [row({ spellId: 777, ownerId: 1, otherId: 3 }), '$&<b> sets off your spell.', 'hit'],
  ];
  for (const [change, text, cls] of table) {
    test(text, () => {
      const line = spellObjectLine(change, roster, spells);
      assert.deepEqual([lineText(line.parts), line.cls, line.category], [text, cls, 'combat']);
    });
  }
  test('changes that do not concern the player write nothing', () => {
    assert.equal(spellObjectLine(row({ ownerId: 2, otherId: 3 }), roster, spells), null);
    assert.equal(spellObjectLine(row({ state: 0 }), roster, spells), null);
    assert.equal(spellObjectLine(row({ kind: 1, state: 2, spellId: 9, ownerId: 2 }), roster, spells), null);
  });
});
