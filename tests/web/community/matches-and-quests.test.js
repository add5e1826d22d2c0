import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  RerollConfirm, capChoices, cleanJoinCode, hostRequest, hostRefusal, inviteNames, inviteReport, lengthChoices, matchClock,
  membersOf, privateInfo, privateWarning, questRows, seasonFraction, seasonLine, questKind, botsPerTeamChoices,
} from '../../../web/community/rules/index.js';

const choices = (overrides) => ({
  arenaId: 181, mode: 0, public: false, botsOn: false, levelCap: 0, botsPerTeam: 0, botLevel: 0, rules: [], teamSize: 0, minutes: 30, ...overrides,
});

describe('host requests', () => {
  for (const [name, given, sent] of [
    ['public Two teams, bots on, Tougher, cap 20', { mode: 1, public: true, botsOn: true, botLevel: 1, levelCap: 20, teamSize: 6, minutes: 45 },
      { arenaId: 181, mode: 81, bots: 41, code: '', teamSize: 6, matchMinutes: 45 }],
    ['all three rules in Conquest', { rules: ['nsb', 'ndb', 'nbb'], botsPerTeam: 3 }, { arenaId: 181, mode: 0, bots: 3, code: '#7', teamSize: 0, matchMinutes: 0 }],
    ['two rules fit as text', { rules: ['nbb', 'ndb'] }, { arenaId: 181, mode: 0, bots: 0, code: 'ndb+nbb', teamSize: 0, matchMinutes: 0 }],
    ['no shrine biasing is dropped outside Conquest and Two teams', { mode: 2, rules: ['ndb', 'nbb', 'nsb'] },
      { arenaId: 181, mode: 2, bots: 0, code: 'ndb+nbb', teamSize: 0, matchMinutes: 0 }],
    ['Free for all at its default 15 minutes', { mode: 3, minutes: 15, public: true, botsOn: true, botLevel: 2 },
      { arenaId: 181, mode: 99, bots: 1, code: '', teamSize: 0, matchMinutes: 0 }],
    ['public with bots off sends the default team size', { public: true, botsOn: false, teamSize: 10, levelCap: 15 },
      { arenaId: 181, mode: 64, bots: 30, code: '', teamSize: 0, matchMinutes: 0 }],
    ['private sends no team size and its bots a team', { botsPerTeam: 8, teamSize: 12, botLevel: 2, minutes: 60 },
      { arenaId: 181, mode: 32, bots: 8, code: '', teamSize: 0, matchMinutes: 60 }],
  ]) {
    test(name, () => assert.deepEqual(hostRequest(choices(given)), sent));
  }

  test('lengths by mode, the default first', () => {
    assert.deepEqual(lengthChoices(3).map((c) => c.label), ['15 minutes (default)', '30 minutes']);
    assert.deepEqual(lengthChoices(0).map((c) => c.minutes), [30, 45, 60]);
  });

  test('level caps for hosts of level 12 and 22', () => {
    const twelve = capChoices(12);
    assert.deepEqual(twelve.caps.map((c) => [c.label, c.disabled]), [['Any', false], ['Up to 10', true], ['Up to 15', false], ['Up to 20', false], ['Up to 25', false]]);
    assert.equal(twelve.preselected, 20);
    assert.equal(capChoices(22).preselected, 0);
    assert.deepEqual(capChoices(22).caps.filter((c) => !c.disabled).map((c) => c.cap), [0, 25]);
  });

  test('bots a team', () => {
    assert.deepEqual(botsPerTeamChoices(8, 0).map((c) => c.label).filter((_, at) => [0, 1, 8].includes(at)), ['None', '1 a team', '8 a team (8v8v8)']);
    assert.equal(botsPerTeamChoices(2, 3)[2].label, '6 in all');
  });
});

describe('join codes and invitations', () => {
  test('codes are cleaned before they are cut', () => {
    for (const [typed, sent] of [['k7-qf3m', 'K7QF3M'], ['K7 - QF - 3M', 'K7QF3M'], ['ab12cd34ef', 'AB12CD'], ['  -- ', ''], ['é1-2', '12']]) {
      assert.equal(cleanJoinCode(typed), sent, typed);
    }
  });

  test('names split at commas, semicolons and blanks, at most 11', () => {
    assert.deepEqual(inviteNames('ann, bo;cy  dee,,'), ['ann', 'bo', 'cy', 'dee']);
    assert.equal(inviteNames(Array.from({ length: 14 }, (_, i) => `p${i}`).join(',')).length, 11);
  });

  test('invitation notes are shown together, red on a refusal or a missing answer', () => {
    assert.deepEqual(inviteReport(['ann', 'bo'], [{ ok: true, note: 'ann invited.' }, { ok: false, note: 'bo is not online.' }]), { text: 'ann invited. bo is not online.', bad: true });
    assert.deepEqual(inviteReport(['ann', 'bo'], [{ ok: true, note: 'ann invited.' }, null]), { text: 'ann invited. bo: no answer', bad: false });
    assert.equal(inviteReport(['ann'], [{ ok: true, note: 'ann invited.' }]).bad, false);
  });

  test('members, the state and the refusals', () => {
    assert.deepEqual(membersOf('Host:7,Ann:4,Bo:0').map((m) => [m.name, m.host, m.where]), [['Host', true, 'in the match'], ['Ann', false, 'online'], ['Bo', false, 'offline']]);
    const info = privateInfo({ canHost: 1, cooldownS: 90, maxActive: 4, maps: [{ arenaId: 181, modes: 0b1011, title: 'Fort' }] });
    assert.deepEqual(info.maps[0].modes, [0, 1, 3]);
    assert.equal(hostRefusal(info, false, 90), 'Your last private match ran its full time: you can host again in 2 min. Someone else may host one meanwhile.');
    assert.equal(hostRefusal(info, false, 0), '');
    assert.equal(hostRefusal(privateInfo({ publicMax: 0 }), true, 0), 'Public matches are closed right now.');
    assert.equal(hostRefusal(privateInfo({ publicMax: 3, publicActive: 3, maps: [{}] }), true, 0), 'All 3 public matches are in use. Join one from the list, or try again when one ends.');
  });

  test('the in-match clock', () => {
    assert.deepEqual(matchClock(false, 1800), { text: 'Private · 30:00 left', soon: false });
    assert.equal(matchClock(true, 601), null);
    assert.deepEqual(matchClock(true, 300), { text: 'Player-made · 5:00 left', soon: true });
  });

  test('the warnings pushed about the match shown', () => {
    const note = 'Your private match ends in 5 minutes.';
    for (const [name, state, arenaId, shown] of [
      ['a warning about this match', { flags: 8, arenaId: 181, note: `  ${note} ` }, 181, note],
      ['with the ended flag beside it', { flags: 8 | 16, arenaId: 181, note }, 181, note],
      ['an answer to the page\'s own request', { flags: 1 | 8, arenaId: 181, note }, 181, null],
      ['an invitation', { flags: 4, arenaId: 181, note }, 181, null],
      ['another match', { flags: 8, arenaId: 182, note }, 181, null],
      ['no match named', { flags: 8, arenaId: 0, note }, 0, null],
      ['an empty note', { flags: 8, arenaId: 181, note: '   ' }, 181, null],
      ['no state', null, 181, null],
    ]) assert.equal(privateWarning(state, arenaId), shown, name);
  });
});

describe('quests', () => {
  const quest = (overrides) => ({ kind: 0, flags: 0, class: 255, progress: 2, target: 5, points: 10, label: 'Get 5 kills', ...overrides });

  test('who can reroll', () => {
    const state = { flags: 1, rerolls: 0, quests: [quest({ flags: 1 }), quest({ flags: 8, label: 'Win 2' }), quest({}), quest({ flags: 2 | 8, label: 'Weekly' })] };
    const { dailies, weeklies } = questRows(state);
    assert.deepEqual(dailies.map((q) => q.canReroll), [false, true, false]);
    assert.equal(weeklies[0].canReroll, false);
    assert.deepEqual(questRows({ ...state, rerolls: 1 }).dailies.map((q) => q.canReroll), [false, true, true]);
    assert.deepEqual(questRows({ ...state, flags: 0, rerolls: 1 }).dailies.map((q) => q.canReroll), [false, false, false]);
    assert.equal(questKind(99).id, 'kills');
  });

  test('the season line and its bar never divide by nothing', () => {
    assert.equal(seasonLine({ flags: 128 }).rank, 'Season ranks are off; turn them on in Settings.');
    assert.equal(seasonLine({ flags: 128 }).bar, null);
    const line = seasonLine({ flags: 64, rank: 2, ranks: 10, points: 150, rankPoints: 100, nextPoints: 300, nextTitle: 'Adept' });
    assert.equal(line.rank, 'Rank 2 of 10 - 150 points (hidden from others)');
    assert.equal(line.next, 'Next: rank 3 "Adept" at 300 (150 to go)');
    assert.equal(line.bar, 0.25);
    assert.equal(seasonLine({ rank: 10, ranks: 10, points: 5000 }).next, 'The highest rank this season!');
    assert.deepEqual([seasonFraction(100, 100, 100), seasonFraction(50, 100, 300), seasonFraction(900, 100, 300)], [1, 0, 1]);
  });
});

describe('the reroll confirmation', () => {
  const row = { index: 2, label: 'Get 5 kills', free: false, canReroll: true };

  test('a confirm within 300 ms is ignored, later it rerolls', () => {
    const confirm = new RerollConfirm();
    assert.ok(confirm.arm(row, 1000));
    assert.equal(confirm.confirm(1299), null);
    assert.ok(confirm.isArmed(1299));
    assert.equal(confirm.confirm(1300), 2);
    assert.equal(confirm.isArmed(1300), false);
  });

  test('the arming lapses after 5 s', () => {
    const confirm = new RerollConfirm();
    confirm.arm(row, 0);
    assert.ok(confirm.isArmed(4999));
    assert.equal(confirm.lapsesAt(), 5000);
    assert.equal(confirm.confirm(5000), null);
    assert.equal(confirm.armed, null);
  });

  test('weeklies and quests that cannot be rerolled arm nothing', () => {
    const confirm = new RerollConfirm();
    assert.equal(confirm.arm({ ...row, canReroll: false }, 0), false);
    assert.equal(confirm.arm({ ...row, weekly: true }, 0), false);
  });

  test('the Modern row: the keys that disarm and those it leaves alone', () => {
    for (const [key, armed, further] of [
      ['Escape', false, false], ['ArrowUp', false, false], ['ArrowDown', false, false], ['x', false, false], ['m', false, false],
      ['Enter', true, true], [' ', true, true], ['Tab', true, true], ['q', true, true], ['ArrowRight', true, false],
    ]) {
      const confirm = new RerollConfirm();
      confirm.arm(row, 0);
      const outcome = confirm.key(key, 'modern', 100);
      assert.equal(confirm.armed !== null, armed, key);
      assert.equal(outcome.further, further, key);
    }
  });

  test('the Classic box: Enter presses the focused button, R does nothing, other keys disarm and go on', () => {
    const confirm = new RerollConfirm();
    confirm.arm(row, 0);
    assert.deepEqual(confirm.key('r', 'classic', 10), { changed: false, further: false, reroll: null });
    confirm.key('ArrowRight', 'classic', 10);
    assert.equal(confirm.focus, 'confirm');
    assert.equal(confirm.key('Enter', 'classic', 200).reroll, null, 'too soon');
    assert.ok(confirm.armed);
    assert.equal(confirm.key('Enter', 'classic', 400).reroll, 2);
    confirm.arm(row, 1000);
    assert.equal(confirm.focus, 'cancel');
    assert.equal(confirm.key('Enter', 'classic', 2000).reroll, null);
    assert.equal(confirm.armed, null, 'Cancel disarms');
    confirm.arm(row, 3000);
    assert.deepEqual(confirm.key('ArrowDown', 'classic', 3100), { changed: true, further: true, reroll: null });
  });
});
