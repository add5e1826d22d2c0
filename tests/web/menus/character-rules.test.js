import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ARCANIST, ARCH_MAGUS, CLERIC, DRUID, MAGICIAN, STATS, DEFAULT_STAT_RULES,
  ascensionMark, ascensionOf, ascensionText, baseHealth, creatableClasses, experienceForLevel, figureSprite, levelFrom,
  levelProgress, listPicksLeft, lookOf, maxHealth, maxLevelOf, milestoneApplies, nameRefusal, progressText, readiedSlots,
  researchList, spellPoints, spellState, spendConfirmText, statPointsEarned, statRulesFrom, statsOf, syncAnswer,
  statTip, syncLevelOf, undoResearch, validName,
} from '../../../web/menus/rules/index.js';

/** Stats in stat order, every one `base` unless named. @param {Record<string, number>} [set] */
const stats = (set = {}, base = 80) => STATS.map((name) => set[name] ?? base);

describe('names', () => {
  const cases = [
    ['Ab', false, 'two characters'],
    ['Abcdefghijkl', false, 'twelve characters'],
    ['Abcdefghijk', true, 'eleven characters'],
    ['A_b1', true, 'a letter, an underscore, a letter and a digit'],
    ['A_b_c', false, 'two underscores'],
    ['_abc', false, 'an underscore first'],
    ['1abc', false, 'a digit first'],
    ['Abc!', false, 'a sign'],
    ['Ábcd', false, 'a letter outside ASCII'],
    ['Ab c', false, 'a blank'],
    ['Abc_', true, 'an underscore last'],
  ];
  for (const [name, valid, why] of cases) {
    test(`${JSON.stringify(name)} (${why}) is ${valid ? 'accepted' : 'refused'}`, () => assert.equal(validName(name), valid));
  }
  test('the refusal names the rule', () => {
    assert.equal(nameRefusal(), 'Names are 3-11 letters or digits, starting with a letter, with at most one underscore.');
  });
});

describe('health, spell points and slots', () => {
  test('health by class, level and constitution', () => {
    const table = [
      [MAGICIAN, 1, stats(), 23],
      [MAGICIAN, 1, stats({ constitution: 50 }), 20],
      [MAGICIAN, 1, stats({ constitution: 20 }), 20 + Math.trunc((-30 * 20 * 25) / 5000)],
      [ARCANIST, 3, stats(), 36 + Math.trunc((30 * 36 * 25) / 5000)],
      [CLERIC, 10, stats({ constitution: 250 }), 91 + Math.trunc((150 * 91 * 25) / 5000)],
    ];
    for (const [cls, level, values, health] of table) assert.equal(maxHealth(cls, level, values), health, `${cls} at ${level}`);
    assert.deepEqual([0, 1, 2, 3, 4, 5, 6].map((cls) => baseHealth(cls, 2)), [25, 30, 30, 35, 35, 30, 30]);
  });

  test('Exceptional Health adds its share only with rules and constitution 120', () => {
    const strong = stats({ constitution: 120 });
    const plain = maxHealth(CLERIC, 20, strong);
    assert.equal(maxHealth(CLERIC, 20, strong, DEFAULT_STAT_RULES), plain + Math.round((161 * 5) / 100));
    assert.equal(maxHealth(CLERIC, 20, stats({ constitution: 119 }), DEFAULT_STAT_RULES), maxHealth(CLERIC, 20, stats({ constitution: 119 })));
    assert.equal(maxHealth(MAGICIAN, 1, strong, { ...DEFAULT_STAT_RULES, exceptionalHealthPct: 1 }), maxHealth(MAGICIAN, 1, strong) + 1, 'at least 1');
  });

  test('spell points', () => {
    assert.equal(spellPoints(MAGICIAN, 1, stats()), 5.75);
    assert.equal(spellPoints(MAGICIAN, 1, stats({ empathy: 50 })), 5);
    // Arcanist: the three stats' excess over 80 summed into one bonus.
    const arcanist = stats({ presence: 100, intuition: 90, empathy: 70 });
    assert.equal(spellPoints(ARCANIST, 4, arcanist), (1200 + Math.trunc(((80 + 20 - 50) * 1200 * 25) / 5000)) / 100);
    // Druid: the two stats' excess over 50, at most 150.
    assert.equal(spellPoints(DRUID, 2, stats()), (700 + Math.trunc((60 * 700 * 25) / 5000)) / 100);
    assert.equal(spellPoints(DRUID, 2, stats({ intuition: 200, empathy: 200 })), (700 + Math.trunc((150 * 700 * 25) / 5000)) / 100);
  });

  test('readied slots follow memory and the rules', () => {
    assert.equal(readiedSlots(stats({ memory: 160 }), DEFAULT_STAT_RULES), 14);
    assert.equal(readiedSlots(stats({ memory: 120 }), DEFAULT_STAT_RULES), 13);
    assert.equal(readiedSlots(stats({ memory: 160 }), { ...DEFAULT_STAT_RULES, enabled: false }), 12);
    assert.equal(readiedSlots(stats({ memory: 160 }), { ...DEFAULT_STAT_RULES, memorySlotAt2: 0 }), 13);
    assert.equal(readiedSlots(stats(), null, ARCH_MAGUS), 14);
  });

  test('an Arch Magus has every stat at 200; missing stats count as 80', () => {
    assert.deepEqual(statsOf({ class: ARCH_MAGUS, agility: 3 }), STATS.map(() => 200));
    assert.deepEqual(statsOf({ class: 0, memory: 120 }), stats({ memory: 120 }));
  });

  test('stat points and the spending confirmation', () => {
    assert.deepEqual([0, 1, 2, 30].map((level) => statPointsEarned(level)), [0, 0, 5, 145]);
    assert.equal(statPointsEarned(1, -3), 0);
    assert.equal(spendConfirmText(stats(), stats({ memory: 82, strength: 81 })), 'Spend 3 stat points: Memory +2, Strength +1? Only Reset stats gives them back.');
    assert.equal(spendConfirmText(stats(), stats({ agility: 81 })), 'Spend 1 stat point: Agility +1? Only Reset stats gives them back.');
    assert.equal(spendConfirmText(stats(), stats()), null);
  });
});

describe('stat rules from the server', () => {
  test('the session record: hundredths divided, fractions back to percent, flags bit 1', () => {
    const rules = statRulesFrom({
      flags: 1, quicknessCast: 450, quicknessArea: 250, disciplineEffect: 300, disciplineFatigue: 0,
      memorySlotAt1: 110, memorySlotAt2: 150, mentalBarrierPct: 0.12, penetrateMindPct: 0.5, stunningForceChance: 7,
      energizedBoltsPct: 0.07, stunningForceMs: 250, bleedResistance1Pct: 0.1, bleedResistance2Pct: 0.2, exceptionalHealthPct: 0.05,
    });
    assert.deepEqual(rules, {
      enabled: true, quicknessCastPct: 4.5, quicknessAreaPct: 2.5, disciplineEffectPct: 3, disciplineFatiguePct: 0,
      memorySlotAt1: 110, memorySlotAt2: 150, mentalBarrierPct: 12, penetrateMindPct: 50, stunningForceChance: 7,
      stunningForceMs: 250, energizedBoltsPct: 7, bleedResistance1Pct: 10, bleedResistance2Pct: 20, exceptionalHealthPct: 5,
    });
    assert.equal(statRulesFrom({ flags: 0 }).enabled, false);
    assert.deepEqual(statRulesFrom(null), DEFAULT_STAT_RULES);
    assert.equal(statRulesFrom({ quicknessCast: 'x' }).quicknessCastPct, 3, 'an unreadable field keeps its default');
  });

  test('milestones need the value, enabled rules and a share above 0', () => {
    assert.equal(milestoneApplies('Penetrate Mind', stats({ reasoning: 125 }), DEFAULT_STAT_RULES), true);
    assert.equal(milestoneApplies('Penetrate Mind', stats({ reasoning: 124 }), DEFAULT_STAT_RULES), false);
    assert.equal(milestoneApplies('Penetrate Mind', stats({ reasoning: 125 }), { ...DEFAULT_STAT_RULES, penetrateMindPct: 0 }), false);
    assert.equal(milestoneApplies('Penetrate Mind', stats({ reasoning: 125 }), { ...DEFAULT_STAT_RULES, enabled: false }), false);
  });

  test('the level cap is clamped to 1..49, 30 when not sent', () => {
    assert.deepEqual([undefined, 0, 1, 30, 49, 60, NaN, 12.7].map(maxLevelOf), [30, 30, 1, 30, 49, 49, 30, 12]);
  });
});

describe('levels and Ascension', () => {
  test('the experience table', () => {
    const table = [[0, 0], [1, 0], [2, 500], [30, 3530000], [31, 20000 + 5000 * 27 * 28], [49, 20000 + 5000 * 45 * 46], [60, 20000 + 5000 * 45 * 46]];
    for (const [level, experience] of table) assert.equal(experienceForLevel(level), experience, `level ${level}`);
  });

  test('the level climbs from the stored level up to the cap', () => {
    assert.equal(levelFrom(600, 1, 30), 2);
    assert.equal(levelFrom(99999999, 1, 30), 30);
    assert.equal(levelFrom(0, 5, 30), 5);
  });

  test('progress into a level and "Max level"', () => {
    const progress = levelProgress(1000, 2, 30);
    assert.deepEqual(progress, { start: 500, next: 5000, into: 500, span: 4500, fraction: 500 / 4500, max: false });
    assert.equal(progressText(progress, 2), '500 / 4,500 to level 3');
    const top = levelProgress(3600000, 30, 30);
    assert.equal(top.max, true);
    assert.equal(top.fraction, 1);
    assert.equal(progressText(top, 30), 'Max level');
  });

  test('Ascension past the cap', () => {
    const cap = 30;
    const at = (above) => ascensionOf({ class: MAGICIAN, level: 30, experience: 3530000 + above }, cap);
    assert.equal(at(269999).ascension, 0);
    const first = at(270000);
    assert.equal(first.ascension, 1, 'Ascension 1 needs 10000 × 27 above 3,530,000');
    assert.equal(ascensionText(first), 'Ascension 1 · 0 / 280,000 to Ascension 2');
    assert.equal(ascensionMark(first), '✦1');
    assert.equal(ascensionMark(first, true), '*1');
    const highest = at(1e12);
    assert.equal(highest.ascension, 50);
    assert.equal(ascensionText(highest), 'Ascension 50 (the highest)');
    assert.equal(ascensionOf({ class: ARCH_MAGUS, level: 30, experience: 1e12 }, cap).ascension, 0);
    assert.equal(ascensionOf({ class: MAGICIAN, level: 29, experience: 1e12 }, cap).ascension, 0);
  });

  test('level sync: a lower level or none', () => {
    const sync = (syncLevel, level = 10, cls = MAGICIAN) => syncLevelOf({ class: cls, level, syncLevel });
    assert.deepEqual([sync(10), sync(0), sync(1), sync(9), sync(11), sync(5, 10, ARCH_MAGUS)], [0, 0, 1, 9, 0, 0]);
  });

  test('level sync answers and their errors', () => {
    assert.deepEqual(syncAnswer('[Level sync] Ember now plays as level 3.'), { text: 'Ember now plays as level 3.', error: false });
    for (const start of ['Not changed', 'Choose a character', 'Use /sync', 'An Arch Magus', 'No answer']) {
      assert.equal(syncAnswer(`[Level sync] ${start}: x`)?.error, true, start);
    }
    assert.equal(syncAnswer('[Level sync]no blank'), null);
    assert.equal(syncAnswer('Hello'), null);
  });
});

describe('research', () => {
  test('picks left', () => {
    assert.equal(listPicksLeft(5, [3, 7], [5, 3]), 2);
    assert.equal(listPicksLeft(5, [3, 0], [5, 9]), 3, 'an empty list costs nothing');
    assert.equal(listPicksLeft(1, [3], [9]), 0);
    assert.equal(listPicksLeft(5, [3, 7], [5, 3], 2), 4);
  });

  test('research raises by 2 up to 49; undo not below the stored level', () => {
    assert.deepEqual(researchList([1, 47, 49], 0), [3, 47, 49]);
    assert.deepEqual(researchList([1, 48, 49], 1), [1, 49, 49]);
    assert.deepEqual(researchList([1, 48, 49], 2), [1, 48, 49]);
    assert.deepEqual(undoResearch([5, 3], [3, 3], 0), [3, 3]);
    assert.deepEqual(undoResearch([3, 3], [3, 3], 0), [3, 3]);
  });

  test('what each position is', () => {
    const table = [
      [1, 3, 10, 0, 'known'],
      [3, 3, 2, 0, 'above-level'],
      [2, 3, 10, 30, 'above-level'],
      [5, 3, 10, 0, 'next-pick'],
      [6, 3, 10, 0, 'locked'],
    ];
    for (const [position, research, level, gate, state] of table) assert.equal(spellState(position, research, level, gate), state);
  });
});

describe('classes and looks', () => {
  test('an account without the flags gets the four classes', () => {
    assert.deepEqual(creatableClasses({}), [0, 1, 2, 3]);
    assert.deepEqual(creatableClasses({ mayCreateDruid: true, mayCreateBard: true, mayCreateGod: true }), [0, 1, 2, 3, 5, 6, 4]);
  });

  test('the look of a character without a model follows its class', () => {
    assert.equal(lookOf(undefined, ARCANIST).name, 'May');
    assert.equal(lookOf(null, CLERIC).name, 'Just');
    assert.equal(lookOf(undefined, DRUID).name, 'Mel');
    assert.equal(lookOf(5, MAGICIAN).name, 'Frey');
  });

  test('the sprite of a figure by its state', () => {
    const look = lookOf(0, MAGICIAN);
    assert.equal(figureSprite(look, {}), 10);
    assert.equal(figureSprite(look, { crouching: true }), 39);
    assert.equal(figureSprite(look, { dead: true, dying: true }), 21);
    assert.equal(figureSprite(look, { dead: true }), 87);
    assert.equal(figureSprite(look, { flying: true }), 87);
  });
});

describe('stat tips', () => {
  test('what a stat does for a class and what it reaches next', () => {
    const rules = { ...DEFAULT_STAT_RULES };
    const table = [
      ['constitution', 100, MAGICIAN, rules, 'health', 'Constitution 100: health. Next: Bleed Resistance I at 105.'],
      ['constitution', 126, MAGICIAN, rules, 'health', 'Constitution 126: health.'],
      ['memory', 80, MAGICIAN, rules, 'readied slots', 'Memory 80: readied slots. A 13th readied slot at 120.'],
      ['memory', 130, MAGICIAN, rules, 'readied slots', 'Memory 130: readied slots. A 14th readied slot at 160.'],
      ['memory', 80, MAGICIAN, { ...rules, enabled: false }, 'readied slots', 'Memory 80: readied slots.'],
      ['presence', 80, MAGICIAN, rules, 'no effect', 'Presence has no effect for a Magician.'],
      ['presence', 80, ARCANIST, rules, 'spell points', 'Presence 80: spell points.'],
    ];
    for (const [stat, value, characterClass, statRules, effect, tip] of table) {
      assert.deepEqual(statTip(stat, value, characterClass, statRules), { effect, tip });
    }
  });
});
