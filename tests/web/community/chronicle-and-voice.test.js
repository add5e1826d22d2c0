import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { bestCells, chronicleHeading, chronicleItems, rankScoreboard, scoreboardView } from '../../../web/community/rules/index.js';
import { hasMark, markClasses, markTitle, readPresence, voiceLink } from '../../../web/community/voice/voice-rules.js';

const entry = (id, overrides = {}) => ({
  id, at: 1790000000 + id, arena: 'Fort Caldera', arenaId: 1, mode: 0, match: 40 + id, team: 1, flags: 0, result: 1, place: 2, of: 9,
  level: 12, kills: 3, deaths: 1, raises: 0, botKills: 1, damage: 1200, healing: 0, exp: 340, pools: 0, shrinesDestroyed: 1, captures: 0,
  duration: 900, played: 900, bests: 0, ...overrides,
});

describe('the Chronicle', () => {
  test('the heading names 50 kept matches when the answer gives none', () => {
    assert.deepEqual(chronicleHeading({ name: 'Mira', level: 12, class: 3, flags: 0, total: 7 }),
      { heading: 'Chronicle of Mira', subtitle: 'Level 12 Cleric · 7 of the last 50 counted matches · recording is off for now' });
    assert.equal(chronicleHeading({ name: 'Old', level: 30, class: 4, flags: 3, kept: 20 }).subtitle, 'Level 30 Arch Magus');
  });

  test('bests above 0 in table order; a fastest win reads as a clock', () => {
    const cells = bestCells({ bests: [{ stat: 10, value: 754, entry: 5, at: 1790000000 }, { stat: 1, value: 0 }, { stat: 3, value: 12500, entry: 99, at: 1790000000 }], entries: [entry(5)] });
    assert.deepEqual(cells.map((c) => [c.label, c.value]), [['Damage', '12,500'], ['Fastest win', '12:34']]);
    assert.match(cells[0].title, /^Set .* \(before the Chronicle\)$/);
    assert.doesNotMatch(cells[1].title, /before/);
  });

  test('entries newest first, with their place, time played and statistics', () => {
    const items = chronicleItems({ entries: [entry(3), entry(9, { played: 600, place: 11, of: 12, bests: 1 }), entry(5, { flags: 1, result: 0, place: 1 })] });
    assert.deepEqual(items.map((i) => i.id), [9, 5, 3]);
    assert.equal(items[0].played, '10:00 played of 15:00');
    assert.equal(items[0].place, '11th of 12');
    assert.deepEqual(items[0].bests, ['Kills']);
    assert.equal(items[1].result, 'Finished');
    assert.equal(items[1].team, 'Free for all');
    assert.deepEqual(items[2].stats, ['3 kills (1 bot)', '1 death', '0 raises', '1,200 damage', '1 shrine down', '340 exp']);
  });

  test('scoreboard ties: score, then kills, then fewer deaths, then the answer order', () => {
    const ranked = rankScoreboard([
      { name: 'a', score: 5, kills: 2, deaths: 3 }, { name: 'b', score: 5, kills: 2, deaths: 1 }, { name: 'c', score: 9, kills: 0, deaths: 0 },
      { name: 'd', score: 5, kills: 4, deaths: 9 }, { name: 'e', score: 5, kills: 2, deaths: 3 },
    ]);
    assert.deepEqual(ranked.map((row) => `${row.rank}${row.name}`), ['1c', '2d', '3b', '4a', '5e']);
  });

  test('a team scoreboard: title, subtitle, the player and the team sums', () => {
    const [item] = chronicleItems({ entries: [entry(4)] });
    const view = scoreboardView({
      winner: 1, team: 1, reason: 1, match: 44, duration: 900, timeLimit: 1800, me: 1,
      shrines: [{ team: 1, bias: 100, kind: 1 }, { team: 2, bias: 0, kind: 2 }, { team: 0, kind: 0 }],
      rows: [{ name: 'Bot Ash', team: 2, class: 0, level: 9, flags: 2, score: 3, kills: 1, deaths: 2 }, { name: 'Mira', team: 1, class: 3, level: 12, score: 8, kills: 3, deaths: 1 }],
    }, item);
    assert.equal(view.title, 'Chaos triumphed');
    assert.equal(view.subtitle, 'Fort Caldera - match 44 - time limit - your team won - 15:00 of 30:00');
    assert.deepEqual(view.rows.map((r) => r.nameText), ['Mira (you)', 'Bot Ash bot']);
    assert.deepEqual(view.teams.map((t) => [t.name, t.players, t.kills]), [['Chaos', 1, 3], ['Order', 1, 1]]);
    assert.deepEqual(view.shrines, ['Chaos shrine: 100% held', 'Order shrine: down']);
  });
});

describe('voice', () => {
  test('presence: at most 300 pairs; broken pairs and pairs in no channel are skipped', () => {
    const who = Array.from({ length: 400 }, (_, i) => [i, 1]);
    assert.equal(readPresence({ who }).marks.size, 300);
    const marks = readPresence({ s: 2, who: [[1, 8], [2, 4 | 8 | 64], [3, 'x'], [4.5, 1], [5, 2], 'bad'] }).marks;
    assert.deepEqual([...marks], [[2, 12], [5, 2]]);
    assert.equal(hasMark(marks.get(1)), false);
    assert.deepEqual(readPresence({ off: 1, s: 2, who: [[1, 1]] }), { known: true, off: true, scope: 0, marks: new Map(), hide: false });
  });

  test('mark titles and classes', () => {
    assert.equal(markTitle(4 | 8, 'team'), 'In voice with your team (muted)');
    assert.equal(markTitle(1 | 16 | 8, 'team'), 'In voice: Tavern (sound off)');
    assert.equal(markTitle(2, 'side'), 'In voice: a match channel');
    assert.deepEqual(markClasses(4 | 16), ['voice-mark', 'team', 'muted']);
  });

  test('only Discord channel and invite links pass', () => {
    for (const [link, ok] of [
      ['https://discord.com/channels/123/456', true], ['https://discord.gg/Ab-12', true],
      ['http://discord.com/channels/123/456', false], ['https://discord.com.evil.test/channels/1/2', false],
      ['https://evil.test/channels/1/2', false], ['https://discord.com/channels/12a/456', false],
      ['https://discord.gg/a b', false], ['https://user@discord.gg/abc', false], ['javascript:alert(1)', false], ['', false], [42, false],
    ]) {
      assert.equal(voiceLink(link) !== null, ok, String(link));
    }
  });
});
