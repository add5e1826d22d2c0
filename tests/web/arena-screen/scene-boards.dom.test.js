// The scene's billboards on happy-dom with a session of the match's roles: the event goblin
// drawn with its art (Santa's falling back to the goblin's once missing), tinted while that art
// is not loaded, its plate with its health; the bounty target and an orb carrier's plates; the
// orbs after the spell objects and before the class effects; the goblin's far jumps; the
// title lines from the session's titles, tavern lines and match table.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { GridMap, ORB_IMAGE } from '../../../web/arena/index.js';
import { RemoteMotion } from '../../../web/world/index.js';
import { OPEN_CELL, encodeGridMap } from '../../fixtures/gamefiles/grid.js';
import { installPage } from '../shell/dom-env.js';

let SceneBoards;
let lookCatalogue;

before(async () => {
  installPage();
  ({ SceneBoards } = await import('../../../web/arena-screen/scene-boards.js'));
  ({ lookCatalogue } = await import('../../../web/catalogue/index.js'));
});

const grid = new GridMap(encodeGridMap(['######', '#a...#', '#....#', '######'], { '.': OPEN_CELL, a: { ...OPEN_CELL, mark: 151 } }));
const GOBLIN = 5;
const BOUNTY = 6;
const CARRIER = 7;

const player = (id, name, look, x, y, more = {}) => [id, { id, name, team: 2, class: 0, look, placed: true, dead: false, status: 0, direction: 0, speed: 0, x, y, z: 0, ...more }];

/** A scene over a session with the goblin, a bounty target and an orb carrier; `loaded` art keys count as loaded, `missing` as gone. */
function scene({ goblinLook = 252, loaded = new Set(), missing = new Set() } = {}) {
  const session = {
    arenaPlayerId: 1,
    players: new Map([player(GOBLIN, 'Chaos Goblin', goblinLook, 160, 96), player(BOUNTY, 'Bob', 1, 200, 150), player(CARRIER, 'Cara', 1, 250, 150)]),
    arenaEvents: { goblin: { id: GOBLIN, hp: 40, maxHp: 100 }, bountyId: BOUNTY, finale: 0, phases: [] },
    orbs: [{ team: 2, state: 0, carrier: 0, x: 0, y: 0, z: 0 }, { team: 1, state: 1, carrier: CARRIER, x: 0, y: 0, z: 0 }, { team: 3, state: 2, carrier: 0, x: 300, y: 180, z: 0 }],
    shrines: [{ id: 1, team: 2, bias: 100 }],
    pools: [],
    eventMarks: [],
    teamHealth: new Map(),
    now: () => 1000,
  };
  const objectBoard = { kind: 'object' };
  const classBoard = { kind: 'class' };
  const looks = lookCatalogue();
  const boards = new SceneBoards({
    record: { grid, world: { pools: [] } },
    world: /** @type {any} */ ({ grid }),
    session,
    viewer: () => ({ characterClass: 0, team: 1, alive: true, freeForAll: false }),
    diedAt: () => null,
    eye: () => ({ x: 64, y: 64 }),
    objects: () => [objectBoard],
    looks,
    lookArt: { loaded: (key) => loaded.has(key), drawn: (key, fallback) => (missing.has(key) ? fallback : key) },
    classFx: (list) => list.push(classBoard),
  });
  return { boards, session, objectBoard, classBoard };
}

const byId = (list, id) => list.find((board) => board.id === id);

describe('scene billboards of the match\'s roles', () => {
  test('the goblin: its art, tinted while it is not loaded, its plate with its health in the goblin colour', () => {
    const { boards } = scene();
    const goblin = byId(boards.build(0, 1000, 0.016), GOBLIN);
    assert.equal(goblin.art, 'chaos-goblin');
    assert.equal(goblin.tint, 'goblin');
    assert.deepEqual([goblin.nameplate.text, goblin.nameplate.color], ['Chaos Goblin 40%', '#b8ff5a']);
    const drawn = byId(scene({ loaded: new Set(['chaos-goblin']) }).boards.build(0, 1000, 0.016), GOBLIN);
    assert.equal(drawn.tint, null, 'its own art drawn untinted');
  });

  test('Santa wears his own art while it can load, the goblin\'s once it is missing', () => {
    assert.equal(byId(scene({ goblinLook: 231 }).boards.build(0, 1000, 0.016), GOBLIN).art, 'frost-santa');
    const fallen = byId(scene({ goblinLook: 231, missing: new Set(['frost-santa']), loaded: new Set(['chaos-goblin']) }).boards.build(0, 1000, 0.016), GOBLIN);
    assert.deepEqual([fallen.art, fallen.tint], ['chaos-goblin', null]);
  });

  test('the bounty target glows under its starred plate; the carrier\'s plate names the orb', () => {
    const list = scene().boards.build(0, 1000, 0.016);
    const bounty = byId(list, BOUNTY);
    assert.deepEqual([bounty.nameplate.text, bounty.nameplate.color, bounty.glow], ['★ Bob ★', '#ffd54f', 31]);
    assert.equal(byId(list, CARRIER).nameplate.text, 'Cara ● Chaos orb');
  });

  test('the orbs come after the spell objects and before the class effects, at home, carried and dropped', () => {
    const { boards, objectBoard, classBoard } = scene();
    const list = boards.build(0, 1000, 0.016);
    const from = list.indexOf(objectBoard);
    const orbs = list.slice(from + 1, from + 4);
    assert.equal(list[from + 4], classBoard);
    assert.ok(orbs.every((board) => board.imagenum === ORB_IMAGE));
    assert.deepEqual(orbs.map(({ x, y, z }) => [x, y, z]), [[96, 96, 4], [250, 150, 68], [300, 180, 4]]);
  });

  test('the title lines: badge, title and laurel from the titles, the staff mark from the tavern lines, none of the badge for the goblin and the bots', () => {
    const { boards, session } = scene();
    session.titles = new Map([['cara', { name: 'Cara', rank: 3, honour: 1, flags: 0, ascension: 0, title: 'Emberheart' }],
      ['chaos goblin', { name: 'Chaos Goblin', rank: 9, honour: 0, flags: 0, ascension: 0, title: 'Trickster' }]]);
    session.tavernChat = [{ from: -1, name: 'Bob', chatType: 0, text: 'hi', at: 0, developer: true, communityManager: false }];
    const list = boards.build(0, 1000, 0.016);
    const cara = byId(list, CARRIER).nameplate;
    assert.deepEqual([cara.sub, cara.laurel], ['R3 Emberheart', '#ffd36b']);
    assert.deepEqual([byId(list, BOUNTY).nameplate.sub, byId(list, BOUNTY).nameplate.subColor], ['Dev', undefined], 'no colour of its own for the bounty target');
    assert.equal(byId(list, GOBLIN).nameplate.sub, 'Trickster');
    session.match = { players: [{ id: CARRIER, flags: 1 }] };
    assert.equal(byId(boards.build(0, 1016, 0.016), CARRIER).nameplate.sub, 'Emberheart', 'a bot of the match table: its plate built again');
  });

  test('a report 800 away: the goblin eases there, another player jumps at once', () => {
    const { boards, session } = scene();
    boards.build(0, 1000, 0.016);
    session.players.get(GOBLIN).x = 160 + 800;
    session.players.get(BOUNTY).x = 200 + 800;
    boards.build(0, 1016, 0.05);
    assert.equal(Math.round(boards.shown.get(GOBLIN).x), 160 + 560, 'seven tenths of the way at dt 0.05');
    assert.equal(boards.shown.get(BOUNTY).x, 1000);
    session.players.get(GOBLIN).x = 960 + 1100;
    boards.build(0, 1032, 0.016);
    assert.equal(boards.shown.get(GOBLIN).x, 2060, 'beyond 1024 the goblin jumps too');
  });

  test('when smoothing takes a player over, it goes on from where he was drawn, then settles on the samples', () => {
    const { boards, session } = scene();
    const motion = new RemoteMotion();
    session.mirror = { motion };
    boards.build(0, 1000, 0.016);
    assert.equal(boards.shown.get(BOUNTY).x, 200, 'eased: no smoothing yet');
    motion.configure(true);
    const stamped = 0x8000;
    for (let t = 1000; t <= 1600; t += 50) motion.push(BOUNTY, 260, 150, 0, stamped | t, t, 256);
    boards.build(0, 1600, 0.016);
    assert.equal(boards.shown.get(BOUNTY).x, 200, 'the first smoothed frame is where the last one drew him');
    for (let t = 1616; t <= 2400; t += 16) boards.build(0, t, 0.016);
    assert.ok(Math.abs(boards.shown.get(BOUNTY).x - 260) < 1, `settled on the samples: ${boards.shown.get(BOUNTY).x}`);
  });
});
