import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BillboardPool, DEFAULT_VIEW_COLOURS, PlayerBoards, PoolLabels, RemoteWalk, guildPlate, nameplateOf, playerPose, playerStep, poseHeight, poseImage,
  standInTint, teamColour, viewColours,
} from '../../../web/arena/index.js';

const colours = viewColours((property) => ({
  '--cv-view-team-neutral': '#eee', '--cv-view-team-chaos': '#f00', '--cv-view-team-order': '#00f', '--cv-view-team-balance': '#0f0',
})[property]);

describe('billboard pose and steps', () => {
  test('a death steps every 130 ms for 1600 ms, then a ghost floats', () => {
    const died = 10000;
    const table = [[10000, 'dying', 0], [10129, 'dying', 0], [10130, 'dying', 1], [11599, 'dying', 12], [11600, 'float', 0], [15000, 'float', 0]];
    for (const [now, pose, step] of table) {
      const answer = playerPose({ dead: true, diedAt: died, status: 0 }, now);
      assert.equal(answer.pose, pose, `at ${now}`);
      assert.equal(playerStep(answer, false, died, now), step, `step at ${now}`);
      assert.equal(answer.ghost, pose === 'float');
      assert.equal(poseHeight(answer), pose === 'dying' ? 0 : 64);
    }
    assert.equal(playerPose({ dead: true, diedAt: null, status: 0 }, 100).ghost, true, 'a death never seen is a ghost');
    assert.equal(playerStep(playerPose({ dead: true, diedAt: 500, status: 0 }, 400), false, 500, 400), 0, 'a clock behind the death');
  });

  test('poses from the status bits', () => {
    const table = [[0, 'walk'], [16, 'crouch'], [4, 'float'], [32, 'float'], [16 | 4, 'float']];
    for (const [status, pose] of table) assert.equal(playerPose({ dead: false, diedAt: null, status }, 0).pose, pose, `status ${status}`);
    assert.equal(playerPose({ dead: false, diedAt: null, status: 0, floatingMonster: true }, 0).pose, 'float');
    const crouched = playerPose({ dead: false, diedAt: null, status: 16 }, 0);
    assert.deepEqual([poseHeight(crouched), poseHeight(crouched, 1.6)], [32, 51.2]);
    assert.equal(playerPose({ dead: true, diedAt: null, status: 16 }, 0).crouching, false, 'the dead never crouch');
  });

  test('images from the model, else the class default model', () => {
    assert.equal(poseImage(null, 0, 'walk'), 10);
    assert.equal(poseImage(null, 1, 'walk'), 52);
    assert.equal(poseImage(null, 2, 'walk'), 60);
    assert.equal(poseImage(null, 3, 'walk'), 46);
    assert.equal(poseImage(null, 6, 'walk'), 10, 'other classes take class 0\'s');
    assert.equal(poseImage(null, 0, 'dying'), 21);
    assert.equal(poseImage(null, 0, 'float'), 87);
    assert.equal(poseImage(1, 0, 'crouch'), 40);
    assert.equal(poseImage(99, 3, 'walk'), 46, 'an unknown model');
  });

  test('walking stops after max(450, 2 × gap) ms, at most 2000', () => {
    const walk = new RemoteWalk();
    walk.note(1, 1000);
    walk.note(1, 1100);
    assert.equal(walk.walking(1, 50, 1549), true);
    assert.equal(walk.walking(1, 50, 1550), false, 'a 100 ms gap walks 450 ms');
    walk.note(2, 0);
    walk.note(2, 400);
    assert.equal(walk.walking(2, 50, 1199), true);
    assert.equal(walk.walking(2, 50, 1200), false, 'twice a 400 ms gap');
    walk.note(3, 0);
    walk.note(3, 5000);
    assert.equal(walk.walking(3, 50, 6999), true);
    assert.equal(walk.walking(3, 50, 7000), false, 'at most 2000 ms');
    assert.equal(walk.walking(1, 0, 1100), false, 'standing still');
    assert.equal(walk.walking(9, 50, 0), false, 'never reported');
    assert.equal(playerStep(playerPose({ dead: false, diedAt: null, status: 0 }, 0), true, null, 1100), 10);
    walk.forget(1);
    assert.equal(walk.walking(1, 50, 1100), false);
  });

  test('stand-in tints for art not loaded yet', () => {
    assert.deepEqual(standInTint({ artLoaded: true, ghost: false, goblin: true }), { tint: null, dither: false });
    assert.deepEqual(standInTint({ artLoaded: false, ghost: false, goblin: true }), { tint: 'goblin', dither: false });
    assert.deepEqual(standInTint({ artLoaded: false, ghost: false, monsterKind: 'wraith', seeThrough: true }), { tint: 'wraith', dither: true });
    assert.deepEqual(standInTint({ artLoaded: false, ghost: true, monsterKind: 'wraith', seeThrough: true }), { tint: 'wraith', dither: false });
    assert.deepEqual(standInTint({ artLoaded: false, ghost: false, form: 'bear' }), { tint: 'spirit-wolf', dither: true });
    assert.deepEqual(standInTint({ artLoaded: false, ghost: false, form: 'colossus' }), { tint: 'ancient-guardian', dither: false });
  });
});

describe('nameplates', () => {
  const viewer = { characterClass: 0, team: 1, freeForAll: false, teamMarks: true, allyBars: true, guildDisplay: 'tag' };
  const player = { name: 'Ann', team: 1, characterClass: 3, dead: false, status: 0, health: 40 };

  test('colours: teams, muted, free for all, teams above 3, defaults', () => {
    assert.equal(nameplateOf(player, viewer, colours).color, '#f00');
    assert.equal(nameplateOf({ ...player, dead: true }, viewer, colours).color, '#999');
    assert.equal(teamColour(colours, 7, false), '#eee');
    assert.equal(DEFAULT_VIEW_COLOURS.team[2], '#fff');
    assert.equal(DEFAULT_VIEW_COLOURS.ffaEnemy, '#ffa94d');
  });

  test('in free for all every plate has the enemy colour and no team letter or bar', () => {
    const ffa = { ...viewer, freeForAll: true, team: 0 };
    for (const team of [0, 1, 2, 3]) {
      const plate = nameplateOf({ ...player, team }, ffa, colours);
      assert.equal(plate.color, '#ffa94d');
      assert.deepEqual([plate.mark, plate.bar], [undefined, undefined]);
    }
  });

  test('team letter and the ally bar of a living teammate', () => {
    const plate = nameplateOf(player, viewer, colours);
    assert.deepEqual([plate.mark, plate.markColor, plate.bar, plate.barColor], ['C', '#f00', 0.4, '#f00']);
    const enemy = nameplateOf({ ...player, team: 2 }, viewer, colours);
    assert.deepEqual([enemy.mark, enemy.bar], ['O', undefined]);
    assert.equal(nameplateOf({ ...player, dead: true }, viewer, colours).bar, undefined);
    assert.equal(nameplateOf(player, { ...viewer, allyBars: false }, colours).bar, undefined);
    assert.equal(nameplateOf(player, { ...viewer, teamMarks: false }, colours).mark, undefined);
  });

  test('texts: ghost, orb, bounty, goblin, monster, the test class', () => {
    const ghost = nameplateOf({ ...player, dead: true, seasonTitle: 'Hero' }, viewer, colours);
    assert.deepEqual([ghost.text, ghost.minor, ghost.sub], ['Ann (ghost)', true, undefined]);
    assert.equal(nameplateOf({ ...player, dead: true, ghost: false }, viewer, colours).minor, undefined, 'dying is not yet a ghost');
    assert.equal(nameplateOf({ ...player, orbTeam: 2 }, viewer, colours).text, 'Ann ● Order orb');
    const bounty = nameplateOf({ ...player, bounty: true, staff: 'dev' }, viewer, colours);
    assert.deepEqual([bounty.text, bounty.color, bounty.sub, bounty.subColor], ['★ Ann ★', '#ffd54f', 'Dev', undefined]);
    assert.equal(nameplateOf({ ...player, goblin: { hp: 3, maxHp: 1000 } }, viewer, colours).text, 'Ann 1%');
    assert.equal(nameplateOf({ ...player, goblin: { hp: 3, maxHp: 0 } }, viewer, colours).text, 'Ann 0%');
    assert.equal(nameplateOf({ ...player, goblin: { hp: 0, maxHp: 10 }, dead: true }, viewer, colours).text, 'Ann');
    const monster = nameplateOf({ ...player, monster: { name: 'Wraith', hpPct: 0.2, windingUp: true } }, viewer, colours);
    assert.deepEqual([monster.text, monster.color], ['Wraith 1% !', '#ffa94d']);
    assert.equal(nameplateOf({ ...player, monster: { name: 'Wraith', hpPct: null } }, viewer, colours).text, 'Wraith');
    assert.equal(nameplateOf({ ...player, characterClass: 4 }, viewer, colours).text, '[ARCH MAGUS] Ann');
    assert.equal(nameplateOf({ ...player, name: '<b>$&%s' }, viewer, colours).text, '<b>$&%s');
  });

  test('the hurt outline for a healing viewer', () => {
    assert.equal(nameplateOf({ ...player, status: 64 }, { ...viewer, characterClass: 3 }, colours).outline, '#fff');
    assert.equal(nameplateOf({ ...player, status: 64 }, viewer, colours).outline, undefined);
  });

  test('title line and guild plates', () => {
    const guild = { tag: 'KN', name: 'Knights' };
    assert.deepEqual(guildPlate({ ...player, guild }, 'tag'), { text: 'Ann [KN]', sub: '' });
    assert.deepEqual(guildPlate({ ...player, guild }, 'full'), { text: 'Ann', sub: '<Knights>' });
    assert.deepEqual(guildPlate({ ...player, guild }, 'none'), { text: 'Ann', sub: '' });
    const full = nameplateOf({ ...player, guild, seasonTitle: 'Hero', badge: '♛', honour: true }, { ...viewer, guildDisplay: 'full' }, colours);
    assert.deepEqual([full.text, full.sub, full.laurel], ['Ann', '♛ <Knights>', '#ffd36b']);
    assert.equal(nameplateOf({ ...player, seasonTitle: 'Hero', badge: '♛', bot: true }, viewer, colours).sub, 'Hero', 'bots carry no mark');
    const cm = nameplateOf({ ...player, staff: 'cm' }, viewer, colours);
    assert.deepEqual([cm.sub, cm.subColor], ['CM', '#ff8a1f']);
  });
});

describe('player billboards', () => {
  const viewer = { characterClass: 0, team: 1, freeForAll: false, teamMarks: true, allyBars: true, guildDisplay: 'tag', alive: true, translucency: true };
  const shown = (extra = {}) => ({ id: 4, name: 'Bob', team: 2, characterClass: 1, dead: false, status: 0, x: 100, y: 200, z: 0, direction: 5000,
    speed: 40, diedAt: null, ...extra });

  test('a ghost is translucent, faded while the viewer lives, dithered without translucency', () => {
    const boards = new PlayerBoards(new RemoteWalk());
    const pool = new BillboardPool();
    const out = [];
    boards.build(out, pool, [shown({ dead: true, diedAt: 0 })], viewer, colours, 5000);
    assert.deepEqual([out[0].translucencyTable, out[0].seeFade, out[0].dither, out[0].facing], [0, 0.6, false, 5000 & 4095]);
    assert.equal(out[0].nameplate.text, 'Bob (ghost)');
    pool.reset();
    out.length = 0;
    boards.build(out, pool, [shown({ dead: true, diedAt: 0 })], { ...viewer, translucency: false, alive: false }, colours, 5000);
    assert.deepEqual([out[0].translucencyTable, out[0].dither], [null, true]);
    pool.reset();
    out.length = 0;
    boards.build(out, pool, [shown({ dead: true, diedAt: 0 })], { ...viewer, alive: false }, colours, 5000);
    assert.deepEqual([out[0].translucencyTable, out[0].seeFade], [0, 1], 'a dead viewer sees ghosts unfaded');
  });

  test('the plate is built again only when what it shows changed; records are reused', () => {
    const boards = new PlayerBoards(new RemoteWalk());
    const pool = new BillboardPool();
    const out = [];
    boards.build(out, pool, [shown()], viewer, colours, 0);
    const first = out[0];
    const plate = first.nameplate;
    pool.reset();
    out.length = 0;
    boards.build(out, pool, [shown({ x: 300 })], viewer, colours, 16);
    assert.equal(out[0], first);
    assert.equal(out[0].nameplate, plate);
    assert.equal(out[0].x, 300);
    pool.reset();
    out.length = 0;
    boards.build(out, pool, [shown({ dead: true, diedAt: 16 })], viewer, colours, 32);
    assert.notEqual(out[0].nameplate, plate);
    assert.equal(out[0].dying, true);
    assert.equal(out[0].height, 0);
  });

  test('players without a place are left out; water cuts the sprite', () => {
    const boards = new PlayerBoards(new RemoteWalk());
    const out = [];
    boards.build(out, new BillboardPool(), [shown({ x: Number.NaN }), shown({ id: 5, waterZ: -20 })], viewer, colours, 0);
    assert.deepEqual(out.map((board) => [board.id, board.clipZ]), [[5, -20]]);
  });
});

describe('pool labels', () => {
  const sites = [
    { id: 1, cells: [], point: { x: 100, y: 100, z: 40 } },
    { id: 2, cells: [], point: { x: 1000, y: 100, z: 40 } },
    { id: 3, cells: [], point: { x: 100, y: 1600, z: 40 } },
    { id: 4, cells: [], point: { x: 300, y: 100, z: 40 } },
  ];
  const states = new Map([[1, { team: 2, bias: 55 }], [2, { team: 3, bias: 0 }], [3, { team: 1, bias: 100 }], [4, { team: 9, bias: 70 }]]);
  const build = (view, labels = new PoolLabels()) => {
    const out = [];
    labels.build(out, new BillboardPool(), sites, states, view, colours);
    return out;
  };

  test('labels in range, not over the pool stood in', () => {
    const out = build({ x: 100, y: 100, standingId: -1, overridden: false });
    assert.deepEqual(out.map((label) => label.nameplate.text), ['◆ Order pool 55%', '◇ Neutral pool', '◇ Neutral pool']);
    assert.deepEqual(out.map((label) => label.nameplate.color), ['#00f', '#999', '#999']);
    assert.ok(out.every((label) => label.labelOnly && label.noTarget));
    assert.deepEqual([out[0].x, out[0].y, out[0].z], [100, 100, 40]);
    assert.equal(build({ x: 100, y: 100, standingId: 1, overridden: false }).length, 2);
    assert.equal(build({ x: 100, y: 100, standingId: -1, overridden: true }).length, 0);
  });

  test('a plate is kept while its pool does not change', () => {
    const labels = new PoolLabels();
    const first = build({ x: 100, y: 100, standingId: -1, overridden: false }, labels)[0].nameplate;
    assert.equal(build({ x: 120, y: 100, standingId: -1, overridden: false }, labels)[0].nameplate, first);
    states.set(1, { team: 2, bias: 60 });
    assert.equal(build({ x: 120, y: 100, standingId: -1, overridden: false }, labels)[0].nameplate.text, '◆ Order pool 60%');
  });
});
