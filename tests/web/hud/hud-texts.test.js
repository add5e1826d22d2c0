// The words of the heads-up display's panels: vitals bars, the experience bar and this match,
// spell slots, the pool and shrine meter, the sites summary, effect times and the Classic vials.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { vialFill, vialsTitle } from '../../../web/hud/classic-vials-view.js';
import { boostTime, effectSeconds } from '../../../web/hud/effects-panel-view.js';
import { poolMeterTexts } from '../../../web/hud/pool-meter-texts.js';
import { sitesRows } from '../../../web/hud/sites-texts.js';
import { costText, slotGlyph, slotTitle } from '../../../web/hud/spell-slot-texts.js';
import { greenHealth, magentaLey } from '../../../web/hud/vial-colours.js';
import { barPercent, matchExpTexts, progressTexts, vitalsBars } from '../../../web/hud/vitals-texts.js';

const VIEW = { hp: 35, maxHp: 100, sp: 1234, maxSp: 6000, fatigue: 9999, maxFatigue: 10000, running: false, inPool: true, ley: 0, songManaPct: 0, songFatiguePct: 0 };

describe('vitals', () => {
  test('bars: percentages, numbers, titles and marks', () => {
    const [hp, sp, fat, ley] = vitalsBars(VIEW);
    assert.deepEqual([hp.pct, hp.num, hp.title, hp.low], [35, '35 / 100', 'Health: 35 / 100', true]);
    assert.deepEqual([sp.num, sp.pool], ['12.3 / 60', true]);
    assert.equal(fat.num, '99%');
    assert.deepEqual([ley.num, ley.pct], ['slow', 0]);
    assert.equal(ley.title, 'Ley - how fast your spell points refill: full refill in 40 s or slower (never stopped: at least a slow trickle)');
    assert.equal(vitalsBars({ ...VIEW, hp: 36 })[0].low, false);
    assert.equal(vitalsBars({ ...VIEW, ley: 10 })[3].num, '30 s');
  });

  test('a maximum of 0 gives an empty bar', () => {
    assert.equal(barPercent(5, 0), 0);
    assert.equal(barPercent(150, 100), 100);
    const [hp] = vitalsBars({ ...VIEW, hp: 0, maxHp: 0 });
    assert.deepEqual([hp.pct, hp.low], [0, false]);
  });

  test('a song changes the fatigue and ley labels and the ley title', () => {
    const [, , fat, ley] = vitalsBars({ ...VIEW, ley: 12, running: true, songManaPct: 25, songFatiguePct: -10 });
    assert.deepEqual([fat.label, fat.num, fat.song], ['Fatigue -10%', '99% running', true]);
    assert.deepEqual([ley.label, ley.num, ley.song], ['Ley +25%', '', true]);
    assert.equal(ley.title, 'Ley - how fast your spell points refill: full refill in 28 s before the song (refill +25%)');
  });

  test('the experience bar', () => {
    assert.deepEqual(progressTexts({ level: 12, exp: 52_000, start: 50_000, next: 60_000, max: false }), { width: 20, level: 'Lv 12', num: '2,000 / 10,000 exp  (52,000 total)', title: 'Level 12: 2,000 / 10,000 exp  (52,000 total)', asc: false });
    assert.equal(progressTexts({ level: 50, exp: 9_000_000, start: 0, next: 0, max: true }).num, '9,000,000 exp (max level)');
    assert.equal(progressTexts({ level: 8, exp: 100, start: 50, next: 150, max: false, realLevel: 20 }).level, 'Lv 8 (20)');
    const asc = progressTexts({ level: 50, exp: 9_500_000, start: 0, next: 0, max: true, ascension: { fraction: 0.256, into: 2560, span: 10_000, ascension: 3, max: false } });
    assert.deepEqual([asc.width, asc.level, asc.num, asc.asc], [26, 'Lv 50✦3', '2,560 / 10,000 to Ascension 4  (9,500,000 total)', true]);
    assert.equal(progressTexts({ level: 50, exp: 1, start: 0, next: 0, max: true, ascension: { fraction: 1, into: 0, span: 0, ascension: 50, max: true } }).num, '1 exp (Ascension 50, the highest)');
  });

  test('this match: objectives count up to combat experience', () => {
    const texts = matchExpTexts({ combat: 200, objective: 500, bonus: 0 });
    assert.deepEqual([texts.kept, texts.text], [400, '+400 this match']);
    assert.match(texts.title, /^This match: \+400 experience kept so far - combat 200, objectives 500 \(300 over your combat experience: not kept\), victory bonus 0\./);
    assert.equal(matchExpTexts({ combat: 1500, objective: 100, bonus: -5 }).text, '+1,600 this match');
  });
});

describe('spell slots', () => {
  test('titles, costs and glyphs', () => {
    assert.equal(slotTitle({ spellId: 1, name: 'Heal', sp: 650, fatigue: 250, kind: 'healing', scope: 'Self only', usable: true }), 'Heal (healing: Self only) - 6.5 spell points, 2.5% fatigue');
    assert.equal(slotTitle({ spellId: 1, name: 'Echo', sp: 0, fatigue: 0, kind: 'effect', tip: 'Charges 2/3', usable: true }), 'Echo (effect)\nCharges 2/3');
    assert.equal(slotTitle(null), 'empty slot');
    assert.deepEqual([costText(1234), costText(1200), costText(1), costText(0.4)], ['12.34', '12', '0.01', '0']);
    assert.deepEqual(['rune', 'teleport', 'song'].map(slotGlyph), ['ᚱ', '⟲', '✦']);
  });
});

describe('pool and shrine meter', () => {
  const pool = (extra) => poolMeterTexts({ kind: 'pool', id: 1, team: 0, myTeam: 2, bias: 0, inside: false, biasing: false, inert: false, power: 3, ...extra });
  const shrine = (extra) => poolMeterTexts({ kind: 'shrine', id: 1, team: 2, myTeam: 2, bias: 50, inside: false, biasing: false, inert: false, power: 3, ...extra });

  test('the note of each place', () => {
    const rows = [
      [pool({ inert: true }), 'Decoration only - it can\'t be biased'],
      [pool({ team: 2, bias: 100, inside: true }), 'Fully yours - spell points refill faster'],
      [pool({ inside: true, biasing: true }), 'Biasing toward Order'],
      [pool({ team: 2, bias: 40, inside: true, biasing: true }), 'Biasing toward Order'],
      [pool({ team: 1, bias: 40, inside: true, biasing: true }), 'Draining Chaos - then it turns to you'],
      [pool({ team: 1, bias: 40, inside: true }), 'Standing in the pool'],
      [pool({ team: 2, bias: 40 }), 'Your team\'s pool - step in to refill faster'],
      [pool({ team: 1, bias: 40 }), 'Enemy pool - stand in it to drain it'],
      [pool({}), 'Neutral - stand in it to bias it'],
      [pool({ team: 1, bias: 40, cannot: 'Ghosts cannot bias' }), 'Ghosts cannot bias'],
      [shrine({ bias: 100, inside: true }), 'Your shrine - fully powered'],
      [shrine({ inside: true, biasing: true }), 'Restoring your shrine'],
      [shrine({ inside: true }), 'Near your shrine'],
      [shrine({ team: 1, bias: 0, inside: true }), 'Destroyed'],
      [shrine({ team: 1, inside: true, biasing: true }), 'Bringing down the Chaos shrine'],
      [shrine({ team: 1, inside: true }), 'Near the enemy shrine'],
      [shrine({ bias: 100 }), 'Your shrine - fully powered'],
      [shrine({}), 'Your shrine - stand closer to restore it'],
      [shrine({ team: 3 }), 'Enemy shrine - stand closer to bring it down'],
    ];
    for (const [texts, note] of rows) assert.equal(texts.note, note);
  });

  test('names, percentages and classes', () => {
    assert.deepEqual([pool({ inert: true }).name, pool({}).name, pool({ team: 1, bias: 30 }).name, shrine({}).name], ['Not a mana pool', 'Neutral pool', 'Chaos pool', 'Order shrine']);
    assert.deepEqual([shrine({ bias: 0 }).pct, shrine({}).pct, pool({ team: 1, bias: 30 }).pct, pool({}).pct], ['Destroyed', '50%', '30%', '']);
    assert.equal(pool({ team: 1, bias: 30, biasing: true }).classes, 'pool-meter pm-t1 biasing enemy');
    assert.equal(shrine({ inert: true }).classes, 'pool-meter pm-t2 shrine inert');
    assert.equal(shrine({ paceTitle: 'fast' }).title, 'Power 3\nfast');
  });
});

describe('sites summary', () => {
  test('shrine words, pools held and orbs', () => {
    const rows = sitesRows(
      [{ team: 1, bias: 100, mine: true }, { team: 2, bias: 40 }, { team: 3, bias: 0 }, { team: 2, bias: 0, kind: 'indestructible' }, { team: 3, bias: 0, kind: 'closed' }],
      [{ team: 1, bias: 60 }, { team: 1, bias: 10 }, { team: 2, bias: 0 }],
      { carrying: 3, list: [{ team: 1, words: 'at its shrine', captures: 2 }] },
    );
    assert.deepEqual(rows.shrines.map((row) => [row.name, row.word, row.fill, row.classes]), [
      ['Chaos (yours)', 'Undamaged', 100, ''], ['Order', '40%', 40, ''], ['Balance', 'Destroyed', 0, 'fallen'],
      ['Order', 'Indestructible', 100, 'muted'], ['Balance', 'Closed', 0, 'muted'],
    ]);
    assert.equal(rows.poolLine, 'Chaos 2  Order 0  Balance 0  Neutral 1');
    assert.deepEqual(rows.orbs, [{ team: 1, name: '● Chaos', words: 'at its shrine', caps: '2 cap' }]);
    assert.equal(rows.carry, 'You carry the Balance orb - take it to your shrine');
    assert.equal(sitesRows([], [{ team: 0, bias: 0 }], null).poolLine, null, 'no pools held: no line');
  });
});

describe('effect times', () => {
  test('seconds rounded up, boosts in hours and minutes', () => {
    assert.deepEqual([4001, 1000, 0, undefined].map(effectSeconds), ['5s', '1s', '', '']);
    assert.deepEqual([59_000, 60_000, 3_600_000, 3_660_000, 5_400_000].map(boostTime), ['59s', '1m', '1h', '1h 1m', '1h 30m']);
  });
});

describe('Classic vials', () => {
  test('fill heights and the title', () => {
    assert.deepEqual([vialFill(50, 100), vialFill(1, 100), vialFill(200, 100), vialFill(5, 0), vialFill(-3, 10)], [36, 1, 72, 0, 0]);
    assert.equal(vialsTitle({ ...VIEW, ley: 12, songManaPct: 20 }), 'Health 35 / 100 - Fatigue 99% - Spell points 12.3 / 60 - Ley 28 s (+20% refill)');
    assert.equal(vialsTitle(VIEW), 'Health 35 / 100 - Fatigue 99% - Spell points 12.3 / 60 - Ley slow');
  });

  test('old-school colours: red health turns green, grey ley turns magenta, the rest stays', () => {
    const health = greenHealth(new Uint8ClampedArray([200, 30, 30, 255, 30, 30, 200, 255, 20, 5, 5, 255]));
    assert.ok(health[1] > health[0] && health[1] > health[2], `green: ${[...health.subarray(0, 3)]}`);
    assert.deepEqual([...health.subarray(4, 12)], [30, 30, 200, 255, 20, 5, 5, 255], 'blue and too dark stay');
    const ley = magentaLey(new Uint8ClampedArray([120, 120, 124, 255, 250, 250, 250, 255, 10, 10, 10, 255, 200, 40, 40, 255]));
    assert.ok(ley[0] > ley[1] && ley[2] > ley[1], `magenta: ${[...ley.subarray(0, 3)]}`);
    const light = ley.subarray(4, 7);
    assert.ok(light[0] - light[1] < 120 - 0 && light[1] < 250, `less saturated when light: ${[...light]}`);
    assert.deepEqual([...ley.subarray(8, 16)], [10, 10, 10, 255, 200, 40, 40, 255], 'too dark and coloured stay');
  });
});
