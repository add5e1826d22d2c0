// The sound table from Main.dat or the derived data, with the remake's sounds added, and a
// game sound played through the game file store.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameFileStore, derivedGameData } from '../../../web/gamefiles/index.js';
import { AudioEngine, readSoundTable } from '../../../web/audio/index.js';
import { FakeAudioContext } from '../../fakes/fake-audio-context.js';
import { FakeClock } from '../session/fake-clock.js';
import { shortWave } from './engine-harness.js';

const MAIN_DAT = [
  '[Directories]',
  'sounddir = Sounds',
  '[winsounds]',
  'numsounds = 12',
  '[winsound00]',
  'file = empty.wav',
  '[winsound03]',
  'file =  Hurt.wav  ; hurt',
  'volume = 7',
  '[WinSound08]',
  'file = LevelUp.wav ; level up ',
  '[winsound9]',
  'file = nine.wav',
  '[winsound011]',
  'file = eleven.wav',
  '[winsound11]',
  'volume = x',
  'file = Eleven.WAV',
  '[winsound12]',
  'file = above.wav',
].join('\r\n');

test('Main.dat: ids below the count with a section of at least two digits, labels from the file line', () => {
  const table = readSoundTable(MAIN_DAT);
  assert.equal(table.count, 12);
  assert.equal(table.dir, 'Sounds');
  assert.deepEqual([...table.sounds.values()], [
    { id: 0, file: 'empty.wav', volume: 5, label: '', empty: true },
    { id: 3, file: 'Hurt.wav', volume: 7, label: 'hurt', empty: false },
    { id: 8, file: 'LevelUp.wav', volume: 5, label: 'level up', empty: false },
    { id: 11, file: 'Eleven.WAV', volume: 5, label: '', empty: false },
  ]);
  assert.deepEqual(readSoundTable(''), { count: 0, sounds: new Map(), dir: 'sounds' });
  assert.equal(readSoundTable('[winsounds]\nnumsounds = 2000000000\n[winsound01]\nfile = a.wav').sounds.size, 1, 'a huge count costs nothing');
});

/** A fake live server for the store: game files under /game, derived data under /game-derived. */
function liveServer(files) {
  const asked = [];
  const fetch = async (url) => {
    asked.push(url);
    const body = files[url];
    if (body === undefined) return new Response('not found', { status: 404 });
    return new Response(typeof body === 'string' ? body : body, { status: 200 });
  };
  return { fetch, asked };
}

function engineOn(store, tableSource) {
  const clock = new FakeClock();
  const context = new FakeAudioContext();
  const engine = new AudioEngine({
    createContext: () => context,
    storage: null,
    timers: { setTimeout: (r, ms) => clock.setTimeout(r, ms), clearTimeout: (id) => clock.clearTimeout(id), setInterval: (r, ms) => clock.setInterval(r, ms), clearInterval: (id) => clock.clearInterval(id), now: () => clock.now() },
    files: store,
    tableSource,
    filesAllowed: () => true,
    fetch: async () => new Response('', { status: 404 }),
    log: () => {},
  });
  return { engine, context };
}

test('the derived sound table and a game sound read through the game file store', async () => {
  const server = liveServer({
    '/game-derived/data/sounds.json': JSON.stringify({ count: 10, sounds: [{ id: 3, file: 'Hurt.wav', volume: 6 }] }),
    '/game/Sounds/Hurt.wav': shortWave(),
  });
  const store = new GameFileStore({ opts: { fetch: server.fetch, tries: 1 } });
  const { engine, context } = engineOn(store, () => derivedGameData('sounds', store));
  const table = await engine.load();
  assert.equal(table.sounds.get(3).volume, 6);
  assert.equal(table.sounds.get(1000).file, 'Ping.wav');
  assert.equal(table.sounds.get(1128).file, 'Druid-spore-cloud-loop.wav');
  assert.equal(table.sounds.get(1219).file, 'Announcer-santa-ho.wav');
  engine.unlock();
  assert.equal(await engine.play(3), true);
  assert.equal(await engine.play(3), true);
  assert.equal(context.playing()[0].buffer.length, 2205);
  assert.deepEqual(server.asked, ['/game-derived/data/sounds.json', '/game/Sounds/Hurt.wav'], 'the file is read once');
});

test('without a table source the engine reads Main.dat', async () => {
  const server = liveServer({ '/game/Main.dat': MAIN_DAT });
  const store = new GameFileStore({ opts: { fetch: server.fetch, tries: 1 } });
  const { engine } = engineOn(store, undefined);
  const table = await engine.load();
  assert.equal(table.sounds.get(8).file, 'LevelUp.wav');
  assert.equal(table.sounds.get(1200).file, 'Announcer-double-kill.wav');
});
