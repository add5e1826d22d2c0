import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ARCH_MAGUS, FRIENDS_MOST, archMagusRefusal, companionOf, gateGap, isFreeForAll, keepKnown, levelGate,
  levelGateRefusal, loadoutKeys, loadoutName, nextEmptySlot, readFriends, readySpell, starFriend, storedTeam, teamFor,
} from '../../../web/menus/rules/index.js';

describe('the level gate', () => {
  const gated = { about: 'Close fights - within 3 levels of the strongest' };
  const players = [
    { level: 15 },
    { level: 28, bot: true },
    { level: 30, class: ARCH_MAGUS },
  ];

  test('a level 20 character, strongest 15 and gap 3, is refused; bots and Arch Magi do not count', () => {
    const gate = levelGate(gated, players);
    assert.deepEqual(gate, { cap: 0, gap: 3, highest: 15, allowed: 18 });
    assert.equal(levelGateRefusal(gate, 20, {}),
      'This arena is for level 18 and below right now (within 3 levels of the strongest player in it) - make your own match or pick another.');
    assert.equal(levelGateRefusal(gate, 18, {}), null);
  });

  test('administrators pass', () => {
    assert.equal(levelGateRefusal(levelGate(gated, players), 40, { isAdmin: true }), null);
  });

  test('the maker\'s cap of a player-made match', () => {
    const gate = levelGate({ playerMade: true, levels: { max: 10 }, about: 'within 5 levels of the strongest' }, [{ level: 9 }]);
    assert.equal(gate.allowed, 10);
    assert.equal(levelGateRefusal(gate, 12, { playerMade: true }), "This match is for level 10 and below (its maker's limit) - make your own match or pick another.");
    const byGap = levelGate({ playerMade: true, levels: { max: 30 }, about: 'within 2 levels of the strongest' }, [{ level: 5 }]);
    assert.equal(levelGateRefusal(byGap, 9, { playerMade: true }),
      'This match is for level 7 and below right now (within 2 levels of the strongest player in it) - make your own match or pick another.');
  });

  test('an empty gated arena lets every level in; other arenas have no gate', () => {
    assert.equal(levelGate(gated, []).allowed, null);
    assert.equal(levelGate({ about: 'A plain arena' }, players), null);
    assert.equal(gateGap('within 3 levels of the strongest'), 3);
    assert.equal(gateGap('Fights within 3 levels of the strongest'), 0, 'only the whole text or after " - "');
  });

  test('the Arch Magus rules', () => {
    assert.equal(archMagusRefusal({ godArena: true }, { class: 0 }, {}), 'Only Arch Magi can enter the Arch Magus Arena.');
    assert.equal(archMagusRefusal({}, { class: ARCH_MAGUS }, {}), 'Arch Magi can only enter Arch Magus arenas.');
    assert.equal(archMagusRefusal({}, { class: ARCH_MAGUS }, { isAdmin: true }), null);
    assert.equal(archMagusRefusal({ godArena: true }, { class: ARCH_MAGUS }, { godEventClosing: true }),
      'The Arch Magus Arena event is over: its last match is finishing and no one new can join.');
  });
});

describe('teams', () => {
  test('free for all sends team 0', () => {
    assert.equal(teamFor({ mode: 3, teams: { chaos: 1, order: 1 } }, 2), 0);
    assert.equal(teamFor({ mode: 0, rules: 32, teams: { chaos: 1 } }, 2), 0);
    assert.equal(isFreeForAll({ mode: 0, rules: 32, modeRotation: true }), false);
  });

  test('a closed team gives the first open one, else 1', () => {
    assert.equal(teamFor({ mode: 0, teams: { chaos: 0, order: 1, balance: 1 } }, 1), 2);
    assert.equal(teamFor({ mode: 0, teams: { chaos: 1, order: 1 } }, 2), 2);
    assert.equal(teamFor({ mode: 0, teams: {} }, 3), 1);
    assert.deepEqual(['', '2', '3', '4', 'x'].map(storedTeam), [1, 2, 3, 1, 1]);
  });
});

describe('friends', () => {
  const names = (n, from = 0) => Array.from({ length: n }, (_, i) => `friend${from + i}`);

  test('a 61st star drops the first one starred', () => {
    const full = names(60);
    const next = starFriend(full, 'Newcomer');
    assert.equal(next.length, FRIENDS_MOST);
    assert.equal(next[0], 'friend1');
    assert.equal(next.at(-1), 'newcomer');
  });

  test('starring a listed name removes it, ignoring case', () => {
    assert.deepEqual(starFriend(['ann', 'bo'], 'ANN'), ['bo']);
  });

  test('reading: 70 stored read as 60, non-JSON as none, bad entries dropped', () => {
    assert.deepEqual(readFriends(JSON.stringify(names(70))), names(60));
    assert.deepEqual(readFriends('not json'), []);
    assert.deepEqual(readFriends(null), []);
    assert.deepEqual(readFriends('{"a":1}'), []);
    assert.deepEqual(readFriends(JSON.stringify(['Ann', 'ann', 3, '', 'x'.repeat(25), 'Bo'])), ['ann', 'bo']);
  });
});

describe('the spellbook\'s bar and loadouts', () => {
  test('readying a spell that stands in slot 3 into slot 5 empties slot 3', () => {
    const keys = [0, 0, 0, 7, 0, 0, 0];
    assert.deepEqual(readySpell(keys, 5, 7), [0, 0, 0, 0, 0, 7, 0]);
    assert.equal(nextEmptySlot([1, 2, 0, 4], 0), 2);
    assert.equal(nextEmptySlot([1, 2, 3], 1), 1, 'no empty slot after it: it stays');
    assert.deepEqual(keepKnown([5, 6, 0], (spell) => spell === 5), [5, 0, 0]);
  });

  test('loadout names: one line, single blanks, 1 to 24 characters', () => {
    assert.deepEqual(loadoutName(' Fire\nand  ice '), { name: 'Fire and ice', error: null });
    assert.equal(loadoutName('\t \n').error, 'Name the loadout (1-24 letters, digits or signs).');
    assert.equal(loadoutName('x'.repeat(25)).error, 'A loadout name is at most 24 characters.');
    assert.equal(loadoutName('x'.repeat(24)).error, null);
    assert.equal(loadoutName('Feu ✦ glace').name, 'Feu glace');
  });

  test('loadout keys are 14 spell numbers 1 to 65535', () => {
    assert.deepEqual(loadoutKeys([3, 0, -1, 70000, 1.5, 'x', 65535]), [3, 0, 0, 0, 0, 0, 65535, 0, 0, 0, 0, 0, 0, 0]);
  });

  test('the companion byte', () => {
    assert.deepEqual(companionOf(0x32), { open: 3, chosen: 2, strongest: false });
    assert.deepEqual(companionOf(0x35), { open: 3, chosen: 3, strongest: true });
    assert.deepEqual(companionOf(0x10), { open: 1, chosen: 1, strongest: true });
  });
});
