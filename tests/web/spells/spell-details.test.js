// The words a spell description shows beyond the name: the class data's, and the remade ranks'
// texts under the page's current rules, before and after the server's rules messages.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import {
  SpellLists, defaultLifegivingRules, defaultLightningRules, defaultMendingRules, lifegivingRulesFromWire, lightningRulesFromWire,
  mendingRulesFromWire, setLifegivingRules, setLightningRules, setMendingRules, spellDetails,
} from '../../../web/spells/index.js';
import { gameSpellFile } from '../../fixtures/spells/spell-file-builder.js';

const book = new SpellLists(gameSpellFile());
const details = (id) => spellDetails(book.get(id), book);

const lifegivingMessage = {
  immunityMs: 1500, costSpellPointsPct: 50, costFatiguePct: 100, grandLevel: 40,
  health2: 55, spellPoints2: 15, fatigue2: 30, health3: 70, spellPoints3: 20, fatigue3: 50,
  health4: 90, spellPoints4: 30, fatigue4: 75, health5: 100, spellPoints5: 90, fatigue5: 100,
};
const mendingMessage = {
  radius: 100, primaryPct: 100, burstPct: 0, edgePct: 50, maxTargets: 3, fatiguePct: 120, range: 900,
  range2: 2000, radius2: 150, range3: 0, radius3: 0, range4: 0, radius4: 0, range5: 0, radius5: 0,
};
const lightningMessage = {
  forkRadius: 160, forkPct: 30, manaPct: 80, fatiguePct: 25, forkSplitPct: 0,
  ranks: [{ base: 16, numDice: 3, dice: 12, forkChancePct: 20, forks: 1, range: 180 }, { base: 18, numDice: 3, dice: 14, forkChancePct: 0, forks: 1, range: 245 }],
};

const MENDING_TAIL = ' An enemy in its way blocks it, unharmed. Never you or an enemy.';

describe('spell details', () => {
  afterEach(() => {
    setLifegivingRules(defaultLifegivingRules());
    setMendingRules(defaultMendingRules());
    setLightningRules(defaultLightningRules());
  });

  test('with the default rules', () => {
    const cases = [
      [366, 'Raises a fallen teammate with 50% of their health, 10% of their spell points and 25% fatigue (range 160).'],
      [372, 'Raises a fallen teammate with 100% of their health, 100% of their spell points and 100% fatigue (range 160). Nobody can hurt them for 2 s - until they cast. Known from character level 30. Cost: all your spell points and all your fatigue (a full bar of each).'],
      [355, `Hurls a healing cross (range 1024): a teammate it hits is healed for 8-10, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to 4 other hurt teammates within 128 for 6-8, 3-4 at the edge.${MENDING_TAIL}`],
      [357, `Hurls a healing cross (range 1536): a teammate it hits is healed for 24-30, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to 4 other hurt teammates within 160 for 18-23, 9-11 at the edge.${MENDING_TAIL}`],
      [363, `Hurls a healing cross (range 3072): a teammate it hits is healed for 81-102, then it bursts where it lands - on a body, a wall or at the end of its range - healing up to 4 other hurt teammates within 256 for 61-77, 30-38 at the edge.${MENDING_TAIL}`],
      [166, '70% chance to fork to up to 3 more enemies within 192 of the one it strikes, for 40% of the hit (the one it strikes then takes 28% less).'],
      [85, '20% chance to fork to 1 more enemy within 192 of the one it strikes, for 40% of the hit (the one it strikes then takes 28% less).'],
      [538, 'A toggle: cast it to turn it on or off (free, no upkeep). While on you gain an Echo charge every 12 s (at most 1; 2 from level 20). Each Resonant Bolt you cast with a charge spends it: the bolt sounds again at 75% of its damage, 0.75 s later, along the same aim, for Echo\'s 4 spell points (none to spare: no echo, the charge kept).'],
      [126, ''],
      [356, ''],
      [146, ''],
    ];
    for (const [id, text] of cases) assert.equal(details(id), text, `spell ${id}`);
    assert.equal(spellDetails(null), '');
  });

  test('after the server\'s rules messages', () => {
    setLifegivingRules(lifegivingRulesFromWire(lifegivingMessage));
    setMendingRules(mendingRulesFromWire(mendingMessage));
    setLightningRules(lightningRulesFromWire(lightningMessage));
    const cases = [
      [366, 'Raises a fallen teammate with 55% of their health, 15% of their spell points and 30% fatigue (range 160).'],
      [372, 'Raises a fallen teammate with 100% of their health, 90% of their spell points and 100% fatigue (range 160). Nobody can hurt them for 1.5 s - until they cast. Known from character level 40. Cost: 50% of your spell points and 100% fatigue.'],
      [355, `Hurls a healing cross (range 900): a teammate it hits is healed for 8-10.${MENDING_TAIL}`],
      [357, `Hurls a healing cross (range 2000): a teammate it hits is healed for 24-30.${MENDING_TAIL}`],
      [359, `Hurls a healing cross (range 2048): a teammate it hits is healed for 40-50.${MENDING_TAIL}`],
      [85, '20% chance to fork to 1 more enemy within 160 of the one it strikes, for 30% of the hit.'],
      [86, ''],
      [166, '70% chance to fork to up to 3 more enemies within 160 of the one it strikes, for 30% of the hit.'],
    ];
    for (const [id, text] of cases) assert.equal(details(id), text, `spell ${id}`);
  });
});
