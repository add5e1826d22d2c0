import assert from 'node:assert/strict';
import { test } from 'node:test';
import { spellKind, spellScope } from '../../../web/arena/index.js';
import { EFFECT, PROJECTILE, TARGET, WALL } from '../../fixtures/spells/spell-file-builder.js';
import { spellsOf } from './spell-kit.js';

const HEALING = 3;
const spells = spellsOf([
  [1, 'Mend', HEALING, {}],
  [2, 'Heal Self', EFFECT, { effect: 15 }],
  [3, 'Haste', EFFECT, { effect: 16 }],
  [4, 'Raise', TARGET, { friendly: 2, target_spell_effect: 5 }],
  [5, 'Raise Effect', EFFECT, { effect: 14 }],
  [6, 'Heal Other', TARGET, { friendly: 1, target_spell_effect: 7 }],
  [7, 'Heal Effect', EFFECT, { effect: 15 }],
  [8, 'Healing Orb', PROJECTILE, { death_spell_effect: 7 }],
  [9, 'Fireball', PROJECTILE, {}],
  [10, 'Life Wall', WALL, { friendly: 1 }],
  [11, 'Stone Wall', WALL, {}],
  [12, 'Curse', TARGET, { friendly: 0, target_spell_effect: 7 }],
]);

test('spell scopes', () => {
  const table = [
    [1, 'Self only'], [2, 'Self only'], [3, ''], [4, 'Targets a fallen teammate'],
    [6, 'Targets a teammate under your crosshair (a miss if nobody is)'], [8, 'Heals the teammate it hits and teammates in its blast'],
    [9, ''], [10, 'Heals whoever touches it'], [11, ''], [12, ''],
  ];
  for (const [id, scope] of table) assert.equal(spellScope(spells, spells.get(id)), scope, spells.get(id).name);
});

test('spell kinds by type', () => {
  assert.deepEqual([1, 2, 3, 4, 6, 7, 8, 9, 10, 5, 99].map(spellKind),
    ['projectile', 'wall', 'healing', 'effect', 'bolt', 'target', 'dispell', 'teleport', 'rune', 'other', 'other']);
});
