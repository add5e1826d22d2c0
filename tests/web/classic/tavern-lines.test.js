// The Classic tavern's texts from the session's state: a row's name and flags, the rule lines
// of a chosen match, the line pinned in the status line and the join card of the who list.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { detailTitle, pinnedLine, rosters, rowFlags, rowName, ruleLines, whoJoinCard } from '../../../web/classic/screens/tavern-lines.js';
import { modeName, wherePlace } from '../../../web/classic/screens/tavern-screen.js';

const NOW = Date.UTC(2026, 11, 31, 12, 0, 0);
const listing = (fields = {}) => ({
  id: 3, name: 'Fort Caldera', shortName: 'Fort', mode: 0, players: 2, maxPlayers: 16, botsOff: false, about: '',
  levels: { min: 0, max: 0 }, flags: { rotation: false, godArena: false }, teams: { chaos: 1, order: 1, balance: 1 }, ...fields,
});
const character = { name: 'Ember', level: 12 };

describe('rows and titles', () => {
  test('a rotation shows its map now; its detail adds the short name in brackets', () => {
    const rotating = listing({ flags: { rotation: true } });
    const rotation = { current: 'Glass Hollow' };
    assert.equal(rowName(rotating, rotation), 'Glass Hollow');
    assert.equal(detailTitle(rotating, rotation), 'Glass Hollow (Fort)');
    assert.equal(rowName(rotating, null), 'Fort Caldera');
    assert.equal(detailTitle(listing(), rotation), 'Fort Caldera', 'a fixed arena keeps its name');
  });

  test('the flags of no Druid bots, no Bard bots and no shrine bias', () => {
    assert.equal(rowFlags(listing()), '');
    assert.equal(rowFlags(listing({ noDruidBots: true, noBardBots: true, noShrineBias: true })), ' NDB NBB NS');
  });

  test('the mode column by the match modes\' numbers; a rotation says so', () => {
    assert.deepEqual([0, 1, 2, 3, 4, 6, 9].map((mode) => modeName(listing({ mode }))), ['Conquest', 'Capture', 'Two teams', 'FFA', 'Deathmatch', 'Custom', 'Mode 9']);
    assert.equal(modeName(listing({ mode: 0, flags: { rotation: true } })), 'Rotation');
  });

  test('the who list places: the tavern, the study and an arena', () => {
    assert.deepEqual([255, 0, 7].map(wherePlace), ['T', 'S', '7']);
  });
});

describe('ruleLines', () => {
  const facts = { character, cap: 60, players: [], expFactor: 0, rotation: null, summary: null, now: NOW };

  test('an ordinary arena: every level may enter', () => {
    assert.deepEqual(ruleLines(listing(), facts), ['Lv 1-60']);
  });

  test('a gated arena, no bots, an experience event and a player-made description', () => {
    const gated = listing({ about: 'Player-made by Ayla - within 3 levels of the strongest', botsOff: true, playerMade: true });
    const players = [{ name: 'Ayla', level: 15, bot: false, class: 0 }, { name: 'Bot', level: 40, bot: true, class: 0 }];
    const lines = ruleLines(gated, { ...facts, players, expFactor: 2 });
    assert.deepEqual(lines, [
      'Level 18 and below right now: within 3 levels of the strongest player in it (level 15).',
      'The players in this arena chose a match without bots (/bots on brings them in).',
      '2x experience here now.',
      'Made by Ayla - within 3 levels of the strongest',
    ]);
  });

  test('the rosters by team leave the bots out', () => {
    const players = [{ name: 'A', level: 3, team: 1 }, { name: 'B', level: 4, team: 3 }, { name: 'Bot', level: 9, team: 1, bot: true }, { name: 'C', level: 5, team: 0 }];
    assert.deepEqual(rosters(players), [['A (3)'], [], ['B (4)']]);
  });
});

describe('pinnedLine', () => {
  test('nothing pinned, an experience event first, then the season, then the Arch Magus event', () => {
    assert.equal(pinnedLine({}, NOW), null);
    const season = { banner: 'Season 4: the Ember Cup', startsAt: NOW / 1000 - 60, endsAt: NOW / 1000 + 3600 };
    const god = { phase: 1, endsAt: NOW / 1000 + 600, title: 'Arch Magus Arena' };
    assert.deepEqual(pinnedLine({ godEvent: god }, NOW), { text: 'Arch Magus Arena is on: 10 more minutes', kind: 'god' });
    assert.deepEqual(pinnedLine({ season, godEvent: god }, NOW), { text: 'Season 4: the Ember Cup', kind: 'season' });
    const expEvent = { multiplier: 2, arenaId: 0, endsAt: NOW / 1000 + 120, label: 'Double time' };
    assert.equal(pinnedLine({ expEvent, season, godEvent: god }, NOW).kind, 'event');
    assert.equal(pinnedLine({ season: { ...season, endsAt: NOW / 1000 - 1 } }, NOW), null, 'an ended season is not pinned');
  });
});

describe('whoJoinCard', () => {
  const summaries = new Map([[3, { teams: [{ players: 2, bots: 1, kind: 0 }, { players: 0, bots: 3, kind: 0 }, { players: 1, bots: 0, kind: 1 }] }]]);
  const facts = { character, admin: false, listings: [listing()], summaries };

  test('a player in an arena can be joined with their team, fairly or against them', () => {
    const card = whoJoinCard({ name: 'Ayla', where: 3, team: 1 }, facts);
    assert.equal(card.where, 'In Fort Caldera - Chaos');
    assert.equal(card.join, true);
    assert.deepEqual(card.choices.map((choice) => choice.label), ['With Chaos', 'Fair', 'Against Order']);
  });

  test('the tavern, the study and oneself cannot be joined', () => {
    assert.equal(whoJoinCard({ name: 'Ayla', where: 255, team: 0 }, facts).where, 'In the tavern');
    assert.equal(whoJoinCard({ name: 'Ayla', where: 0, team: 0 }, facts).join, false);
    assert.equal(whoJoinCard({ name: 'Ember', where: 3, team: 1 }, facts).join, false);
  });
});
