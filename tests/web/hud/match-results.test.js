import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  experienceLines, levelGapNotice, personalBestText, playerLine, resultsSubLine, resultsTitle,
  stayLines, victoryCutText,
} from '../../../web/hud/match-results.js';
import { context, matchResult, table } from './match-fixture.js';

const texts = (lines) => lines.map((line) => line.text);
// The page writes thousands the local way.
const k = (n) => n.toLocaleString();

describe('results', () => {
  test('titles: a free-for-all winner named Ann, the player himself, nobody, a team, a draw', () => {
    const ffa = context({ mode: 3 });
    assert.deepEqual(resultsTitle(matchResult(), ffa), { text: 'ANN TOPS THE FREE FOR ALL!', team: 1 });
    assert.equal(resultsTitle(matchResult(), context({ mode: 3, me: 1 })).text, 'YOU TOP THE FREE FOR ALL!');
    assert.equal(resultsTitle(matchResult({ table: table({ players: [] }) }), ffa).text, 'The Free for All is Over!');
    assert.deepEqual(resultsTitle(matchResult(), context()), { text: 'CHAOS HAS TRIUMPHED!', team: 1 });
    assert.equal(resultsTitle(matchResult({ winner: 0 }), context()).text, 'The Match was a Draw!');
  });

  test('the sub-line: badge, reason and how the player did', () => {
    const cases = [
      [{}, {}, '', 'time limit - your team won'],
      [{ team: 2 }, {}, '', 'time limit - your team lost'],
      [{ reason: 0, winner: 0 }, {}, '', 'conquered all shrines'],
      [{ reason: 4 }, { mode: 4 }, 'Deathmatch', 'the last team standing - your team won'],
      [{ reason: 4, winner: 0 }, { mode: 4 }, 'Deathmatch', 'nobody left standing'],
      [{ reason: 2 }, { mode: 3 }, 'Free for All', 'kill limit - you placed 3rd of 6'],
      [{ reason: 2 }, { mode: 3, me: 40 }, 'Free for All', 'kill limit'],
      [{ reason: 7 }, {}, '', 'ended by an administrator - your team won'],
    ];
    for (const [resultFields, contextFields, badge, text] of cases) {
      assert.deepEqual(resultsSubLine(matchResult(resultFields), context(contextFields)), { badge, text });
    }
  });

  test('the player line names the team, or the free for all', () => {
    assert.equal(playerLine(matchResult(), context()), 'Brogan the level 10 Magician of Chaos');
    assert.equal(playerLine(matchResult(), context({ mode: 3 })), 'Brogan the level 10 Magician (free for all)');
  });

  test('flags 1 and 4 together add both remarks; the award and the cuts follow', () => {
    const lines = texts(experienceLines(matchResult({ flags: 5, levelGap: 40, victoryCut: 1, ffaCutPct: 0 }), ''));
    assert.deepEqual(lines, [
      'Exp Gained: 660 (Adjusted -- More than 1/2 from Shrines) (60 for victory)',
      '420 combat, 180 objective, 60 bonus - too few players for experience',
      '40 experience reduced by level gap',
      'Victory bonus reduced: joined late',
      `Exp to Date: ${k(12_400)}`,
      `Exp to level 11: ${k(1600)}`,
    ]);
  });

  test('the level cap and a total past the next level never show a negative amount', () => {
    assert.ok(!texts(experienceLines(matchResult({ nextLevel: 0, experience: 900_000 }), '')).some((text) => text.startsWith('Exp to level')));
    assert.ok(texts(experienceLines(matchResult({ nextLevel: 14_000, experience: 14_200 }), '')).includes('Exp to level 11: 0'));
  });

  test('victory cut texts', () => {
    const cases = [
      [0, 0, ''],
      [8, 0, 'No victory bonus: no opponents this match'],
      [16 | 1, 0, 'No victory bonus: too little action this free for all'],
      [1 | 4, 0, 'Victory bonus reduced: joined late, repeated raises'],
      [2, 25, 'Victory bonus reduced: FFA attendance (-25%), lower-level foes'],
      [0, 10, 'Victory bonus reduced: FFA attendance (-10%)'],
      [32, 0, ''],
    ];
    for (const [flags, percent, text] of cases) assert.equal(victoryCutText(flags, percent), text, `${flags} ${percent}`);
  });

  test('level-gap notices at most once a minute', () => {
    const memory = { lastAt: -Infinity };
    assert.equal(levelGapNotice(30, 12, 1000, false, memory), 'Less experience: these mages are far below your level (-30%)');
    assert.equal(levelGapNotice(30, 12, 31_000, false, memory), null, '30 s later');
    assert.equal(levelGapNotice(42.6, 12, 62_000, true, memory), 'Less exp: foes far below your level (-43%)', '61 s later');
    assert.equal(levelGapNotice(30, 0, 200_000, false, memory), null, 'no amount');
    assert.equal(levelGapNotice(-1, 5, 200_000, false, memory), null, 'a negative percent');
    assert.equal(memory.lastAt, 62_000, 'a refused notice does not restart the minute');
  });

  test('personal bests and the stay', () => {
    assert.equal(personalBestText({ stat: 3, value: 12_500, previous: 9000 }), `Damage ${k(12_500)} (was ${k(9000)})`);
    assert.equal(personalBestText({ stat: 10, value: 305, previous: 3725 }), 'Fastest win 5:05 (was 1:02:05)');
    const stay = stayLines({ seconds: 3725, matches: 3, damage: 5000, damageTaken: 4000, healing: 0, shrineBias: 80, pools: 2, orbs: 0, levelFrom: 9, level: 10, experience: 2100 });
    assert.equal(stay.head, 'Your stay (1h 02m, 3 matches):');
    assert.deepEqual(stay.items, [`Damage dealt ${k(5000)}`, `Damage taken ${k(4000)}`, 'Healing 0', 'Shrine 80', 'Pools 2', 'Level 9 -> 10', `Exp ${k(2100)}`]);
  });
});
