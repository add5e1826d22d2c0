import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { playerListModel } from '../../../web/hud/player-list.js';
import { deadFor, deadList, nextRosterMode, noGhostToCall, rosterKeyMessage, rosterMode, teamLine, teamSummary } from '../../../web/hud/roster.js';

const NOW = 100_000;
const entry = (id, name, team, fields = {}) => ({
  id, name, team, dead: false, bot: false, me: false, cls: 'Magician', level: 10, deadSince: 0, exact: true, calledAt: 0, ...fields,
});

describe('player list rules', () => {
  test('"auto" is full up to 24 people and compact from 25; other settings hold', () => {
    const cases = [['auto', 24, 'full'], ['auto', 25, 'compact'], ['', 3, 'full'], ['bogus', 40, 'compact'],
      ['full', 40, 'full'], ['compact', 2, 'compact'], ['dead', 2, 'dead'], ['hidden', 2, 'hidden']];
    for (const [setting, people, mode] of cases) assert.equal(rosterMode(setting, people), mode, `${setting} ${people}`);
    assert.deepEqual(['full', 'compact', 'dead', 'hidden'].map(nextRosterMode), ['compact', 'dead', 'hidden', 'full']);
    assert.equal(rosterKeyMessage('dead'), 'Player list: Dead only');
    assert.equal(noGhostToCall({ callDeadS: 5, callAgainS: 20 }), 'There is no ghost of your team to call (dead 5 s, not called in the last 20 s).');
  });

  test('the dead: own side first, then by team, the longest dead first, then by name', () => {
    const entries = [
      entry(1, 'Me', 1, { me: true, dead: true, deadSince: NOW - 30_000 }),
      entry(2, 'Ann', 1, { dead: true, deadSince: NOW - 4000 }),
      entry(3, 'Bo', 1, { dead: true, deadSince: NOW - 5000 }),
      entry(4, 'Cy', 1, { dead: true, deadSince: NOW - 9000, calledAt: NOW - 19_999 }),
      entry(5, 'Di', 1, { dead: true, deadSince: NOW - 9000, calledAt: NOW - 20_000 }),
      entry(6, 'Ed', 2, { dead: true, deadSince: NOW - 60_000 }),
      entry(7, 'Al', 3, { dead: true, deadSince: NOW - 1000 }),
      entry(8, 'Fi', 2, { dead: true }),
      entry(9, 'Gus', 1),
    ];
    const dead = deadList(entries, 1, NOW, false);
    assert.deepEqual(dead.map((row) => [row.name, row.deadMs, row.raisable, row.callable]), [
      ['Me', 30_000, false, false],
      ['Cy', 9000, true, false],
      ['Di', 9000, true, true],
      ['Bo', 5000, true, true],
      ['Ann', 4000, true, false],
      ['Ed', 60_000, false, false],
      ['Fi', 0, false, false],
      ['Al', 1000, false, false],
    ]);
    const slower = deadList(entries, 1, NOW, false, { callDeadS: 10, callAgainS: 20 });
    assert.equal(slower.find((row) => row.name === 'Di').callable, false);
  });

  test('a free-for-all ghost of another player is never callable or raisable and comes after the own team', () => {
    const entries = [entry(1, 'Me', 0, { me: true }), entry(2, 'Zed', 0, { dead: true, deadSince: NOW - 60_000 })];
    const [zed] = deadList(entries, 0, NOW, true);
    assert.deepEqual([zed.raisable, zed.callable], [false, false]);
    const teamless = deadList([entry(1, 'Me', 2, { me: true }), entry(2, 'Yan', 2, { dead: true, deadSince: NOW - 60_000 })], 2, NOW, true);
    assert.equal(teamless[0].raisable, false, 'teamless: nobody raises');
  });

  test('time dead, and "+" when not exact', () => {
    const cases = [[0, true, '0 s'], [4999, true, '4 s'], [59_999, true, '59 s'], [60_000, true, '1:00'], [65_000, false, '1:05+'], [3_600_000, true, '60:00']];
    for (const [ms, exact, text] of cases) assert.equal(deadFor(ms, exact), text);
  });

  test('team summaries and the teammates listed', () => {
    const entries = [entry(1, 'Me', 1, { me: true, dead: true })];
    for (let i = 0; i < 10; i++) entries.push(entry(10 + i, `P${String.fromCharCode(74 - i)}`, 1, { dead: i === 0 }));
    entries.push(entry(30, 'Bot', 1, { bot: true }), entry(31, 'Other', 2), entry(32, 'Bot2', 2, { bot: true, dead: true }));
    const summary = teamSummary(entries, 1);
    assert.deepEqual(summary.teams, [
      { team: 1, total: 12, alive: 10, players: 11, bots: 1 },
      { team: 2, total: 2, alive: 1, players: 1, bots: 1 },
    ]);
    assert.deepEqual(summary.mates.map((mate) => mate.name), ['Me', 'PA', 'PB', 'PC', 'PD', 'PE', 'PF', 'PG']);
    assert.equal(summary.more, 3);
    assert.equal(teamLine(summary.teams[0]), '10/12 alive · 11 players, 1 bot');
    assert.equal(teamLine({ team: 3, total: 1, alive: 1, players: 1, bots: 0 }), '1/1 alive · 1 player');
  });

  test('the drawn rows of each mode', () => {
    const entries = [
      entry(1, 'Me', 1, { me: true, cls: 'Cleric' }), entry(2, 'Ann', 1, { dead: true, deadSince: NOW - 65_000, exact: false }),
      entry(3, 'Zed', 2, { dead: true, deadSince: NOW - 3000 }), entry(4, 'Bea', 2),
    ];
    const view = (mode) => ({ mode, entries, ownTeam: 1, freeForAll: false, teamless: false, noBots: false, now: NOW });
    assert.deepEqual(playerListModel(view('full')).rows.map((row) => [row.name, row.cls]), [
      ['Me (you)', 'pl-row'], ['Ann (dead)', 'pl-row dead'], ['Bea', 'pl-row'], ['Zed (dead)', 'pl-row dead'],
    ]);
    const dead = playerListModel(view('dead'));
    assert.equal(dead.deadHead, '2 dead');
    assert.deepEqual(dead.rows.map((row) => [row.name, row.dead, row.tag?.text, row.title]), [
      ['Ann', '1:05+', 'call', 'Ann: dead 1:05+ - Call Dead reaches it'],
      ['Zed', '3 s', undefined, 'Zed (enemy): dead 3 s'],
    ]);
    assert.equal(playerListModel({ ...view('dead'), entries: entries.slice(0, 1) }).deadHead, 'No one is dead');
    const compact = playerListModel(view('compact'));
    assert.deepEqual(compact.rows.map((row) => [row.name, row.detail]), [
      ['Chaos', '1/2 alive · 2 players'], ['Order', '1/2 alive · 2 players'], ['Me (you)', 'Cleric 10'], ['Ann (dead)', 'Magician 10'],
    ]);
  });
});
