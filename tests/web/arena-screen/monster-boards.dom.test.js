// The scene's billboards of the event's monsters on happy-dom: a monster from the session's list
// (or known only by its body's look) gets its plate with health and wind-up in the enemy colour,
// its model, its art (the fall-back's once its own is missing), the tint of its kind while that
// art is not loaded (dithered when see-through), and a floating one hovers; players stay players.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { CHARACTER_MODELS } from '../../../web/art/character-models.js';
import { DEFAULT_VIEW_COLOURS, GridMap, floatLift } from '../../../web/arena/index.js';
import { OPEN_CELL, encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { installPage } from '../shell/dom-env.js';

let SceneBoards;
let lookCatalogue;
let playerMonster;
let monsterPlate;

before(async () => {
  installPage();
  ({ SceneBoards } = await import('../../../web/arena-screen/scene-boards.js'));
  ({ playerMonster, monsterPlate } = await import('../../../web/arena-screen/monster-roles.js'));
  ({ lookCatalogue } = await import('../../../web/catalogue/index.js'));
});

const grid = new GridMap(encodeGridMap(['######', '#....#', '#....#', '######'], { '.': OPEN_CELL }));
const BANSHEE = 5;
const TURKEY = 6;
const GHOUL = 7;
const PLAYER = 8;
const NOW = 1000;

const player = (id, name, look, x, more = {}) => [id, { id, name, team: 2, class: 0, look, placed: true, dead: false, status: 0, direction: 0, speed: 0, x, y: 150, z: 0, ...more }];

/** A scene of a banshee and a ghoul in the monster list, a turkey known by its look, and a player. */
function scene({ loaded = new Set(), missing = new Set(), monsters } = {}) {
  const session = {
    arenaPlayerId: 1,
    players: new Map([
      player(BANSHEE, 'mob5', 1, 100), player(TURKEY, 'mob6', 244, 150), player(GHOUL, 'mob7', 245, 200, { dead: true }),
      player(PLAYER, 'Bob', 1, 250),
    ]),
    monsters: monsters ?? [
      { id: BANSHEE, kind: 2, hpPct: 40.4, windingUp: true },
      { id: GHOUL, kind: 1, hpPct: 0, windingUp: false },
    ],
    arenaEvents: null, orbs: [], shrines: [], pools: [], eventMarks: [], teamHealth: new Map(), now: () => NOW,
  };
  const boards = new SceneBoards({
    record: { grid, world: { pools: [] } },
    world: /** @type {any} */ ({ grid }),
    session,
    viewer: () => ({ characterClass: 0, team: 1, alive: true, freeForAll: false }),
    diedAt: () => -10000,
    eye: () => ({ x: 64, y: 64 }),
    looks: lookCatalogue(),
    lookArt: { loaded: (key) => loaded.has(key), drawn: (key, fallback) => (missing.has(key) ? fallback : key) },
  });
  return { boards, session };
}

/** What a board shows, for comparing. */
const seen = (list, id) => {
  const board = list.find((entry) => entry.id === id);
  return { text: board.nameplate.text, color: board.nameplate.color, art: board.art, tint: board.tint, dither: board.dither, z: board.z };
};

describe('monsters in the scene', () => {
  test('plates, art, tints and the hover of each monster; a player keeps his own plate', () => {
    const { boards } = scene({ missing: new Set(['wild-turkey']) });
    const list = boards.build(0, NOW, 0.016);
    const enemy = DEFAULT_VIEW_COLOURS.ffaEnemy;
    assert.deepEqual(seen(list, BANSHEE), { text: 'Banshee 40% !', color: enemy, art: 'banshee', tint: 'banshee', dither: true, z: floatLift(NOW) });
    assert.deepEqual(seen(list, TURKEY), { text: 'Wild Turkey', color: enemy, art: 'ghoul', tint: 'wild-turkey', dither: false, z: 0 },
      'known by its look only: no health; its art gone, the ghoul\'s stands in');
    assert.deepEqual(seen(list, GHOUL), { text: 'Ghoul', color: enemy, art: 'ghoul', tint: 'ghoul', dither: true, z: 0 },
      'a dead monster: its name alone, no hover; as a ghost it is dithered');
    assert.deepEqual(seen(list, PLAYER), { text: 'Bob', color: DEFAULT_VIEW_COLOURS.team[2], art: null, tint: null, dither: false, z: 0 });
    assert.equal(list.find((board) => board.id === BANSHEE).imagenum, CHARACTER_MODELS[3].float, 'the banshee\'s model, floating');
    assert.equal(list.find((board) => board.id === TURKEY).imagenum, CHARACTER_MODELS[2].walk);
  });

  test('loaded art is drawn untinted; the plate follows the list\'s health and a monster leaving the list', () => {
    const { boards, session } = scene({ loaded: new Set(['banshee', 'wild-turkey']) });
    let list = boards.build(0, NOW, 0.016);
    assert.deepEqual([seen(list, BANSHEE).tint, seen(list, BANSHEE).dither, seen(list, TURKEY).tint], [null, false, null]);
    session.monsters = [{ id: BANSHEE, kind: 2, hpPct: 0.4, windingUp: false }];
    list = boards.build(0, NOW + 16, 0.016);
    assert.equal(seen(list, BANSHEE).text, 'Banshee 1%', 'health held to 1..100, no wind-up mark');
    session.monsters = [];
    session.players.get(BANSHEE).look = 1;
    list = boards.build(0, NOW + 32, 0.016);
    assert.deepEqual(seen(list, BANSHEE), { text: 'mob5', color: DEFAULT_VIEW_COLOURS.team[2], art: null, tint: null, dither: false, z: 0 });
  });

  test('the monster a player is: the list\'s kind first, else its look, else none', () => {
    const monsters = [{ id: 3, kind: 11, hpPct: 50, windingUp: false }, { id: 4, kind: 99, hpPct: 50, windingUp: false }];
    const cases = [
      ['in the list', 3, 1, 'Snowman'],
      ['the list over the look', 3, 245, 'Snowman'],
      ['an unknown code falls to the look', 4, 233, 'Krampus'],
      ['by look alone', 9, 242, 'Pilgrim Musketeer'],
      ['a player', 9, 1, null],
      ['no look', 9, undefined, null],
    ];
    for (const [name, id, look, expected] of cases) assert.equal(playerMonster(monsters, id, look)?.name ?? null, expected, name);
    assert.equal(playerMonster(null, 9, 246)?.article, 'a Banshee');
  });

  test('the name under the crosshair of a monster is its plate\'s text', () => {
    const monsters = [{ id: 3, kind: 4, hpPct: 0.2, windingUp: true }, { id: 4, kind: 9, hpPct: 100, windingUp: false }];
    const cases = [
      ['winding up, health held to 1%', 3, 1, false, 'Scarecrow 1% !'],
      ['full health', 4, 1, false, 'Nutcracker 100%'],
      ['dead: the name alone', 3, 1, true, 'Scarecrow'],
      ['known by its look: no health', 9, 247, false, 'Pumpkin Witch'],
      ['a player', 9, 1, false, null],
    ];
    for (const [name, id, look, dead, expected] of cases) assert.equal(monsterPlate(monsters, id, look, dead), expected, name);
  });
});
