import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  HealLines, KillMemory, calledLine, deathNews, joinedLine, killLine, leftLine, raiseNews,
} from '../../../web/arena/index.js';
import { lineText } from './line-text.js';

// The player (1, Order) with Ann (2, Order), Bob (3, Chaos), a goblin monster (40) and a
// player whose name holds markup and replacement patterns (5, team 9 counts as neutral).
const players = new Map([
  [1, { name: 'Me', team: 2, characterClass: 0 }],
  [2, { name: 'Ann', team: 2, characterClass: 3 }],
  [3, { name: 'Bob', team: 1, characterClass: 1 }],
  [40, { name: 'Goblin', team: 0, characterClass: 0, monster: 'Goblin' }],
  [5, { name: '<b>$&%s', team: 9, characterClass: 0 }],
]);
const roster = {
  selfId: 1,
  who: (id) => players.get(id),
  departed: (id) => (id === 9 ? 'Gone' : undefined),
  spellName: (id) => ({ 7: 'Fireball' })[id],
};
const text = (answer) => lineText(answer.line.parts);

describe('kill memory', () => {
  test('a doubled death is told once; a raise makes the next one news', () => {
    const memory = new KillMemory();
    assert.equal(memory.death(3), true);
    assert.equal(memory.death(3), false);
    assert.equal(memory.raised(3, 254, 0), false, 'a shrine is no raiser');
    assert.equal(memory.death(3), true);
  });

  test('a kill after a raise by a player says again, once', () => {
    const memory = new KillMemory();
    assert.deepEqual(memory.kill(3), { fresh: true, again: false, raisedBy: null });
    assert.deepEqual(memory.kill(3), { fresh: false, again: false, raisedBy: null });
    assert.equal(memory.raised(3, 2, 0), true);
    assert.deepEqual(memory.kill(3), { fresh: true, again: true, raisedBy: 2 });
    memory.raised(3, 0, 0);
    assert.deepEqual(memory.kill(3), { fresh: true, again: false, raisedBy: null }, 'the raiser was forgotten by the kill');
  });

  test('a raise with source and flag 255 is ignored; leaving forgets all', () => {
    const memory = new KillMemory();
    memory.death(3);
    memory.kill(3);
    assert.equal(memory.raised(3, 255, 255), false);
    assert.equal(memory.death(3), false);
    memory.raised(3, 2, 0);
    memory.forget(3);
    assert.deepEqual(memory.kill(3), { fresh: true, again: false, raisedBy: null });
    assert.equal(memory.players.size, 1);
  });
});

describe('kill lines', () => {
  const cases = [
    ['a kill by the player', { victimId: 3, killerId: 1, spellId: 7 }, false, 'You killed Bob with Fireball!', 'hit'],
    ['a kill again', { victimId: 3, killerId: 2 }, true, 'Ann killed Bob again.', 'kill'],
    ['the player killed', { victimId: 1, killerId: 3 }, false, 'Bob killed you!', 'hurt'],
    ['slain by a monster', { victimId: 1, killerId: 40 }, false, 'You were slain by a Goblin.', 'hurt'],
    ['another slain by a monster', { victimId: 3, killerId: 40 }, false, 'Bob was slain by a Goblin.', 'kill'],
    ['the player slew a monster', { victimId: 40, killerId: 1 }, false, 'You slew a Goblin!', 'hit'],
    ['another slew a monster', { victimId: 40, killerId: 3 }, false, 'Bob slew a Goblin.', 'kill'],
    ['a monster died', { victimId: 40, killerId: 0 }, false, 'A Goblin died.', 'kill'],
    ['the player fell', { victimId: 1, killerId: 0, cause: 1 }, false, 'You fell to your death.', 'hurt'],
    ['another fell', { victimId: 3, killerId: 2, cause: 1 }, false, 'Bob fell to their death.', 'kill'],
    ['fled, the player gets the kill', { victimId: 3, killerId: 1, cause: 2 }, false, 'Bob fled the fight: you get the kill.', 'hit'],
    ['fled, another gets the kill', { victimId: 1, killerId: 3, cause: 2 }, false, 'You fled the fight: Bob gets the kill.', 'hurt'],
    ['cause 3 for the player without a killer', { victimId: 1, killerId: 0, cause: 3 }, false, 'You were caught in an exploding corpse.', 'hurt'],
    ['cause 3 for another, the victim himself', { victimId: 3, killerId: 3, cause: 3 }, false, 'Bob was caught in an exploding corpse.', 'kill'],
    ['cause 3 with the player as killer', { victimId: 3, killerId: 1, cause: 3 }, true, 'Bob was blown up by an exploding corpse: you get the kill again!', 'hit'],
    ['cause 3 on the player', { victimId: 1, killerId: 3, cause: 3 }, false, 'You were blown up by an exploding corpse: Bob gets the kill.', 'hurt'],
    ['no killer', { victimId: 3, killerId: 0, spellId: 7 }, false, 'Bob died with Fireball.', 'kill'],
    ['a teamkill by the player', { victimId: 2, killerId: 1, spellId: 7 }, true, 'You killed your teammate Ann again with Fireball - no kill for it.', 'warn'],
    ['killed by a teammate', { victimId: 1, killerId: 2 }, false, 'Your teammate Ann killed you.', 'hurt'],
    ['a teamkill of others', { victimId: 2, killerId: 2 }, false, 'Ann died.', 'kill'],
    ['an unknown spell is left out', { victimId: 3, killerId: 2, spellId: 999 }, false, 'Ann killed Bob.', 'kill'],
    ['unknown players', { victimId: 77, killerId: 78 }, false, '#78 killed #77.', 'kill'],
    ['a departed player by its remembered name', { victimId: 3, killerId: 9 }, false, 'Gone killed Bob.', 'kill'],
    ['a name with markup and patterns stays as it is', { victimId: 5, killerId: 3, spellId: 7 }, false, 'Bob killed <b>$&%s with Fireball.', 'kill'],
  ];
  for (const [name, kill, again, expected, cls] of cases) {
    test(name, () => {
      const answer = killLine(kill, roster, again);
      assert.equal(text(answer), expected);
      assert.equal(answer.line.cls, cls);
      assert.equal(answer.line.category, 'kills');
    });
  }

  test('references carry the team, teams above 3 as 0', () => {
    const { line } = killLine({ victimId: 5, killerId: 3 }, roster, false);
    assert.deepEqual(line.parts[0], { ref: 3, text: 'Bob', team: 1, characterClass: 1 });
    assert.deepEqual(line.parts[2], { ref: 5, text: '<b>$&%s', team: 0, characterClass: 0 });
  });

  test('a team above 3 is not a team: no teamkill between two such players', () => {
    const odd = { ...roster, selfTeam: 7, who: (id) => ({ 1: { name: 'Me', team: 7, characterClass: 0 }, 6: { name: 'Kit', team: 7, characterClass: 0 } })[id] };
    assert.equal(text(killLine({ victimId: 6, killerId: 1 }, odd, false)), 'You killed Kit!');
  });

  test('toasts and the banner mark', () => {
    const teamkill = killLine({ victimId: 2, killerId: 1 }, roster, false);
    assert.deepEqual(teamkill.toast, { text: 'You killed your teammate Ann', kind: 'bad', unlessShown: false });
    assert.equal(teamkill.forBanner, true);
    assert.deepEqual(killLine({ victimId: 3, killerId: 1 }, roster, true).toast, { text: 'You killed Bob again', kind: 'good', unlessShown: true });
    assert.deepEqual(killLine({ victimId: 40, killerId: 1 }, roster, false).toast, { text: 'You slew a Goblin', kind: 'good', unlessShown: true });
    assert.equal(killLine({ victimId: 3, killerId: 1, cause: 1 }, roster, false).toast, null, 'no toast for a fall');
    const others = killLine({ victimId: 3, killerId: 2 }, roster, false);
    assert.deepEqual([others.toast, others.forBanner], [null, false]);
    assert.equal(killLine({ victimId: 1, killerId: 0 }, roster, false).forBanner, false, 'no other killer');
  });
});

describe('deaths, raises and calls', () => {
  test('death news', () => {
    assert.deepEqual(deathNews({ victimId: 1, killerId: 3 }, roster), { vibrate: 'death', own: true, toast: 'Bob killed you' });
    assert.equal(deathNews({ victimId: 1, killerId: 2 }, roster).toast, 'Your teammate Ann killed you');
    assert.equal(deathNews({ victimId: 1, killerId: 40 }, roster).toast, 'Slain by a Goblin');
    assert.equal(deathNews({ victimId: 1, killerId: 0 }, roster).toast, 'You died');
    assert.equal(deathNews({ victimId: 1, killerId: 1 }, roster).toast, 'You died');
    assert.deepEqual(deathNews({ victimId: 3, killerId: 1 }, roster), { vibrate: 'kill', own: false, toast: null });
    assert.deepEqual(deathNews({ victimId: 3, killerId: 2 }, roster), { vibrate: null, own: false, toast: null });
  });

  test('raise news', () => {
    const other = raiseNews({ targetId: 3, sourceId: 2, flag: 0 }, roster, { byPlayer: true, selfWasDead: false });
    assert.equal(lineText(other.line.parts), 'Ann raises Bob.');
    assert.equal(other.line.cls, 'kill');
    assert.equal(raiseNews({ targetId: 3, sourceId: 2, flag: 0 }, roster, { byPlayer: false, selfWasDead: false }).line, null);
    assert.equal(raiseNews({ targetId: 3, sourceId: 1, flag: 0 }, roster, { byPlayer: true, selfWasDead: false }).line, null, 'the player raised');
    const shrine = raiseNews({ targetId: 1, sourceId: 254, flag: 0 }, roster, { byPlayer: false, selfWasDead: true });
    assert.equal(shrine.toast, 'You tap the power of Order and resurrect!');
    assert.equal(shrine.line.cls, 'warn');
    assert.match(lineText(shrine.line.parts), /^You are in Valhalla, where nobody can be hurt\./);
    const neutral = raiseNews({ targetId: 1, sourceId: 254, flag: 0 }, { ...roster, selfTeam: 12 }, { byPlayer: false, selfWasDead: true });
    assert.equal(neutral.toast, 'You tap the power of your shrine and resurrect!');
    assert.equal(raiseNews({ targetId: 1, sourceId: 2, flag: 0 }, roster, { byPlayer: true, selfWasDead: true }).toast, 'Ann raises you');
    assert.deepEqual(raiseNews({ targetId: 1, sourceId: 255, flag: 255 }, roster, { byPlayer: false, selfWasDead: true }), { line: null, toast: null });
    assert.deepEqual(raiseNews({ targetId: 1, sourceId: 2, flag: 0 }, roster, { byPlayer: true, selfWasDead: false }), { line: null, toast: null });
  });

  test('ghost calls', () => {
    assert.equal(lineText(calledLine({ playerId: 1, targetId: 2, kind: 1 }, roster).line.parts), "You teleport to Ann's ghost.");
    assert.equal(lineText(calledLine({ playerId: 1, targetId: 2, kind: 2 }, roster).line.parts), "You call Ann's ghost to you.");
    const mine = calledLine({ playerId: 2, targetId: 1, kind: 2 }, roster);
    assert.deepEqual([lineText(mine.line.parts), mine.line.cls, mine.toast], ['Ann calls your ghost!', 'exp', 'Ann calls your ghost']);
    const others = calledLine({ playerId: 3, targetId: 77, kind: 2 }, roster);
    assert.deepEqual([lineText(others.line.parts), others.line.cls], ["Bob calls #77's ghost.", 'warn']);
  });

  test('players entering and leaving', () => {
    assert.equal(lineText(joinedLine({ name: 'Ann', team: 2, characterClass: 3 }).parts), 'Ann (Order Cleric) entered the arena.');
    assert.equal(lineText(joinedLine({ name: 'Zed', team: 1, characterClass: 4 }).parts), '[ARCH MAGUS] Zed (Chaos Arch Magus) entered the arena.');
    assert.equal(lineText(joinedLine({ name: '<b>$&', team: 8, characterClass: 99 }).parts), '<b>$& (Neutral Class 99) entered the arena.');
    assert.equal(joinedLine({ name: 'Gob', team: 0, characterClass: 0, monster: 'Goblin' }), null);
    assert.equal(joinedLine({ name: 'Guard', team: 0, characterClass: 0, npc: true }), null);
    assert.equal(lineText(leftLine({ name: 'Ann' }, false).parts), 'Ann left the arena.');
    assert.equal(leftLine({ name: 'Ann' }, true), null);
  });
});

describe('healing lines', () => {
  const take = (log, facts = {}, lines = new HealLines()) => lines.take({ amount: 0, flags: 0, exp: 0, ...log }, roster, { now: 1000, ...facts });

  test('the heal kinds', () => {
    const table = [
      [{ kind: 2, otherId: 2, amount: 25, exp: 4 }, 'You heal Ann for 25 (+4 exp).', 'hit', 'healing'],
      [{ kind: 2, otherId: 2, amount: 25, flags: 1 }, 'You heal Ann for 25 (blast).', 'hit', 'healing'],
      [{ kind: 2, otherId: 1, amount: 10 }, 'You heal yourself for 10.', 'hit', 'healing'],
      [{ kind: 2, otherId: 2, flags: 16 }, 'Ann is already at full health.', 'hit', 'healing'],
      [{ kind: 2, otherId: 1, flags: 16 }, 'You are already at full health.', 'hit', 'healing'],
      [{ kind: 3, otherId: 1, amount: 10 }, 'You heal yourself for 10.', 'hit', 'healing'],
      [{ kind: 3, otherId: 2, amount: 12, flags: 1 }, 'Ann heals you for 12 (blast).', 'exp', 'combat'],
      [{ kind: 3, otherId: 0, amount: 5 }, 'You are healed for 5.', 'exp', 'combat'],
      [{ kind: 6, otherId: 3, exp: 30 }, 'You raised Bob (+30 exp).', 'hit', 'healing'],
      [{ kind: 7, otherId: 2 }, 'You are raised by Ann.', 'exp', 'combat'],
      [{ kind: 3, otherId: 5, amount: 1 }, '<b>$&%s heals you for 1.', 'exp', 'combat'],
    ];
    for (const [log, expected, cls, category] of table) {
      const { line } = take(log);
      assert.deepEqual([lineText(line.parts), line.cls, line.category], [expected, cls, category], JSON.stringify(log));
    }
    assert.deepEqual(take({ kind: 0, otherId: 2, amount: 5 }), { line: null, note: null });
  });

  test('healing a teammate at full health: the line and the note', () => {
    const answer = take({ kind: 2, otherId: 2, flags: 16 });
    assert.equal(lineText(answer.line.parts), 'Ann is already at full health.');
    assert.deepEqual(answer.note, { text: 'Ann: full health', cls: 'full', ms: 1600 });
  });

  test('heal notes: not for area heals, not when the hit text showed the heal', () => {
    assert.deepEqual(take({ kind: 2, otherId: 2, amount: 25 }).note, { text: 'Healed Ann +25', cls: '', ms: 1600 });
    assert.equal(take({ kind: 2, otherId: 2, amount: 25, flags: 1 }).note, null);
    assert.equal(take({ kind: 2, otherId: 2, amount: 25 }, { hitTextShowedHeal: true }).note, null);
    assert.equal(take({ kind: 2, otherId: 1, amount: 25 }).note, null);
  });

  test('three heal misses within 3 seconds write one line; the note once a second when on', () => {
    const lines = new HealLines();
    const miss = (now, missNotes = true) => take({ kind: 2, otherId: 0, flags: 32 }, { now, missNotes }, lines);
    const first = miss(1000);
    assert.equal(lineText(first.line.parts), 'Your heal missed - nobody under your crosshair.');
    assert.equal(first.line.cls, 'warn');
    assert.deepEqual(first.note, { text: 'Missed', cls: 'full miss', ms: 1000 });
    const second = miss(1500);
    assert.deepEqual([second.line, second.note], [null, null]);
    const third = miss(2100);
    assert.equal(third.line, null);
    assert.equal(third.note.text, 'Missed');
    assert.notEqual(miss(4000, false).line, null, '3 s after the first');
    assert.equal(miss(5100, false).note, null, 'notes off');
  });
});
