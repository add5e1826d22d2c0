import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { LeaveKey, crosshairAlly, entryLines, ghostView, targetName, valhallaView } from '../../../web/arena/index.js';

describe('ghost and Valhalla views', () => {
  test('the ghost text with the wait rounded up, or the fallen shrine', () => {
    assert.equal(ghostView({ dead: false }), null);
    assert.equal(ghostView({ dead: true, ownShrine: { id: 1, bias: 30 }, respawnWaitMs: 2100 }),
      "You are a ghost.\nPress E to call on your shrine's power (in 3 s): you rise in Valhalla.");
    assert.equal(ghostView({ dead: true, ownShrine: { id: 1, bias: 30 }, respawnWaitMs: 0 }),
      "You are a ghost.\nPress E to call on your shrine's power: you rise in Valhalla.");
    assert.equal(ghostView({ dead: true, ownShrine: { id: 1, bias: 0 } }),
      'You are a ghost. Your shrine has fallen.\nYou rise with the next match (or when a Cleric raises you).');
    assert.match(ghostView({ dead: true, ownShrine: { id: 255, bias: 0 } }), /^You are a ghost\.\nPress E/, 'no shrine at all');
  });

  test('Valhalla', () => {
    assert.match(valhallaView({ dead: false, inValhalla: true }), /^In Valhalla\nNobody can be hurt here\./);
    assert.equal(valhallaView({ dead: true, inValhalla: true }), null);
    assert.equal(valhallaView({ dead: false, inValhalla: false }), null);
  });
});

describe('the target under the crosshair', () => {
  test('names, classes, levels and teams', () => {
    assert.deepEqual(targetName({ name: 'Ann', team: 2, characterClass: 3, level: 40, ascension: 2, dead: false }), { text: 'Ann - Cleric 40✦2', cls: 't2' });
    assert.deepEqual(targetName({ name: 'Zed', team: 9, characterClass: 4, level: 60, dead: true }), { text: '[ARCH MAGUS] Zed (dead) - Arch Magus 60', cls: 't0' });
    assert.equal(targetName({ name: 'Wraith', team: 0, characterClass: 0, level: 1, dead: false, plateText: 'Wraith 40%' }).text, 'Wraith 40%');
    assert.equal(targetName({ name: 'Gob', team: 0, characterClass: 0, level: 1, dead: false, goblin: { hp: 1, maxHp: 500 } }).text, 'Gob 1%');
    assert.equal(targetName({ name: 'Gob', team: 0, characterClass: 0, level: 1, dead: false, goblin: { hp: 1, maxHp: 0 } }).text, 'Gob');
    assert.equal(targetName({ name: '<b>$&', team: 1, characterClass: 0, level: 3, dead: false }).text, '<b>$& - Magician 3');
  });

  test('the ally crosshair', () => {
    const facts = { teamMarks: true, freeForAll: false, selfTeam: 2 };
    assert.equal(crosshairAlly(facts, { team: 2 }), true);
    assert.equal(crosshairAlly(facts, { team: 1 }), false);
    assert.equal(crosshairAlly(facts, { team: 2, monster: true }), false);
    assert.equal(crosshairAlly({ ...facts, freeForAll: true }, { team: 2 }), false);
    assert.equal(crosshairAlly({ ...facts, teamMarks: false }, { team: 2 }), false);
    assert.equal(crosshairAlly({ ...facts, selfTeam: 7 }, { team: 7 }), false, 'teams above 3 are no team');
    assert.equal(crosshairAlly(facts, null), false);
  });
});

describe('entering and leaving', () => {
  test('the entry lines', () => {
    const base = { title: 'Tower', team: 1, freeForAll: false, minimapKey: 'N', conquest: true, touch: false };
    assert.deepEqual(entryLines(base), ['Entered Tower as Chaos. H: keys, N: minimap.']);
    assert.deepEqual(entryLines({ ...base, map: 'Crypt', team: 0, freeForAll: true, conquest: false, modeTip: 'Kill the most to win' }),
      ['Entered Tower - Crypt as Neutral (free for all: everyone is an enemy). H: keys, N: minimap.', 'Kill the most to win.']);
    assert.equal(entryLines({ ...base, team: 0 })[0], 'Entered Tower as Neutral. H: keys, N: minimap.');
    assert.match(entryLines({ ...base, touch: true })[1], /^Touch: the left thumb moves/);
  });

  test('the leave key asks again within 3 s while a match runs', () => {
    const key = new LeaveKey();
    const facts = { confirm: true, matchRunning: true, key: 'L' };
    assert.deepEqual(key.press(1000, facts), { leave: false, notice: 'Press L again to leave the match' });
    assert.deepEqual(key.press(4000, facts), { leave: true, notice: null });
    assert.equal(key.press(5000, facts).leave, false);
    assert.equal(key.press(8001, facts).leave, false, 'too late: asks again');
    assert.equal(key.press(8002, facts).leave, true);
    assert.equal(new LeaveKey().press(0, { ...facts, confirm: false }).leave, true);
    assert.equal(new LeaveKey().press(0, { ...facts, matchRunning: false }).leave, true);
  });
});
