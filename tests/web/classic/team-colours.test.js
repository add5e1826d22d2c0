// Team relations, marks, ally bars, the stored settings and the page's root attributes.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { MemoryStorage } from '../shell/storages.js';

installPage();
const storage = new MemoryStorage();
Object.defineProperty(globalThis, 'localStorage', { value: storage, configurable: true, writable: true });
const teams = await import('../../../web/classic/index.js');
const { teamRelation, teamLetter, showsAllyBar, teamColourSettings, setTeamColourSettings, onTeamColourSettings,
  applyTeamContext, classicTeamColour, viewTeamColour } = teams;

describe('teamRelation', () => {
  const cases = [
    ['the player is always an ally, even in a free-for-all', [1, 2, true, true], 'ally'],
    ['a free-for-all makes every other player an enemy, same team number too', [2, 2, true, false], 'enemy'],
    ['team 0 is neutral', [0, 2, false, false], 'neutral'],
    ['team 5 is neutral', [5, 2, false, false], 'neutral'],
    ['the same team is an ally', [3, 3, false, false], 'ally'],
    ['another team is an enemy', [1, 3, false, false], 'enemy'],
    ['before a team is chosen everyone is neutral', [1, 0, false, false], 'neutral'],
  ];
  for (const [name, args, want] of cases) test(name, () => assert.equal(teamRelation(...args), want));
});

test('teamLetter: C, O, B, none for team 0 and in a free-for-all', () => {
  assert.deepEqual([0, 1, 2, 3, 4].map((team) => teamLetter(team)), ['', 'C', 'O', 'B', '']);
  assert.equal(teamLetter(1, true), '');
});

test('showsAllyBar: Clerics for the Cleric and the god class, always, off', () => {
  const classes = [0, 1, 2, 3, 4, 5, 6];
  assert.deepEqual(classes.map((c) => showsAllyBar('clerics', c)), [false, false, false, true, true, false, false]);
  assert.deepEqual(classes.map((c) => showsAllyBar('always', c)), classes.map(() => true));
  assert.deepEqual(classes.map((c) => showsAllyBar('off', c)), classes.map(() => false));
  assert.equal(showsAllyBar('sometimes', 0), false, 'an unknown setting reads as Clerics');
});

describe('settings and root attributes', () => {
  const root = () => document.documentElement;
  const attributes = () => ['data-team-colours', 'data-ally', 'data-ffa'].map((name) => root().getAttribute(name));

  beforeEach(() => {
    storage.map.clear();
    applyTeamContext(undefined);
  });

  test('stored values read as given; "blue" reads as normal; marks are on unless "0"', () => {
    assert.deepEqual(teamColourSettings(), { teamColours: 'normal', teamMarks: true, allyBars: 'clerics' });
    storage.setItem('cv.teamColours', 'blue');
    storage.setItem('cv.teamMarks', 'no');
    storage.setItem('cv.allyBars', 'always');
    assert.deepEqual(teamColourSettings(), { teamColours: 'normal', teamMarks: true, allyBars: 'always' });
  });

  test('set merges, stores all three and tells subscribers', () => {
    const heard = [];
    const stop = onTeamColourSettings((settings) => heard.push(settings));
    setTeamColourSettings({ teamMarks: false });
    stop();
    setTeamColourSettings({ allyBars: 'off' });
    assert.deepEqual(storage.entries(), { 'cv.teamColours': 'normal', 'cv.teamMarks': '0', 'cv.allyBars': 'off' });
    assert.deepEqual(heard, [{ teamColours: 'normal', teamMarks: false, allyBars: 'clerics' }]);
  });

  test('"allies" before a team is chosen leaves the page in its normal colours', () => {
    setTeamColourSettings({ teamColours: 'allies' });
    assert.deepEqual(attributes(), [null, null, null]);
    assert.equal(classicTeamColour(1), null);
    applyTeamContext({ team: 0, ffa: false });
    assert.deepEqual(attributes(), [null, null, null]);
  });

  test('"allies" with a team: ally and enemy colours, the attributes name the team', () => {
    setTeamColourSettings({ teamColours: 'allies' });
    applyTeamContext({ team: 2, ffa: false });
    assert.deepEqual(attributes(), ['allies', '2', null]);
    assert.equal(classicTeamColour(2), '#072a6e');
    assert.equal(classicTeamColour(1), '#5c2400');
    assert.equal(viewTeamColour(3), '#ff9f1c');
    assert.equal(classicTeamColour(0), null, 'neutral keeps the normal colour');
  });

  test('"allies" in a free-for-all: every other player an enemy, the player an ally', () => {
    setTeamColourSettings({ teamColours: 'allies' });
    applyTeamContext({ team: 2, ffa: true });
    assert.deepEqual(attributes(), ['allies', '0', '1']);
    assert.equal(viewTeamColour(2), '#ff9f1c');
    assert.equal(viewTeamColour(2, true), '#4da3ff');
  });

  test('"safe" colours each team by its palette without a context; a change re-applies the attributes', () => {
    applyTeamContext({ team: 1, ffa: false });
    setTeamColourSettings({ teamColours: 'safe' });
    assert.deepEqual(attributes(), ['safe', null, null]);
    assert.deepEqual([1, 2, 3].map((team) => classicTeamColour(team)), ['#5c2400', '#072a6e', '#000000']);
    assert.deepEqual([1, 2, 3].map((team) => viewTeamColour(team)), ['#ff7a1a', '#4da3ff', '#fff3b0']);
    setTeamColourSettings({ teamColours: 'normal' });
    assert.deepEqual(attributes(), [null, null, null]);
    assert.equal(viewTeamColour(1), null);
  });
});
