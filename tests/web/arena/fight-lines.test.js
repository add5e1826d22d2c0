// The combat log's own lines: hits given and taken with the names as team-coloured references,
// a resisted targeted spell aimed at the player, and the experience gained (heals and raises
// excepted), each filed under "combat".
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { experienceLine, hitLine, resistedLine } from '../../../web/arena/index.js';
import { lineText } from './line-text.js';

const ME = 1;
const roster = {
  selfId: ME,
  who: (id) => ({ 1: { name: 'Ember', team: 1, characterClass: 0 }, 7: { name: 'Rex', team: 2, characterClass: 3 } })[id] ?? null,
  departed: (id) => (id === 9 ? 'Gone' : null),
  spellName: (id) => (id === 12 ? 'Fireball' : null),
};

const log = (fields) => ({ type: 'log', kind: 0, otherId: 7, spellId: 12, amount: 0, power: 0, resisted: 0, flags: 0, ...fields });

test('hits given and taken read as the combat log says, with the other player as a reference', () => {
  for (const [name, event, text, cls] of [
    ['a hit with a spell and a drain', log({ amount: 14, power: 3, resisted: 2, flags: 1 }), 'You hit Rex for 14 and drain 3 spell points with Fireball (blast) (2 resisted).', 'hit'],
    ['a drain alone', log({ power: 1 }), 'You drain Rex of 1 spell point with Fireball.', 'hit'],
    ['nothing done', log({ spellId: 0 }), 'Rex resists your spell.', 'hit'],
    ['hurt by a player', log({ kind: 1, amount: 9, flags: 4 }), 'Rex hits you for 9 with Fireball (invulnerable).', 'hurt'],
    ['hurt by someone who left', log({ kind: 1, otherId: 9, amount: 5, spellId: 0 }), 'Gone hits you for 5.', 'hurt'],
    ['hurt by nobody', log({ kind: 1, otherId: 0, amount: 5, spellId: 0 }), 'Something hits you for 5.', 'hurt'],
    ['a negative amount from a broken message', log({ amount: -40 }), 'Rex resists your Fireball.', 'hit'],
  ]) {
    const line = hitLine(event, roster);
    assert.equal(lineText(line.parts), text, name);
    assert.deepEqual([line.cls, line.category], [cls, 'combat'], name);
  }
  const ref = hitLine(log({ amount: 3 }), roster).parts.find((part) => typeof part === 'object');
  assert.deepEqual(ref, { ref: 7, text: 'Rex', team: 2, characterClass: 3 });
  for (const kind of [2, 3, 4, 6, 7, 99]) assert.equal(hitLine(log({ kind, amount: 5 }), roster), null, `kind ${kind} is no hit`);
});

test('a targeted spell resisted by the player is told; one that landed, or aimed elsewhere, is not', () => {
  const targeted = (fields) => ({ type: 'targeted', id: 7, spellId: 12, targetId: ME, resisted: true, ...fields });
  const line = resistedLine(targeted({}), roster);
  assert.equal(lineText(line.parts), 'You resist Rex\'s Fireball.');
  assert.deepEqual([line.cls, line.category], ['warn', 'combat']);
  assert.equal(lineText(resistedLine(targeted({ spellId: 4000 }), roster).parts), 'You resist Rex\'s spell.');
  for (const [name, fields] of [['landed', { resisted: false }], ['on another player', { targetId: 7 }], ['his own spell', { id: ME }]]) {
    assert.equal(resistedLine(targeted(fields), roster), null, name);
  }
});

test('experience lines, except for heals and raises', () => {
  const gain = (fields) => ({ type: 'exp', kind: 0, amount: 12, otherId: 0, gapPct: 0, ...fields });
  for (const [name, event, text] of [
    ['a hit on a player', gain({ otherId: 7 }), '+12 exp (hit Rex)'],
    ['a death', gain({ kind: 7, amount: -20 }), '-20 exp (death)'],
    ['a quest with its reward', gain({ kind: 11, amount: 300, reward: 'Ten kills' }), '+300 exp (quest: Ten kills)'],
    ['a level-gap cut', gain({ kind: 1, otherId: 7, gapPct: 40 }), '+12 exp (kill Rex; level gap -40%)'],
    ['an unknown kind', gain({ kind: 77 }), '+12 exp (experience)'],
  ]) {
    const line = experienceLine(event, roster);
    assert.equal(lineText(line.parts), text, name);
    assert.deepEqual([line.cls, line.category], ['exp', 'combat'], name);
  }
  assert.equal(experienceLine(gain({ kind: 2 }), roster), null, 'healing');
  assert.equal(experienceLine(gain({ kind: 5 }), roster), null, 'raise');
});
