// The match's panels of the arena screen on happy-dom, with the screen around them faked: the
// scoreboard shows only while its key is held, and the match's end opens the results, whose
// buttons go back to the tavern or close the panel; the Classic display keeps its own.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let MatchPanels;

before(async () => {
  installPage();
  ({ MatchPanels } = await import('../../../web/arena-screen/match-panels.js'));
});

const row = (id, team, extra = {}) => ({
  id, team, class: 0, level: 3, flags: 0, realLevel: 3, ping: 20, kills: 0, deaths: 0, raises: 0, score: 0, damage: 0, healing: 0,
  shrine: 0, shrinesDestroyed: 0, pools: 0, exp: 0, ...extra,
});
const table = (state) => ({
  state, winner: 1, countdown: 0, flags: 0, timeLimit: 600, remaining: 540, at: 0, killLimit: 1, nextMatch: 30, match: 7, godLevel: 0, godMinLevel: 0,
  shrines: [], players: [row(1, 1, { kills: 1, score: 10 }), row(7, 2, { deaths: 1 })],
});
const result = () => ({
  winner: 1, reason: 1, team: 1, flags: 0, nextMatch: 30, match: 7, secondsPlayed: 60, timeLimit: 600, level: 3, ffaCutPct: 0, combat: 80, objective: 30,
  bonus: 10, total: 120, experience: 820, nextLevel: 1200, levelGap: 0, victoryCut: 0, companionDamage: 0, selfHealing: 0, damageTaken: 0, bestHit: 34,
  bestStreak: 1, victoryAward: null, manaRestored: [], at: Date.now(), table: table(0),
});

function fakeScreen({ classic = false } = {}) {
  const listeners = new Map();
  const held = new Set();
  const ends = [];
  const session = {
    arenaPlayerId: 1,
    players: new Map([[7, { id: 7, name: '<b>Rex</b>', team: 2, class: 0 }]]),
    match: table(1),
    listen: (kind, listener) => {
      listeners.set(kind, listener);
      return () => listeners.delete(kind);
    },
  };
  const screen = {
    session, listing: { id: 3, name: 'Ring', mode: 0 }, character: { name: 'Ember', class: 0 }, classicHud: classic ? {} : null,
    input: { held: (action) => held.has(action) },
    end: (message) => ends.push(message),
    freeForAll: () => false,
    audio: { playAnnouncer: (...args) => ends.push(['announcer', ...args]) },
  };
  return { panels: new MatchPanels(screen), listeners, held, ends };
}

test('the scoreboard shows while its key is held, with the names as text', () => {
  const { panels, held } = fakeScreen();
  panels.frame(0);
  assert.equal(panels.board.hidden, true);
  held.add('scoreboard');
  panels.frame(16);
  assert.equal(panels.board.hidden, false);
  assert.match(panels.board.textContent, /<b>Rex<\/b>/);
  assert.equal(panels.board.querySelector('b'), null);
  assert.match(panels.board.textContent, /Ember/);
  assert.doesNotMatch(panels.board.textContent, /Pools:/, 'no pool held');
  panels.screen.session.pools = [{ id: 1, team: 1, bias: 60 }, { id: 2, team: 0, bias: 0 }];
  panels.frame(400);
  assert.match(panels.board.textContent, /Pools: Chaos 1 .*Neutral 1/, 'the pools each side holds');
  held.delete('scoreboard');
  panels.frame(32);
  assert.equal(panels.board.hidden, true);
});

test('the touch controls hold the scoreboard open without its key; a shown board scrolls', () => {
  const { panels } = fakeScreen();
  panels.scroll(50);
  assert.equal(panels.board.scrollTop, 0, 'a hidden board does not scroll');
  panels.hold('touch', true);
  panels.frame(0);
  assert.equal(panels.board.hidden, false);
  panels.scroll(30);
  assert.equal(panels.board.scrollTop, 30);
  panels.hold('touch', false);
  panels.frame(16);
  assert.equal(panels.board.hidden, true);
});

test('the match end opens the results; the tavern button leaves, staying closes them', () => {
  const { panels, listeners, ends } = fakeScreen();
  assert.equal(panels.results.hidden, true);
  listeners.get('matchEnd')(result());
  assert.equal(panels.results.hidden, false);
  assert.match(panels.results.querySelector('.res-title').textContent, /HAS TRIUMPHED!/);
  panels.results.querySelector('button.res-tavern').click();
  assert.deepEqual(ends, [['announcer', 'chaos-wins', 0.6, 2], '']);
  panels.results.querySelector('button.res-stay').click();
  assert.equal(panels.results.hidden, true);
  panels.dispose();
  assert.equal(listeners.has('matchEnd'), false);
});

test('under the Classic display neither panel opens', () => {
  const { panels, listeners, held } = fakeScreen({ classic: true });
  held.add('scoreboard');
  panels.frame(0);
  listeners.get('matchEnd')(result());
  assert.equal(panels.board.hidden, true);
  assert.equal(panels.results.hidden, true);
});

test('the player list shows the player and the others as text, and its key cycles the mode', async () => {
  const { PlayerRoster } = await import('../../../web/arena-screen/player-roster.js');
  const { prefStore } = await import('../../../web/shell/pref-store.js');
  prefStore.set('hud.roster', '');
  const session = {
    arenaPlayerId: 1, now: () => 9000, vitals: { dead: false }, progress: { level: 4 },
    players: new Map([[7, { id: 7, name: '<b>Rex</b>', team: 2, class: 3, level: 5, dead: true }]]),
  };
  const screen = { session, character: { name: 'Ember', class: 0 }, team: 1, classicHud: null, freeForAll: () => false, events: { deathTimes: new Map([[7, 4000]]) } };
  const roster = new PlayerRoster(screen);
  roster.frame(0);
  const names = [...roster.element.querySelectorAll('.pl-name')].map((name) => name.textContent);
  assert.deepEqual(names, ['Ember (you)', '<b>Rex</b> (dead)']);
  assert.equal(roster.element.querySelector('b'), null);
  assert.equal(roster.cycle(), 'Player list: Compact');
  roster.frame(10);
  assert.equal(roster.element.classList.contains('compact'), true);
  for (const expected of ['Player list: Dead only', 'Player list: Hidden']) assert.equal(roster.cycle(), expected);
  roster.frame(20);
  assert.equal(roster.element.hidden, true);
  prefStore.set('hud.roster', '');
});

test('the minimap goes into the screen, shows the teammates only, and its key turns it off with a notice', async () => {
  const { arenaMinimap } = await import('../../../web/arena-screen/arena-minimap.js');
  const { prefStore } = await import('../../../web/shell/pref-store.js');
  const { GridMap } = await import('../../../web/arena/index.js');
  const { encodeGridMap } = await import('../../fixtures/gamefiles/grid.js');
  const root = document.createElement('div');
  document.body.append(root);
  const toasts = [];
  const players = new Map([
    [7, { id: 7, placed: true, team: 1, x: 640, y: 320, dead: true }],
    [8, { id: 8, placed: true, team: 2, x: 10, y: 10 }],
    [9, { id: 9, placed: false, team: 1, x: 0, y: 0 }],
  ]);
  const grid = new GridMap(encodeGridMap(['....', '....', '....', '....']));
  const screen = {
    root, listing: { grid: 999, name: 'Ring' }, record: { grid }, team: 1, classicHud: null, freeForAll: () => false,
    session: { arenaPlayerId: 1, players }, movement: { body: { x: 100, y: 200 }, yaw: 0.5 },
    lines: { toast: (text) => toasts.push(text) },
  };
  const minimap = arenaMinimap(screen);
  try {
    assert.equal(minimap.element.parentNode, root);
    const scene = minimap.host.scene();
    assert.deepEqual(scene.me, { x: 100, y: 200, yaw: 0.5, orb: 0 });
    assert.deepEqual(scene.mates, [{ x: 640, y: 320, team: 1, ghost: true, orb: 0 }]);
    assert.equal(minimap.host.scene(), scene, 'one scene, filled again');
    assert.equal(minimap.element.title, 'Ring');
    prefStore.set('modernBeta', '1');
    prefStore.set('modernBetaMode', 'all');
    minimap.relayout();
    minimap.place(0);
    assert.deepEqual([minimap.element.style.left, minimap.element.style.top], ['12px', '12px'], 'the new layout puts it at the top left');
    minimap.key(false);
    assert.equal(toasts.length, 1);
  } finally {
    prefStore.set('modernBeta', '');
    prefStore.set('modernBetaMode', '');
    minimap.key(false);
    minimap.dispose();
  }
  assert.equal(minimap.element.parentNode, null);
});
