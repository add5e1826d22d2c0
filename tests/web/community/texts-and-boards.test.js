import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  bigNumberText, clockText, durationText, kdText, ordinal, rankedBoardView, readFeatsTab, readLeaderboardChoice, myCharactersView,
  waitText, weekLeftText, minutesText, ascensionView,
} from '../../../web/community/rules/index.js';
import { personalBestText } from '../../../web/hud/match-results.js';

describe('time texts', () => {
  test('durations are minutes rounded up, with days or hours in front', () => {
    for (const [seconds, text] of [[61, '2m'], [60, '1m'], [0, '0m'], [-30, '0m'], [Number.NaN, '0m'], [3600, '1h 0m'], [3661, '1h 2m'],
      [25 * 3600, '1d 1h'], [86399, '1d 0h']]) {
      assert.equal(durationText(seconds), text, `${seconds} s`);
    }
  });

  test('clocks show minutes and two-digit seconds, with hours when there are any', () => {
    for (const [seconds, text] of [[754, '12:34'], [3754, '1:02:34'], [0, '0:00'], [59.6, '1:00'], [-5, '0:00'], [600, '10:00'], [36000, '10:00:00']]) {
      assert.equal(clockText(seconds), text, `${seconds} s`);
    }
  });

  test('the match results and the Chronicle write a fastest win the same way', () => {
    assert.equal(personalBestText({ stat: 10, value: 754, previous: 3754 }), 'Fastest win 12:34 (was 1:02:34)');
  });

  test('waits, week ends and lengths', () => {
    assert.deepEqual([waitText(59), waitText(60), waitText(61), waitText(-1)], ['59 s', '1 min', '2 min', '0 s']);
    assert.deepEqual([weekLeftText(90000), weekLeftText(7200), weekLeftText(20), weekLeftText(-5)], ['1 d 1 h', '2 h', '1 min', '1 min']);
    assert.deepEqual([minutesText(120), minutesText(60), minutesText(90), minutesText(1)], ['2 hours', '1 hour', '90 minutes', '1 minute']);
  });
});

describe('number texts', () => {
  test('ordinals', () => {
    for (const [n, text] of [[1, '1st'], [2, '2nd'], [3, '3rd'], [4, '4th'], [11, '11th'], [12, '12th'], [13, '13th'], [21, '21st'], [22, '22nd'], [111, '111th'], [112, '112th']]) {
      assert.equal(ordinal(n), text);
    }
  });

  test('kills per death', () => {
    for (const [kills, deaths, text] of [[12, 0, '12.00*'], [0, 0, '-'], [7, 2, '3.50'], [0, 3, '0.00'], [1, 3, '0.33']]) {
      assert.equal(kdText(kills, deaths), text, `${kills}/${deaths}`);
    }
  });

  test('big numbers: written out below a million, then millions', () => {
    for (const [n, text] of [[999999, '999,999'], [1000000, '1.00M'], [2500000, '2.50M'], [9999999, '10.00M'], [25000000, '25.0M'], [0, '0'], [Number.NaN, '0']]) {
      assert.equal(bigNumberText(n), text, String(n));
    }
  });
});

describe('remembered tabs', () => {
  test('the leaderboard falls back to level and all classes', () => {
    for (const [stored, choice] of [
      [null, { tab: 'level', cls: 0 }],
      ['not json', { tab: 'level', cls: 0 }],
      ['{"tab":"kd","cls":7}', { tab: 'kd', cls: 7 }],
      ['{"tab":"fame","cls":5}', { tab: 'level', cls: 0 }],
      ['{"tab":"records","cls":"2"}', { tab: 'records', cls: 0 }],
      ['[1,2]', { tab: 'level', cls: 0 }],
    ]) {
      assert.deepEqual(readLeaderboardChoice(stored), choice, String(stored));
    }
  });

  test('the feats panel falls back to earned', () => {
    assert.deepEqual(['next', 'all', 'earned', 'best', '', null].map(readFeatsTab), ['next', 'all', 'earned', 'earned', 'earned', 'earned']);
  });
});

describe('leaderboard views', () => {
  const rows = [
    { position: 1, name: 'Zed', class: 0, level: 20, team: 1, flags: 0, experience: 2500000, kills: 12, deaths: 0, botKills: 3, matches: 10, wins: 7, losses: 2, draws: 1 },
    { position: 2, name: 'Mira', class: 3, level: 18, team: 2, flags: 1, experience: 999999, kills: 0, deaths: 0, botKills: 0, matches: 0, wins: 0, losses: 0, draws: 0 },
  ];

  test('a ranked board: status, columns, own row and the filter', () => {
    const view = rankedBoardView('level', 0, { rows, total: 40, age: 12 });
    assert.equal(view.status, 'Level · All classes · top 2 of 40 · as of 12 s ago');
    assert.equal(view.columns[view.sorted], 'Level');
    assert.deepEqual(view.rows[0].cells.slice(0, 5), ['1', 'Zed', 'Magician', '20', '2.50M']);
    assert.equal(view.rows[0].cells.at(-1), '70%');
    assert.equal(view.rows[1].cells[1], 'Mira (yours)');
    assert.equal(view.rows[1].cells[4], '999,999');
    assert.deepEqual(view.rows[1].cells.slice(-2), ['0-0-0', '-']);
    const filtered = rankedBoardView('level', 0, { rows, total: 2 }, 'MI');
    assert.deepEqual(filtered.rows.map((row) => row.cells[1]), ['Mira (yours)']);
    assert.equal(rankedBoardView('level', 0, { rows, total: 2 }, 'q').empty, 'No name matches.');
  });

  test('empty boards and their texts', () => {
    assert.equal(rankedBoardView('kd', 4, { rows: [], total: 0 }).status, 'K/D · Cleric');
    assert.equal(rankedBoardView('kd', 4, { rows: [] }).empty, 'Nobody has 10 player kills + deaths yet.');
    assert.equal(rankedBoardView('winrate', 0, { rows: [] }).empty, 'Nobody has 5 counted matches yet.');
    assert.equal(rankedBoardView('kills', 0, { rows: [] }).empty, 'Nobody on this board yet - be the first.');
    assert.ok(!rankedBoardView('kills', 0, { rows }).columns.includes('Experience'));
  });

  test('an Arch Magus card has no statistics and no Chronicle', () => {
    const view = myCharactersView([{ slot: 0, name: 'Old', class: 4, level: 30 }, { slot: 1, name: 'New', class: 0, level: 3, kills: 2, deaths: 1, rank: 5, classRank: 2 }], 30);
    assert.equal(view.status, 'Your 2 characters');
    assert.equal(view.cards[0].chronicle, false);
    assert.deepEqual(view.cards[0].stats, []);
    assert.match(view.cards[0].archNote, /^An Arch Magus's matches/);
    assert.equal(view.cards[1].places, '#5 overall · #2 Magician');
    assert.equal(myCharactersView([], 30).status, 'No characters yet: make one in the study.');
  });

  test('the week Ascension board', () => {
    const view = ascensionView({ rows: [], cap: 30 }, { week: true, cls: 0 });
    assert.equal(view.empty, 'Nobody has earned experience at level 30 this week yet.');
    assert.match(view.note, /At most 2 characters an account\. .* Ascension 50 is the highest\.$/);
  });
});
