// The Classic tavern's texts from the session's state: a row's name and flags, the rule lines
// of a chosen match, the line pinned in the status line and the join card of the who list.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  detailTitle, endMatchQuestion, godChipText, godEventLine, hostedMatch, pinnedLine, rosters, rowFlags, rowName, ruleLines, showsTeams, teamsCell,
} from '../../../web/classic/screens/tavern-lines.js';
import { whoJoinCard } from '../../../web/community/rules/join-card.js';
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

  test('with the Arch Magus chip showing, the event is not pinned again', () => {
    const god = { phase: 2, endsAt: NOW / 1000 + 30 };
    assert.equal(pinnedLine({ godEvent: god }, NOW, true), null);
    assert.equal(godEventLine(god, NOW), 'The Arch Magus Arena is on: 1 more minute', 'its last match still counts as running');
    assert.equal(godEventLine({ phase: 1, title: 'Arch Magus Arena' }, NOW), 'Arch Magus Arena is on', 'no end time');
    assert.equal(godEventLine({ phase: 0, endsAt: NOW / 1000 + 600 }, NOW), '', 'no event');
    assert.equal(godEventLine(null, NOW), '');
    assert.equal(godChipText({ phase: 1, endsAt: NOW / 1000 + 600, title: 'Arch Magus Arena' }, NOW), 'Arch Magus Arena 10m');
    assert.equal(godChipText({ phase: 1 }, NOW), 'The Arch Magus Arena');
    assert.equal(godChipText({ phase: 3 }, NOW), '');
  });
});

describe('the Teams column and the player\'s own match', () => {
  test('the column shows with a rotating arena; a cell has the open teams\' initials', () => {
    assert.equal(showsTeams([listing(), listing()]), false);
    assert.equal(showsTeams([listing(), listing({ flags: { rotation: true } })]), true);
    for (const [teams, fields, cell] of [
      [{ chaos: 1, order: 1, balance: 1 }, {}, 'COB'],
      [{ chaos: 1, order: 0, balance: 1 }, {}, 'CB'],
      [{ chaos: 0, order: 0, balance: 0 }, {}, '-'],
      [{ chaos: 1, order: 1, balance: 1 }, { mode: 3 }, '-'],
    ]) assert.equal(teamsCell(listing({ teams, ...fields })), cell, JSON.stringify({ teams, fields }));
  });

  test('only the hosted match of the selected row may be ended', () => {
    const hosting = { arenaId: 3, isHost: 1, mode: 64 };
    assert.equal(hostedMatch(hosting, listing())?.public, true);
    assert.equal(hostedMatch({ ...hosting, isHost: 0 }, listing()), null, 'a member does not end it');
    assert.equal(hostedMatch(hosting, listing({ id: 4 })), null, 'another row');
    assert.equal(hostedMatch(null, listing()), null, 'no state yet');
    assert.equal(hostedMatch(hosting, undefined), null, 'an empty list');
    assert.equal(endMatchQuestion({ public: true }), 'End your public match now? Everyone in it goes back to the tavern.');
    assert.equal(endMatchQuestion({ public: false }), 'End your private match now? Everyone in it goes back to the tavern.');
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
