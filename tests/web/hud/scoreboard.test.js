import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ordinal } from '../../../web/hud/number-words.js';
import { playerOrder, secondsLeft } from '../../../web/hud/match-table.js';
import { betaScoreboardModel, scoreboardModel } from '../../../web/hud/scoreboard-model.js';
import { AT, context, player, table } from './match-fixture.js';

describe('ordinals', () => {
  test('the suffix follows the last digit, except 11, 12 and 13 of each hundred', () => {
    const cases = [[1, '1st'], [2, '2nd'], [3, '3rd'], [4, '4th'], [11, '11th'], [12, '12th'], [13, '13th'],
      [21, '21st'], [22, '22nd'], [23, '23rd'], [100, '100th'], [101, '101st'], [111, '111th'], [112, '112th'], [0, '0th']];
    for (const [n, text] of cases) assert.equal(ordinal(n), text);
  });
});

describe('match table', () => {
  test('seconds left count down from the time the table came, never below 0', () => {
    const cases = [[30, 0, 30], [30, 1, 30], [30, 1000, 29], [30, 1001, 29], [30, 29_500, 1], [30, 30_000, 0], [30, 90_000, 0]];
    for (const [seconds, elapsed, left] of cases) assert.equal(secondsLeft(seconds, AT, AT + elapsed), left, `${seconds} s after ${elapsed} ms`);
  });

  test('equal scores and kills order by fewer deaths', () => {
    const players = [player(1, 1, { score: 3, kills: 4, deaths: 3 }), player(2, 1, { score: 3, kills: 4, deaths: 2 }),
      player(3, 1, { score: 3, kills: 5, deaths: 9 }), player(4, 1, { score: 4, kills: 0, deaths: 9 })];
    assert.deepEqual(players.sort(playerOrder).map((row) => row.id), [4, 3, 2, 1]);
  });
});

describe('scoreboard', () => {
  test('two bots hidden: only players listed, the line counts them, the footer still sums them', () => {
    const model = scoreboardModel(table(), context());
    assert.deepEqual(model.groups.map((group) => group.name), ['Chaos', 'Order'], 'a closed shrine without players has no table');
    const [chaos, order] = model.groups;
    assert.deepEqual(chaos.rows.map((row) => [row.rank, row.name]), [[1, 'Ann'], [3, 'Brogan']], 'ranks count the bots');
    assert.equal(chaos.hiddenText, '2 bots hidden (Options: Show bots on the scoreboard)');
    assert.equal(chaos.footer.label, 'Chaos (4)');
    assert.equal(chaos.footer.kills, 20);
    assert.equal(chaos.footer.damage, 3840);
    assert.equal(order.hiddenText, '');
    assert.deepEqual(order.rows.map((row) => row.name), ['Dorn', 'Cass'], 'equal score and kills: fewer deaths first');
    assert.match(model.footnote, /Players only: Options -> Show bots on the scoreboard\.$/);
  });

  test('one hidden bot reads in the singular; shown bots are listed and the note goes', () => {
    const one = table({ players: table().players.filter((row) => row.id !== 6) });
    assert.equal(scoreboardModel(one, context()).groups[0].hiddenText, '1 bot hidden (Options: Show bots on the scoreboard)');
    const shown = scoreboardModel(table(), context({ showBots: true }));
    assert.deepEqual(shown.groups[0].rows.map((row) => row.name), ['Ann', 'Grub', 'Brogan', 'Snik']);
    assert.equal(shown.groups[0].hiddenText, '');
    assert.doesNotMatch(shown.footnote, /Players only/);
  });

  test('a bot that is the player himself stays listed', () => {
    const model = scoreboardModel(table(), context({ me: 5 }));
    assert.deepEqual(model.groups[0].rows.map((row) => row.name), ['Ann', 'Grub', 'Brogan']);
    assert.equal(model.groups[0].hidden, 1);
  });

  test('status lines, first that applies', () => {
    const cases = [
      [{}, {}, 'Time left 00:12:33', 0],
      [{ remaining: 3725 }, {}, 'Time left 01:02:04', 0],
      [{ flags: 2 }, {}, 'Matches do not end in this arena', 0],
      [{ state: 3, countdown: 20 }, {}, 'Chaos has conquered all shrines - the match ends in 19 s', 1],
      [{ state: 5, countdown: 20 }, { mode: 4 }, 'Order is the last team standing - the match ends in 19 s', 2],
      [{ state: 1, winner: 2 }, {}, 'Order won - next match in 29 s', 2],
      [{ state: 1, winner: 0 }, {}, 'A draw - next match in 29 s', 0],
      [{ state: 1 }, { mode: 3 }, 'Ann tops it - next match in 29 s', 0],
      [{ state: 1 }, { mode: 3, me: 1 }, 'You top it - next match in 29 s', 0],
      [{ state: 1, players: [] }, { mode: 3 }, 'Over - next match in 29 s', 0],
    ];
    for (const [tableFields, contextFields, text, team] of cases) {
      assert.deepEqual(scoreboardModel(table(tableFields), context(contextFields)).status, { text, team });
    }
  });

  test('the head, the limits and the shrines', () => {
    const model = scoreboardModel(table({ killLimit: 25, flags: 5 }), context());
    assert.equal(model.head, 'Eastmarch - match 12');
    assert.equal(model.limits, 'Time limit 20 min - kill limit 25 - no bots this match (/bots on) - too few in match: no experience');
    assert.deepEqual(model.shrines, ['Chaos shrine: Undamaged', 'Order shrine: Damaged (62%)']);
    assert.equal(model.pools, 'Pools: Chaos 1 Order 0 Neutral 2');
    const states = scoreboardModel(table({ shrines: [{ team: 1, kind: 2, bias: 0 }, { team: 2, kind: 0, bias: 0 }] }), context({ pools: [3, 0, 0, 0] }));
    assert.deepEqual(states.shrines, ['Chaos shrine: Indestructible', 'Order shrine: Destroyed']);
    assert.equal(states.pools, '', 'no pool held by a team');
  });

  test('rows carry the level sync, the marks and the bot skills', () => {
    const model = scoreboardModel(table(), context({ showBots: true, ascensionOf: (id) => (id === 1 ? '✦2' : '') }));
    const dorn = model.groups[1].rows[0];
    assert.equal(dorn.level, '12 (30)');
    assert.equal(dorn.levelTitle, 'Level sync: plays as level 12, real level 30');
    assert.equal(model.groups[0].rows[0].ascension, '✦2');
    assert.equal(model.groups[0].rows[1].bot, true);
    assert.equal(model.groups[0].rows[3].dead, true);
  });

  test('a free for all: one table, the player\'s place, or none before he is in the table', () => {
    const model = scoreboardModel(table(), context({ mode: 3, showBots: true }));
    assert.deepEqual(model.groups.map((group) => [group.name, group.rows.length]), [['Everyone', 6]]);
    assert.equal(model.freeForAll, 'Free for all: no teams, everyone is an enemy. You are 3rd of 6.');
    assert.equal(scoreboardModel(table(), context({ mode: 3, me: 40 })).freeForAll, 'Free for all: no teams, everyone is an enemy.');
  });

  test('the new layout: counts, decided states, team headings and columns', () => {
    const model = betaScoreboardModel(table(), context());
    assert.equal(model.sub, 'Conquest ◆ Match 12');
    assert.equal(model.players, '4 players', 'bots not counted');
    assert.equal(model.clock, '00:12:33');
    assert.equal(model.decided, null);
    assert.deepEqual(model.groups.map((group) => [group.heading, group.shrine, group.hiddenText]), [
      ['Chaos', { shrine: 'Shrine 100%', down: false, pools: '1 pool' }, '2 bots hidden'],
      ['Order', { shrine: 'Shrine 62%', down: false, pools: '0 pools' }, ''],
    ]);
    assert.equal(model.neutralPools, '2 neutral pools');
    assert.equal(model.columns.length, 8);
    assert.equal(betaScoreboardModel(table(), context({ detailed: true })).columns.length, 12);
    const ended = betaScoreboardModel(table({ state: 1, winner: 1 }), context());
    assert.deepEqual([ended.decided, ended.clock], [{ text: 'Chaos won', team: 1 }, 'Next in 29 s']);
    const conquered = betaScoreboardModel(table({ state: 4, countdown: 9 }), context());
    assert.deepEqual([conquered.decided, conquered.clock], [{ text: 'Balance conquered every shrine', team: 3 }, 'Ends in 8 s']);
    const ffa = betaScoreboardModel(table({ state: 1 }), context({ mode: 3 }));
    assert.deepEqual([ffa.decided.text, ffa.groups[0].heading, ffa.groups[0].shrine, ffa.neutralPools], ['Match over', 'Everyone (free for all)', null, '']);
  });
});
