// The marks by the names on the scoreboards: the season badge of the titles row and the
// Ascension after the level, none for the match table's bots and for non-players' looks; the
// Modern and the Classic boards show them where their layouts put them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { scoreMarks } from '../../../web/arena-screen/score-marks.js';
import { boardLines } from '../../../web/classic/hud/classic-scoreboard.js';
import { scoreboardModel } from '../../../web/hud/scoreboard-model.js';
import { context, player, table } from '../hud/match-fixture.js';

const NPC_LOOK = 240;
const titleRow = (name, rank, ascension) => ({ name, rank, honour: 0, flags: 0, ascension, title: '' });

/** Ann (R4, Ascension 2), Brogan (no row), Cass (R1, no Ascension), the bot Grub and the summon Wisp with rows of their own. */
function session() {
  const players = new Map([
    [1, { name: 'Ann', look: 1 }], [3, { name: 'Cass', look: 1 }], [5, { name: 'Grub', look: 1 }], [9, { name: 'Wisp', look: NPC_LOOK }],
  ]);
  const rows = [titleRow('Ann', 4, 2), titleRow('Cass', 1, 0), titleRow('Grub', 7, 3), titleRow('Wisp', 2, 1)];
  return {
    players,
    titles: new Map(rows.map((row) => [row.name.toLowerCase(), row])),
    match: table(),
    own: { name: 'Brogan' },
  };
}

/** @param {ReturnType<typeof session>} facts @param {boolean} plain */
const marksOf = (facts, plain) => scoreMarks(facts, (id) => facts.players.get(id) ?? (id === 2 ? facts.own : null), (look) => look === NPC_LOOK, plain);

describe('the scoreboards\' marks', () => {
  test('badge and Ascension by id, in the Modern and the plain Classic form', () => {
    const facts = session();
    const modern = marksOf(facts, false);
    const classic = marksOf(facts, true);
    const cases = [
      [1, 'R4', '✦2', ' *2'],
      [2, '', '', ''],
      [3, 'R1', '', ''],
      [5, '', '', ''],
      [9, '', '', ''],
      [42, '', '', ''],
    ];
    for (const [id, mark, ascension, plain] of cases) {
      assert.deepEqual([modern.markOf(id), modern.ascensionOf(id), classic.ascensionOf(id)], [mark, ascension, plain], `player ${id}`);
    }
  });

  test('a name matches its row in any letter case, and a row that comes later counts', () => {
    const facts = session();
    facts.players.set(2, { name: 'BROGAN', look: 1 });
    const before = marksOf(facts, false);
    assert.equal(before.markOf(2), '');
    facts.titles.set('brogan', titleRow('Brogan', 12, 5));
    const after = marksOf(facts, false);
    assert.deepEqual([after.markOf(2), after.ascensionOf(2)], ['R12', '✦5']);
  });

  test('the Modern rows carry the marks; the Classic rows draw the badge before the name and the Ascension after the level', () => {
    const facts = session();
    const board = table({ players: [player(1, 1, { score: 9, level: 30, realLevel: 30 }), player(2, 1), player(5, 1, { flags: 1 })] });
    const modern = scoreboardModel(board, context({ showBots: true, ...marksOf(facts, false) }));
    assert.deepEqual(modern.groups[0].rows.map((row) => [row.name, row.mark, row.level, row.ascension]),
      [['Ann', 'R4', '30', '✦2'], ['Brogan', '', '10', ''], ['Grub', '', '10', '']]);
    const rows = boardLines(board, context({ showBots: true, ...marksOf(facts, true) })).filter((line) => line.kind === 'row');
    assert.deepEqual(rows.map((row) => [row.cells[0], row.cells[2]]), [['R4 Ann', '30 *2'], ['Brogan', '10'], ['Grub', '10']]);
  });
});
