// The rank rules: shares, heals, costs and the description texts, from the defaults and from
// the server's rules messages.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  burstShare, defaultLifegivingRules, defaultLightningRules, defaultMendingRules, forkText, isGrandLifegiving, lifegivingCost,
  lifegivingCostText, lifegivingRank, lifegivingRulesFromWire, lifegivingText, lightningMean, lightningRank, lightningRulesFromWire,
  mendingCostLevel, mendingImageScale, mendingRank, mendingRulesForRank, mendingRulesFromWire, mendingText, scaledHeal,
  shockBall, shockBallRank, shockBallScale, translocateRank,
} from '../../../web/spells/index.js';

const mending = defaultMendingRules();
const lightning = defaultLightningRules();
const lifegiving = defaultLifegivingRules();

describe('Mending Burst', () => {
  test('burstShare', () => {
    const cases = [[0, 0.75], [64, 0.5625], [128, 0.375], [129, 0], [-5, 0.75]];
    for (const [d, share] of cases) assert.equal(burstShare(d, mending), share, `at ${d}`);
    assert.equal(burstShare(10, { ...mending, maxTargets: 0 }), 0);
    assert.equal(burstShare(128, { ...mending, edgePct: 150 }), 0.75, 'the edge share held to 100 %');
  });

  test('scaledHeal', () => {
    const cases = [[255, 0.5, 255], [3, 0.1, 1], [10, 0, 0], [0, 2, 0], [-4, 2, -4], [20, 0.75, 15], [16, 0.375, 6]];
    for (const [amount, factor, heal] of cases) assert.equal(scaledHeal(amount, factor), heal, `${amount} x ${factor}`);
  });

  test('mendingText of a heal of 20 with the default rules', () => {
    assert.equal(mendingText(20, mending),
      'Hurls a healing cross (range 1024): a teammate it hits is healed for 16-20, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to 4 other hurt teammates within 128 for 12-15, 6-8 at the edge. An enemy in its way blocks it, unharmed. Never you or an enemy.');
  });

  test('mendingText without a burst, for one teammate, and with an even burst', () => {
    assert.equal(mendingText(10, { ...mending, burstPct: 0 }),
      'Hurls a healing cross (range 1024): a teammate it hits is healed for 8-10. An enemy in its way blocks it, unharmed. Never you or an enemy.');
    assert.equal(mendingText(1, { ...mending, maxTargets: 1, edgePct: 100 }),
      'Hurls a healing cross (range 1024): a teammate it hits is healed for 0-1, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to 1 other hurt teammate within 128 for 0-1. An enemy in its way blocks it, unharmed. Never you or an enemy.');
  });

  test('a rules message: ranks without a range keep the table\'s', () => {
    const rules = mendingRulesFromWire({ radius: 100, primaryPct: 90, burstPct: 60, edgePct: 40, maxTargets: 3, fatiguePct: 120, range: 0, range2: 1600, radius2: 170, range3: 0, radius3: 999, range4: 0, radius4: 0, range5: 3000, radius5: 250 });
    assert.deepEqual(rules, {
      primaryPct: 90, radius: 100, burstPct: 60, edgePct: 40, maxTargets: 3, fatigue: 1.2, range: 1024,
      higher: { 2: { range: 1600, radius: 170 }, 3: { range: 2048, radius: 192 }, 4: { range: 2560, radius: 224 }, 5: { range: 3000, radius: 250 } },
    });
    assert.deepEqual([mendingRulesForRank(357, rules).range, mendingRulesForRank(357, rules).radius], [1600, 170]);
    assert.equal(mendingRulesForRank(355, rules), rules);
  });

  test('ranks, costs and scales', () => {
    assert.equal(mendingRank(364).rank, 5);
    assert.equal(mendingRank(365), undefined);
    assert.deepEqual([355, 357, 359, 361, 363, 100].map((id) => mendingCostLevel(id, 3)), [3, 5, 12, 18, 20, 3]);
    assert.deepEqual([mendingImageScale(361, 'imagenum'), mendingImageScale(361, 'death_imagenum'), mendingImageScale(12, 'imagenum')], [1.3, 1.45, 1]);
  });
});

describe('Lightning', () => {
  test('forkText of Lightning V and Lightning I with the defaults', () => {
    assert.equal(forkText(166, lightning), '70% chance to fork to up to 3 more enemies within 192 of the one it strikes, for 40% of the hit (the one it strikes then takes 28% less).');
    assert.equal(forkText(85, lightning), '20% chance to fork to 1 more enemy within 192 of the one it strikes, for 40% of the hit (the one it strikes then takes 28% less).');
    assert.equal(forkText(85, { ...lightning, forkSplitPct: 0 }), '20% chance to fork to 1 more enemy within 192 of the one it strikes, for 40% of the hit.');
    assert.equal(forkText(85, { ...lightning, forkPct: 0 }), undefined);
    assert.equal(forkText(12, lightning), undefined);
  });

  test('a rules message with three ranks keeps the default values of ranks 4 and 5', () => {
    const ranks = [
      { base: 1, numDice: 2, dice: 3, forkChancePct: 150, forks: 9, range: 100 },
      { base: 4, numDice: 5, dice: 6, forkChancePct: 10, forks: 1, range: 200 },
      { base: 7, numDice: 8, dice: 9, forkChancePct: 0, forks: 0, range: 300 },
    ];
    const rules = lightningRulesFromWire({ forkRadius: 150, forkPct: 120, manaPct: 70, fatiguePct: 60, forkSplitPct: 10, ranks });
    assert.deepEqual(rules.ranks.slice(0, 3), ranks);
    assert.deepEqual(rules.ranks.slice(3), lightning.ranks.slice(3));
    assert.deepEqual([rules.forkRadius, rules.forkPct, rules.manaPct, rules.fatiguePct, rules.forkSplitPct], [150, 120, 70, 60, 10]);
    assert.equal(forkText(85, rules), '100% chance to fork to up to 5 more enemies within 150 of the one it strikes, for 100% of the hit (the one it strikes then takes 10% less).');
    assert.equal(lightningRank(rules, 165).base, 25);
  });

  test('lightningMean', () => {
    assert.equal(lightningMean(lightningRank(lightning, 85)), 34.5);
    assert.equal(lightningMean({ base: 35, numDice: 8, dice: 9 }), 75);
  });
});

describe('Lifegiving', () => {
  test('the texts of the ranks', () => {
    assert.equal(lifegivingText(366, 160, lifegiving), 'Raises a fallen teammate with 50% of their health, 10% of their spell points and 25% fatigue (range 160).');
    assert.equal(lifegivingText(372, 160, lifegiving),
      'Raises a fallen teammate with 100% of their health, 100% of their spell points and 100% fatigue (range 160). Nobody can hurt them for 2 s - until they cast. Known from character level 30.');
    assert.equal(lifegivingText(372, 200, { ...lifegiving, immunityMs: 1450, grandLevel: 28 }),
      'Raises a fallen teammate with 100% of their health, 100% of their spell points and 100% fatigue (range 200). Nobody can hurt them for 1.5 s - until they cast. Known from character level 28.');
    assert.equal(lifegivingText(372, 200, { ...lifegiving, immunityMs: 0 }),
      'Raises a fallen teammate with 100% of their health, 100% of their spell points and 100% fatigue (range 200). Known from character level 30.');
    assert.equal(lifegivingText(126, 160, lifegiving), undefined, 'rank 1 has no rank text');
    assert.equal(lifegivingText(367, 160, lifegiving), undefined, 'nor does an effect');
  });

  test('costs', () => {
    assert.equal(lifegivingCostText(lifegiving), 'Cost: all your spell points and all your fatigue (a full bar of each).');
    const half = { ...lifegiving, costSpellPointsPct: 50, costFatiguePct: 100 };
    assert.equal(lifegivingCostText(half), 'Cost: 50% of your spell points and 100% fatigue.');
    assert.deepEqual(lifegivingCost(half, 125, 101), { mana: 63, fatigue: 101 });
    assert.deepEqual(lifegivingCost({ ...lifegiving, costSpellPointsPct: -10 }, 125, 100), { mana: 0, fatigue: 100 });
  });

  test('a rules message takes each rank\'s shares and the other fields as they are', () => {
    const message = { immunityMs: 3000, costSpellPointsPct: 80, costFatiguePct: 60, grandLevel: 27 };
    for (let rank = 2; rank <= 5; rank++) Object.assign(message, { [`health${rank}`]: rank * 10, [`spellPoints${rank}`]: rank, [`fatigue${rank}`]: rank * 2 });
    const rules = lifegivingRulesFromWire(message);
    assert.deepEqual(rules.ranks[4], { healthPct: 40, spellPointsPct: 4, fatiguePct: 8 });
    assert.deepEqual([rules.immunityMs, rules.costSpellPointsPct, rules.costFatiguePct, rules.grandLevel], [3000, 80, 60, 27]);
    assert.equal(lifegivingText(370, 100, rules), 'Raises a fallen teammate with 40% of their health, 4% of their spell points and 8% fatigue (range 100).');
  });

  test('ranks by spell and effect', () => {
    assert.deepEqual([126, 125, 369, 373, 374].map((id) => lifegivingRank(id)?.rank), [1, 1, 3, 5, undefined]);
    assert.deepEqual([372, 373, 370].map(isGrandLifegiving), [true, true, false]);
  });
});

describe('Translocate and Shock Balls', () => {
  test('rank rows, ranks and scales', () => {
    assert.deepEqual([translocateRank(597).range, translocateRank(598).cooldownMs, translocateRank(89)], [170, 3000, undefined]);
    assert.deepEqual([shockBallRank(465), shockBallRank(466), shockBallRank(84)], [0, 1, -1]);
    assert.equal(shockBall(466).art, 'shock-ball-2');
    assert.deepEqual([shockBallScale(465, 'imagenum'), shockBallScale(466, 'death_imagenum'), shockBallScale(84, 'imagenum')], [3, 1.5, 1]);
  });
});
