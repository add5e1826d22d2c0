import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { stayDuration } from '../../../web/hud/number-words.js';
import { wrapUpRows, wrapUpSections, wrapUpStayLine, wrapUpTeamLine, wrapUpWho } from '../../../web/hud/wrap-up.js';
import { stay } from './wrap-up-fixture.js';

const k = (n) => n.toLocaleString();
const section = (record, title) => wrapUpSections(record).find((part) => part.title === title).rows.map((row) => [row.label, row.value, row.sub === true]);

describe('wrap-up', () => {
  test('stay durations', () => {
    const cases = [[3725, '1h 02m'], [65, '1m 05s'], [0, '0m 00s'], [3599, '59m 59s'], [3600, '1h 00m'], [90_061, '25h 01m']];
    for (const [seconds, text] of cases) assert.equal(stayDuration(seconds), text);
  });

  test('the who line with its ordinal and team, and the stay line', () => {
    const cases = [[1, '1st'], [2, '2nd'], [3, '3rd'], [11, '11th'], [12, '12th'], [13, '13th'], [21, '21st'], [22, '22nd']];
    for (const [level, text] of cases) assert.equal(wrapUpWho(stay({ level })), `Ann the ${text} level Cleric of Chaos`);
    assert.equal(wrapUpWho(stay({ team: 0, players: [] })), 'You the 11th level Cleric');
    assert.equal(wrapUpStayLine(stay()), 'Eastmarch · time in the arena: 1h 02m · 3 matches ended while you were there (2 won)');
    assert.equal(wrapUpStayLine(stay({ seconds: 65, matches: 1, wins: 0 })), 'Eastmarch · time in the arena: 1m 05s · 1 match ended while you were there (0 won)');
    assert.equal(wrapUpStayLine(stay({ matches: 0 })), 'Eastmarch · time in the arena: 1h 02m');
  });

  test('the experience section: the split, the level-ups and the next level', () => {
    assert.deepEqual(section(stay(), 'Experience'), [
      ['Experience gained', k(2400), false],
      ['combat / objective / bonus', `${k(1500)} / 700 / 200`, true],
      ['Experience to date', k(15_000), false],
      ['Level', '9 -> 11 (2 level-ups)', false],
      ['To level 12', k(1500), false],
    ]);
    assert.deepEqual(section(stay({ total: 17_000, levelFrom: 10 }), 'Experience').slice(3), [
      ['Level', '10 -> 11 (1 level-up)', false],
      ['Next level', 'You can make 12th level!', false],
    ]);
    const capped = section(stay({ experience: 0, levelFrom: 11, nextLevel: 0 }), 'Experience');
    assert.deepEqual(capped.map(([label]) => label), ['Experience gained', 'Experience to date']);
  });

  test('combat and objectives', () => {
    assert.deepEqual(section(stay(), 'Combat').slice(1, 3), [['Kills', '17 (5 bots)', false], ['Deaths', '6 (2 to bots)', false]]);
    assert.deepEqual(section(stay({ botKills: 0, botDeaths: 0 }), 'Combat').slice(1, 3), [['Kills', '17', false], ['Deaths', '6', false]]);
    assert.deepEqual(section(stay(), 'Objectives').map(([label, value]) => `${label} ${value}`), ['Shrine bias moved 140', 'Shrines brought down 1', 'Pools taken 4', 'Orbs captured 0']);
  });

  test('everyone of the stay: order, the bot without its mark and no exp, tags, team sums', () => {
    const rows = wrapUpRows(stay());
    assert.deepEqual(rows.map((row) => [row.name, row.mine, row.bot, row.left]), [
      ['Ann (you)', true, false, false], ['Cass', false, false, true], ['Dorn', false, false, false], ['Grub', false, true, false],
    ]);
    assert.equal(rows[3].cells[8], '-');
    assert.equal(rows[1].cells[8], k(1800));
    assert.equal(rows[1].cells[9], '40m 00s');
    assert.equal(wrapUpTeamLine(stay()), 'Chaos: 27 kills, 6 raises · Order: 22 kills, 0 raises');
  });
});
