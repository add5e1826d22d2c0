// The Classic arena HUD's pure rules: the vial height, the layout per width, chat scrolling
// and filters, the scoreboard's lines, the results' order and reason, the pool lines.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { MATCH_MODE } from '../../../web/hud/match-table.js';
import { boardLines } from '../../../web/classic/hud/classic-scoreboard.js';
import { reasonLine, resultOrder } from '../../../web/classic/hud/classic-results.js';
import { vialHeight } from '../../../web/classic/hud/classic-vials.js';
import { clampChatScroll, nextClassicFilter } from '../../../web/classic/hud/hud-chat.js';
import { hudLayout } from '../../../web/classic/hud/hud-layout.js';
import { mapPixel } from '../../../web/classic/hud/hud-map.js';
import { poolLines } from '../../../web/classic/hud/pool-lines.js';
import { INK } from '../../../web/classic/kit/classic-kit.js';

describe('vialHeight', () => {
  const cases = [
    ['a health maximum of 0 gives an empty vial', 50, 0, 0],
    ['a negative maximum gives an empty vial', 5, -10, 0],
    ['a negative value stays inside the vial', -30, 100, 0],
    ['a value above the maximum fills it exactly', 250, 100, 72],
    ['half', 50, 100, 36],
    ['the nearest whole number', 1, 100, 1],
    ['the whole vial', 30, 30, 72],
  ];
  for (const [name, value, maximum, height] of cases) test(name, () => assert.equal(vialHeight(value, maximum), height));
});

describe('hudLayout', () => {
  test('Classic keeps the table, Classic Wide moves the right side by dx and the lower band by 22', () => {
    const base = hudLayout(640);
    assert.deepEqual(base.view, { x: 110, y: 10, w: 420, h: 313 });
    assert.deepEqual(base.map, { x: 448, y: 360, w: 174, h: 108 });
    const wide = hudLayout(853);
    assert.equal(wide.dx, 213);
    assert.deepEqual(wide.view, { x: 110, y: 10, w: 633, h: 335 });
    assert.deepEqual(wide.tabs.map, { x: 439 + 213, y: 356, w: 60, h: 22 });
    assert.deepEqual(wide.map, { x: 448 + 213, y: 382, w: 174, h: 86 });
    assert.deepEqual(wide.mapFrame, { x: 446 + 213, y: 380, w: 178, h: 90 });
    assert.deepEqual(wide.chatInput, { x: 12, y: 463, w: 613, h: 14 });
    assert.equal(wide.chat.top, 361);
    assert.deepEqual(wide.jewels, [[103, 2], [742, 2], [103, 346], [742, 346]]);
    assert.equal(wide.mages.right, 836);
  });

  test("the screen description's view is used, and layouts are cached", () => {
    const viewport = { left: 100, top: 8, right: 540, bottom: 320 };
    assert.deepEqual(hudLayout(640, viewport).view, { x: 100, y: 8, w: 440, h: 312 });
    assert.equal(hudLayout(640, viewport), hudLayout(640, { ...viewport }));
    for (let w = 641; w < 720; w++) hudLayout(w);
    assert.deepEqual(hudLayout(700).view, { x: 110, y: 10, w: 480, h: 335 });
  });
});

describe('chat', () => {
  test('a chat scrolled back further than its rows stops at the oldest row', () => {
    assert.deepEqual([clampChatScroll(500, 30, 10), clampChatScroll(-4, 30, 10), clampChatScroll(5, 6, 10), clampChatScroll(3, 30, 10)], [20, 0, 0, 3]);
  });

  test('the filter word cycles through every filter and back', () => {
    assert.deepEqual([nextClassicFilter('all').id, nextClassicFilter('chatkills').id, nextClassicFilter('chat').id, nextClassicFilter('junk').id], ['chatkills', 'chat', 'all', 'chatkills']);
  });
});

/** A match table of players with ids, teams and scores. */
function table(players) {
  return {
    match: 7, state: 0, winner: 0, countdown: 0, nextMatch: 20, remaining: 125, at: 1000, timeLimit: 900, killLimit: 0, flags: 4,
    shrines: [{ team: 1, kind: 0, bias: 0 }],
    players: players.map(([id, team, score, kills, deaths, flags = 0]) => ({
      id, team, class: 0, level: 5, realLevel: 5, score, kills, deaths, raises: 0, damage: 0, healing: 0, shrine: 0, shrinesDestroyed: 0, pools: 0, ping: 50, flags,
    })),
  };
}

/** @param {number} mode */
const context = (mode, showBots = false) => ({
  now: 1000, me: 1, mode, arena: 'Keep', pools: [1, 0, 2, 0], showBots, labelOf: (id) => ({ name: `P${id}`, cls: 'Magician' }), markOf: () => '', ascensionOf: () => '',
});

describe('boardLines', () => {
  test('in a free for all there is one group and every other mage is red', () => {
    const lines = boardLines(table([[1, 0, 5, 1, 0], [2, 0, 9, 3, 1], [3, 0, 1, 0, 2]]), context(MATCH_MODE.freeForAll));
    assert.equal(lines.filter((line) => line.kind === 'head').length, 1);
    const rows = lines.filter((line) => line.kind === 'row');
    assert.deepEqual(rows.map((row) => [row.cells[0], row.ink]), [['P2', INK.red], ['P1', INK.grey], ['P3', INK.red]]);
    assert.equal(lines[0].text, 'Time Left 00:02:05  -  No bots this match');
    assert.ok(lines.some((line) => line.text === 'Free for All: no teams, everyone is an enemy.'));
  });

  test('teams get their groups, shrines and pools; hidden bots are summarised', () => {
    const lines = boardLines(table([[1, 1, 5, 1, 0], [2, 2, 9, 3, 1], [4, 2, 3, 0, 0, 1], [5, 2, 2, 0, 0, 1]]), context(MATCH_MODE.conquest));
    const texts = lines.map((line) => line.text ?? line.cells?.[0]);
    assert.deepEqual(texts, ['Time Left 00:02:05  -  No bots this match', 'Chaos shrine: Destroyed', 'Neutral pools: 1   Order pools: 2', 'Chaos', 'P1', 'Order', 'P2', '2 bots hidden (F1: Scoreboard bots)']);
    const shown = boardLines(table([[1, 1, 5, 1, 0], [4, 2, 3, 0, 0, 1]]), context(MATCH_MODE.conquest, true));
    assert.equal(shown.find((line) => line.cells?.[0] === 'P4')?.cells[7], 'bot');
  });
});

describe('results', () => {
  test('rows go by score, then kills, then fewer deaths', () => {
    const order = resultOrder({ table: table([[1, 1, 5, 1, 3], [2, 1, 5, 2, 0], [3, 1, 5, 1, 1], [4, 2, 9, 0, 0]]) });
    assert.deepEqual(order.map((player) => player.id), [4, 2, 3, 1]);
  });

  test('the reason line names the mode outside Conquest and counts to the next match', () => {
    const result = (reason, winner) => ({ reason, winner, nextMatch: 30, at: 0 });
    const now = { ...context(MATCH_MODE.conquest), now: 10000 };
    assert.equal(reasonLine(result(0, 1), now), 'All shrines conquered - next match in 20 s');
    assert.equal(reasonLine(result(4, 0), { ...now, mode: MATCH_MODE.deathmatch }), 'Deathmatch: Nobody left standing - next match in 20 s');
    assert.equal(reasonLine(result(4, 2), { ...now, mode: MATCH_MODE.deathmatch }), 'Deathmatch: Last team standing - next match in 20 s');
    assert.equal(reasonLine(result(9, 2), now), 'Ended by an administrator - next match in 20 s');
  });
});

describe('poolLines and the map', () => {
  const view = { kind: 'pool', id: 1, team: 2, myTeam: 1, bias: 40, inside: true, biasing: true, inert: false, power: 12 };
  test('a biased pool, a neutral one, a destroyed shrine and an inert pool', () => {
    assert.deepEqual(poolLines(view).map((line) => line.text), ['Order Manapool', 'Power: 12', 'Order: 40%', '']);
    assert.deepEqual(poolLines({ ...view, bias: 0 }).map((line) => line.text), ['Neutral Manapool', 'Power: 12', '']);
    assert.deepEqual(poolLines({ ...view, kind: 'shrine', team: 3, bias: 0 }).map((line) => line.text), ['Destroyed Balance Shrine Power: 12', '']);
    assert.deepEqual(poolLines({ ...view, inert: true }).map((line) => line.text), ["Decoration only - it can't be biased"]);
    assert.equal(poolLines(view).at(-1).meter.fill, 40);
    assert.deepEqual(poolLines(null), []);
  });

  test('a body at a world position lies at floor(x * 3 / 64) less the offset', () => {
    assert.deepEqual([mapPixel(640, 0), mapPixel(650, 6), mapPixel(63, 0)], [30, 24, 2]);
  });
});
