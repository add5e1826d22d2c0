import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { GameFileStore, derivedGameData, failureKind } from '../../../web/gamefiles/index.js';
import { ImageDefs } from '../../../web/art/index.js';
import { arenaProps, loadArena, teamStart } from '../../../web/arena/index.js';
import { FakeGameFiles } from '../../fakes/game-files.js';
import { POOL_CELL, makeArena } from '../../fixtures/gamefiles/arena.js';

const quick = { sleep: async () => {}, random: () => 0 };
const storeOf = (fake) => new GameFileStore({ opts: { ...quick, fetch: fake.fetch } });
const plainError = (message) => (error) => error.constructor === Error && error.message === message;

describe('loadArena of a generated arena', () => {
  test('start points, shrine objects, object heights, textures, sky, lights, doors and warnings', async () => {
    const arena = makeArena();
    const fake = new FakeGameFiles(arena.files);
    const reports = [];
    const record = await loadArena(storeOf(fake), 5, { progress: (report) => reports.push(report) });

    assert.deepEqual([record.gridId, record.dir, record.info?.name, record.world.gridId], [5, 'Grids/Grid05', 'Test Court', 5]);
    assert.deepEqual(teamStart(record), { x: 2 * 64 + 32, y: 5 * 64 + 32, z: 56, yaw: 0, pitch: 0 });
    assert.deepEqual(teamStart(record, 'chaos'), { x: 3 * 64 + 32, y: 5 * 64 + 32, z: 56, yaw: Math.PI / 2, pitch: 0 });
    assert.equal(teamStart(record, 'order'), undefined, 'a start x below 0');
    assert.equal(teamStart(record, 'balance'), undefined, 'no section');

    assert.deepEqual([...record.shrineObjects], [[1, 1]]);
    assert.deepEqual(record.objectZ, [0, 0, 0, undefined, undefined, 0, 0]);
    assert.deepEqual(record.warnings, ['texture nothere.pcx', 'sprite IMAGES/GHOST.CIM']);

    assert.equal(record.textures.get(2, 250).columns[0], 201, 'the arena folder\'s own frame comes first');
    assert.equal(record.textures.get(2, 1).columns[0], 101);
    assert.equal(record.textures.get(1).width, 8);
    assert.ok(record.textures.tables.has(2) && record.textures.tables.has(4), 'the pool\'s table, and the shrine tables');
    assert.ok(record.sprites.look(1, 0, 1, false), 'the torch sprite is loaded');
    assert.equal(record.sprites.look(3, 0, 0, false), undefined);

    assert.deepEqual([record.sky.width, record.sky.height, record.sky.horizonRow, record.sky.pixelsPerRadian], [8, 4, 3, 225]);
    assert.equal(record.sky.abgr[1], ((255 << 24) | (((5 * 11) & 255) << 16) | (((4 * 11) & 255) << 8) | ((3 * 11) & 255)) >>> 0);
    assert.ok(record.translucency);
    assert.equal(record.kernels.length, 13);

    const { lighting } = record;
    assert.equal(lighting.level(5 * 64 + 40, 8 * 64 + 40), 12, 'the arena\'s ambient');
    assert.equal(lighting.level(POOL_CELL[0] * 64 + 8, POOL_CELL[1] * 64 + 8), 14, 'the edge of the torch\'s light');
    assert.equal(lighting.level(8 * 64, 6 * 64), 28, 'open sky');
    assert.equal(lighting.level(1 * 64 + 32, 1 * 64 + 32), 32, 'the torch');
    assert.equal(lighting.objectLights.length, 2, 'placed torches light; the one above the ceiling does not');

    assert.deepEqual([...record.doors.thins.keys()], [0, 1]);
    assert.deepEqual([...record.doors.doors.keys()], [0]);
    assert.deepEqual(record.doors.inCell(7, 3), [0]);

    assert.equal(reports[0].stage, 'map');
    assert.ok(reports.some((report) => report.stage === 'textures'));
    const last = reports.at(-1);
    assert.equal(last.done, last.total);
    assert.ok(last.total >= 10);
    assert.equal(fake.requestsOf('/game/IMAGES/GHOST.CIM').length, 0, 'files the listing does not name are not asked for');
    assert.equal(fake.requestsOf('/game/Grids/Grid05/Textures/stone.pcx').length, 0);
  });

  test('arenaProps: sprites with their steps and glow; a chaos shrine of power 10 and bias 0 counts as bias 100', async () => {
    const record = await loadArena(storeOf(new FakeGameFiles(makeArena().files)), 5);
    const props = arenaProps(record, 1250);
    assert.equal(props.length, 4, 'two torches, the statue and the ghost (drawn by its fall-back colour)');
    const [torch, statue] = props;
    assert.deepEqual(torch, { x: 96, y: 96, z: 0, imagenum: 1, facing: 0, step: 12, height: 0, fallbackColor: 15, noTarget: true, prop: true, glow: 6 });
    assert.deepEqual([statue.colorTable, statue.glow, statue.step], [1, 20, 12]);
    assert.equal(arenaProps(record, 1299)[0], torch, 'unchanged objects are reused');
    assert.notEqual(arenaProps(record, 1300)[0], torch);
    const neutral = arenaProps(record, 1250, new Map([[1, { team: 2, bias: 0 }]]))[1];
    assert.deepEqual([neutral.colorTable, neutral.glow, neutral.step], [4, 0, 1]);
    const order = arenaProps(record, 5000, new Map([[1, { team: 2, bias: 50 }]]))[1];
    assert.deepEqual([order.colorTable, order.glow, order.step], [2, 10, 10]);
  });
});

describe('loadArena with parts missing or damaged', () => {
  test('a folder without World.dat loads with no teams, pools or shrines', async () => {
    const record = await loadArena(storeOf(new FakeGameFiles(makeArena({ world: false }).files)), 5);
    assert.deepEqual([record.world.teams, record.world.pools, record.world.shrines, record.worldText], [{}, [], [], '']);
    assert.equal(teamStart(record), undefined);
    assert.equal(record.shrineObjects.size, 0);
    assert.equal(record.lighting.ambient, 17, 'the top World.dat\'s light');
  });

  test('each missing or damaged required file fails the load naming itself', async () => {
    const cases = [
      ['Grids/Grid05/Grid.dat', null, 'missing game file: Grids/Grid05/Grid.dat'],
      ['Grids/Grid05/Objects.dat', null, 'missing game file: Grids/Grid05/Objects.dat'],
      ['Grids/Grid05/Misc.dat', null, 'missing game file: Grids/Grid05/Misc.dat'],
      ['Grids/Grid05/Grid.dat', Uint8Array.from({ length: 100 }, (_, i) => (i === 0 || i === 2 ? 2 : 0)), 'GRID.DAT: 100 bytes fits no known layout for 2x2'],
      ['Grids/Grid05/Objects.dat', new Uint8Array(100), 'OBJECTS.DAT is 100 bytes, expected 16150 or 16124'],
      ['Grids/Grid05/Misc.dat', new Uint8Array(100), 'MISC.DAT is 100 bytes, expected 81850'],
    ];
    for (const [path, content, message] of cases) {
      const fake = new FakeGameFiles(makeArena().files);
      if (content) fake.put(path, content);
      else fake.remove(path);
      await assert.rejects(loadArena(storeOf(fake), 5), (error) => error.message === message, message);
    }
  });

  test('a 503 on Backgrnd.pcx fails the whole load as a connection problem at the end', async () => {
    const fake = new FakeGameFiles(makeArena().files).setStatus('/game/Grids/Grid05/Backgrnd.pcx', 503);
    await assert.rejects(loadArena(storeOf(fake), 5), (error) => failureKind(error) === 'connection' && error.message === '/game/Grids/Grid05/Backgrnd.pcx: status 503 (3 tries)');
    const signedOut = new FakeGameFiles(makeArena().files).setStatus('/game/IMAGES/TORCH.CIM', 401);
    await assert.rejects(loadArena(storeOf(signedOut), 5), (error) => failureKind(error) === 'signed-out');
  });

  test('optional parts become warnings: sky, translucency, kernels', async () => {
    const fake = new FakeGameFiles(makeArena().files).put('Grids/Grid05/Backgrnd.pcx', Uint8Array.of(1, 2)).put('Light/Tran565.tra', new Uint8Array(10));
    const record = await loadArena(storeOf(fake), 5, { kernels: async () => { throw new Error('no kernel file'); } });
    assert.deepEqual(record.warnings.slice(2), ['light kernels: no kernel file', 'light kernels unavailable: object lights are off', 'sky: PCX: file shorter than its header', 'translucency: TRAN565.TRA must contain 65536 indices']);
    assert.deepEqual([record.sky, record.translucency, record.kernels, record.lighting.objectLights.length], [undefined, undefined, undefined, 0]);
    const bare = new FakeGameFiles(makeArena().files).remove('Light/Tran565.tra').remove('Grids/Grid05/Backgrnd.pcx');
    const plain = await loadArena(storeOf(bare), 5, { kernels: async () => [] });
    assert.deepEqual(plain.warnings.slice(2), ['light kernels unavailable: object lights are off', 'Light/Tran565.tra missing: translucent surfaces are drawn solid']);
    assert.equal(plain.sky, undefined);
  });

  test('an install gives the image definitions from derived data and suppresses Arenas.dat', async () => {
    const fake = new FakeGameFiles(makeArena().files).remove('Image.dat').putDerived('images', { declared: 2, images: [{ index: 1, name: 'Torch.cim', wpixels: 4 }, { index: 2, name: 'Statue.cim' }] });
    const store = storeOf(fake);
    const record = await loadArena(store, 5, { install: { images: await derivedGameData('images', store) } });
    assert.equal(record.info, undefined);
    assert.deepEqual(record.warnings, ['texture nothere.pcx']);
    assert.equal(fake.requestsOf('/game/Arenas.dat').length, 0);
    assert.equal(fake.requestsOf('/game/Image.dat').length, 0);
    const again = await loadArena(store, 5, { install: { images: ImageDefs.fromDefs(0, []) } });
    assert.equal(again.sprites.look(1, 0, 0, false), undefined);
  });

  test('grid files fail with plain errors', async () => {
    const fake = new FakeGameFiles(makeArena().files).put('Grids/Grid05/Grid.dat', Uint8Array.of(0, 0, 4, 0));
    await assert.rejects(loadArena(storeOf(fake), 5), plainError('GRID.DAT: 0x4 has no cells'));
  });
});
