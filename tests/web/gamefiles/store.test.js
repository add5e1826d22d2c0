import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  FetchFailure,
  FileDirectory,
  GameFileStore,
  derivedGameData,
  failureKind,
  failureText,
  fetchJson,
  fetchWithRetry,
  readGameFile,
  readGameText,
} from '../../../web/gamefiles/index.js';
import { FakeGameFiles } from '../../fakes/game-files.js';

/** Retry options that sleep no time and record the delays. */
function quick(fake, extra = {}) {
  const slept = [];
  const retries = [];
  return {
    slept,
    retries,
    opts: {
      fetch: fake.fetch,
      sleep: async (ms) => { slept.push(ms); },
      random: () => 1,
      onRetry: (attempt, reason, delay) => retries.push({ attempt, reason, delay }),
      ...extra,
    },
  };
}

const bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));

describe('fetchWithRetry', () => {
  test('503 three times waits 800 and 2000 ms lengthened by the jitter, then fails as a connection problem', async () => {
    const fake = new FakeGameFiles({ 'a.dat': 'x' }).setStatus('/game/a.dat', 503);
    for (const [random, delays] of [[0, [800, 2000]], [1, [1000, 2500]], [0.5, [900, 2250]]]) {
      const { slept, retries, opts } = quick(fake, { random: () => random });
      await assert.rejects(fetchWithRetry('/game/a.dat', (r) => r.text(), opts), (error) => {
        assert.ok(error instanceof FetchFailure);
        assert.equal(error.name, 'FetchFailure');
        assert.equal(error.kind, 'connection');
        assert.equal(error.message, '/game/a.dat: status 503 (3 tries)');
        return true;
      });
      assert.deepEqual(slept, delays);
      assert.deepEqual(retries.map((r) => [r.attempt, r.reason]), [[1, 'status 503'], [2, 'status 503']]);
    }
    assert.equal(fake.requestsOf('/game/a.dat').length, 9);
  });

  test('statuses: what fails at once, what is repeated, and one try named as such', async () => {
    const cases = [
      { status: 404, kind: 'missing', message: '/game/a.dat: 404', requests: 1 },
      { status: 410, kind: 'missing', message: '/game/a.dat: 410', requests: 1 },
      { status: 401, kind: 'signed-out', message: '/game/a.dat: 401', requests: 1 },
      { status: 403, kind: 'signed-out', message: '/game/a.dat: 403', requests: 1 },
      { status: 408, kind: 'connection', message: '/game/a.dat: status 408 (3 tries)', requests: 3 },
      { status: 429, kind: 'connection', message: '/game/a.dat: status 429 (3 tries)', requests: 3 },
      { status: 'network', kind: 'connection', message: '/game/a.dat: fetch failed (3 tries)', requests: 3 },
      { status: 500, tries: 1, kind: 'connection', message: '/game/a.dat: status 500 (1 try)', requests: 1 },
    ];
    for (const { status, tries, kind, message, requests } of cases) {
      const fake = new FakeGameFiles({ 'a.dat': 'x' }).setStatus('/game/a.dat', status);
      const { opts } = quick(fake, { tries });
      await assert.rejects(fetchWithRetry('/game/a.dat', (r) => r.text(), opts), (error) => {
        assert.deepEqual([error.kind, error.message, error.status], [kind, message, kind === 'connection' ? undefined : status]);
        return true;
      }, `status ${status}`);
      assert.equal(fake.requests.length, requests, `status ${status}`);
    }
  });

  test('an unreadable answer is repeated and named; a later good answer wins', async () => {
    const fake = new FakeGameFiles().putDerived('images', '{"declared":');
    const { opts, retries } = quick(fake);
    await assert.rejects(fetchJson('/game-derived/data/images.json', opts), (error) => {
      assert.equal(error.kind, 'connection');
      assert.match(error.message, /^\/game-derived\/data\/images\.json: unreadable answer \(.+\) \(3 tries\)$/);
      return true;
    });
    assert.match(retries[0].reason, /^unreadable answer \(/);

    const flaky = new FakeGameFiles({ 'b.dat': 'yes' }).setStatus('/game/b.dat', [503, 'network']);
    assert.equal(await fetchWithRetry('/game/b.dat', (r) => r.text(), quick(flaky).opts), 'yes');
    assert.equal(flaky.requests.length, 3);
    await assert.rejects(fetchWithRetry('/game/b.dat', async () => { throw new Error(''); }, { ...quick(flaky).opts, tries: 1 }),
      { message: '/game/b.dat: unreadable answer (cut short) (1 try)' });
  });

  test('an abort ends the wait with the signal\'s reason', async () => {
    const fake = new FakeGameFiles().setStatus('/game/a.dat', 503);
    const controller = new AbortController();
    const waiting = fetchWithRetry('/game/a.dat', (r) => r.text(), { fetch: fake.fetch, backoffMs: [60000], signal: controller.signal });
    await new Promise((resolve) => setTimeout(resolve, 20));
    controller.abort(new Error('left the screen'));
    await assert.rejects(waiting, /left the screen/);
    const aborted = new AbortController();
    aborted.abort();
    await assert.rejects(fetchWithRetry('/game/a.dat', (r) => r.text(), { fetch: fake.fetch, signal: aborted.signal }), (error) => error.name === 'AbortError' || /request cancelled/.test(error.message));
  });
});

describe('failure kinds', () => {
  test('kinds of real and look-alike failures, and the texts shown for them', () => {
    assert.equal(failureKind(new FetchFailure('x', 'missing')), 'missing');
    assert.equal(failureKind({ name: 'FetchFailure', kind: 'signed-out' }), 'signed-out');
    assert.equal(failureKind({ name: 'FetchFailure', kind: 'other' }), undefined);
    assert.equal(failureKind(new Error('x')), undefined);
    assert.equal(failureKind(null), undefined);
    assert.equal(failureText(new FetchFailure('x', 'signed-out')), 'Your sign-in has ended: please sign in again.');
    assert.equal(failureText(new Error('x')), 'A connection problem stopped the game data from downloading. Please try again.');
    assert.equal(failureText(new FetchFailure('x', 'missing')), 'The server is missing part of the game data. Reload the page; if it happens again, please tell us on Discord.');
  });
});

describe('GameFileStore', () => {
  const files = () => new FakeGameFiles({
    'Grids/Grid01/Grid.dat': 'grid one',
    'Grids/Grid101/Grid.dat': 'custom',
    'Grids/Grid101/Preview.dat': 'p',
    'Grids/Grid171/Grid.dat': 'not custom',
    'Image.dat': '[imagedefs]',
    'Sounds/A b.wav': 'wave',
  });
  const store = (fake, extra) => new GameFileStore({ base: '/game', listing: 'manifest', opts: quick(fake, extra).opts });

  test('a file read in another letter case shares the first load', async () => {
    const fake = files();
    const s = store(fake);
    const [a, b] = await Promise.all([s.read('Grids/Grid01/Grid.dat'), s.read('GRIDS/GRID01/GRID.DAT')]);
    assert.deepEqual(a, bytes('grid one'));
    assert.equal(a, b);
    assert.equal(await s.read('/grids/grid01/grid.dat'), a);
    assert.equal(fake.requests.length, 1);
    assert.equal(fake.requests[0].path, '/game/Grids/Grid01/Grid.dat');
  });

  test('segments are percent-encoded', async () => {
    const fake = files();
    assert.deepEqual(await store(fake).read('Sounds/A b.wav'), bytes('wave'));
    assert.equal(fake.requests[0].path, '/game/Sounds/A b.wav');
  });

  test('custom grids are fetched on every read; Grid171 is not a custom grid', async () => {
    const fake = files();
    const s = store(fake);
    await s.read('Grids/Grid101/Grid.dat');
    await s.read('grids/grid101/grid.dat');
    await s.read('Grids/Grid171/Grid.dat');
    await s.read('Grids/Grid171/Grid.dat');
    assert.equal(fake.requestsOf('/game/Grids/Grid101/Grid.dat').length, 2);
    assert.equal(fake.requestsOf('/game/Grids/Grid171/Grid.dat').length, 1);
  });

  test('404 gives nothing and is kept; 401 fails at once as signed out; a failed load is tried again', async () => {
    const fake = files().setStatus('/game/Image.dat', [401]);
    const s = store(fake);
    assert.equal(await s.read('Nothing.dat'), undefined);
    assert.equal(await s.read('nothing.dat'), undefined);
    assert.equal(fake.requestsOf('/game/Nothing.dat').length, 1);
    await assert.rejects(s.read('Image.dat'), (error) => error.kind === 'signed-out' && error.status === 401);
    assert.deepEqual(await s.read('Image.dat'), bytes('[imagedefs]'));
    assert.equal(fake.requestsOf('/game/Image.dat').length, 2);
  });

  test('readGameFile names a missing file; readGameText reads one character per byte', async () => {
    const fake = files().put('Text.dat', Uint8Array.of(0x41, 0xe9, 0xff));
    const s = store(fake);
    await assert.rejects(readGameFile(s, 'Grids/Grid02/Grid.dat'), (error) => error.kind === 'missing' && error.message === 'missing game file: Grids/Grid02/Grid.dat');
    assert.equal(await readGameText(s, 'Text.dat'), 'A\u00e9\u00ff');
    assert.equal(await readGameText(s, 'None.dat'), undefined);
  });

  test('an abort abandons the wait; the load goes on for other readers', async () => {
    const fake = files().setDelay('/game/Image.dat', 30);
    const s = store(fake);
    const controller = new AbortController();
    const first = s.read('Image.dat', controller.signal);
    const second = s.read('Image.dat');
    controller.abort(new Error('gone'));
    await assert.rejects(first, /gone/);
    assert.deepEqual(await second, bytes('[imagedefs]'));
    assert.equal(fake.requests.length, 1);
  });

  test('listings come from one shared file index fetched without the cache', async () => {
    const fake = files();
    const s = store(fake);
    const [top, grid, none] = await Promise.all([s.list(''), s.list('/GRIDS/Grid01/'), s.list('Grids/Grid09')]);
    assert.deepEqual(top, ['Image.dat']);
    assert.deepEqual(grid, ['Grid.dat']);
    assert.deepEqual(none, []);
    assert.equal(fake.requestsOf('/game-derived/files.json').length, 1);
    assert.equal(fake.requests[0].cache, 'no-cache');
    await s.list('Sounds');
    assert.equal(fake.requestsOf('/game-derived/files.json').length, 1);
  });

  test('a custom grid lists its own listing every time', async () => {
    const fake = files();
    const s = store(fake);
    assert.deepEqual(await s.list('grids/grid101'), ['Grid.dat', 'Preview.dat']);
    assert.deepEqual(await s.list('Grids/Grid101'), ['Grid.dat', 'Preview.dat']);
    assert.equal(fake.requestsOf('/game-derived/files/101.json').length, 2);
    assert.equal(fake.requestsOf('/game-derived/files.json').length, 0);
  });

  test('an index of {} or none gives empty listings and is fetched again', async () => {
    for (const index of [{}, null]) {
      const fake = files();
      fake.index = index;
      const s = store(fake);
      assert.deepEqual(await s.list(''), []);
      assert.deepEqual(await s.list(''), []);
      assert.equal(fake.requestsOf('/game-derived/files.json').length, 2);
      fake.index = undefined;
      assert.deepEqual(await s.list(''), ['Image.dat']);
      await s.list('');
      assert.equal(fake.requestsOf('/game-derived/files.json').length, 3);
    }
  });

  test('a failed index is forgotten and passed on', async () => {
    const fake = files().setStatus('/game-derived/files.json', [503, 503, 503]);
    const s = store(fake);
    await assert.rejects(s.list(''), (error) => error.kind === 'connection');
    assert.deepEqual(await s.list(''), ['Image.dat']);
  });

  test('retries are told to the store\'s listener with the label; a throwing listener is ignored', async () => {
    const fake = files().setStatus('/game/Image.dat', [500]).setStatus('/game-derived/files.json', [502]);
    const s = store(fake);
    const told = [];
    s.onRetry = (label, attempt, reason) => {
      told.push([label, attempt, reason]);
      throw new Error('listener fault');
    };
    await s.read('Image.dat');
    await s.list('');
    assert.deepEqual(told, [['Image.dat', 1, 'status 500'], ["the files' index", 1, 'status 502']]);
  });

  test('mode "dir" lists the folder itself', async () => {
    const seen = [];
    const fetcher = async (url) => {
      seen.push(url);
      return url === '/game/Grids/Grid01/?list' ? Response.json(['Grid.dat', 3]) : new Response('', { status: 404 });
    };
    const s = new GameFileStore({ base: '/game/', listing: 'dir', opts: { fetch: fetcher } });
    assert.deepEqual(await s.list('Grids/Grid01'), ['Grid.dat']);
    assert.deepEqual(await s.list(''), []);
    assert.deepEqual(seen, ['/game/Grids/Grid01/?list', '/game/?list']);
  });
});

describe('FileDirectory', () => {
  test('has, read and readText in any case; files the listing does not name are never fetched', async () => {
    const fake = new FakeGameFiles({ 'Grids/Grid03/Light/Tran565.TRA': 'tt', 'Grids/Grid03/World.dat': 'w' });
    const files = new FileDirectory(new GameFileStore({ opts: quick(fake).opts }));
    assert.equal(await files.has('grids/grid03/light/tran565.tra'), true);
    assert.equal(await files.has('Grids/Grid03/Light/Other.col'), false);
    assert.equal(await files.readText('GRIDS/GRID03/WORLD.DAT'), 'w');
    assert.equal(await files.read('Grids/Grid03/Backgrnd.pcx'), undefined);
    assert.equal(fake.requestsOf('/game/Grids/Grid03/Backgrnd.pcx').length, 0);
    assert.equal(fake.requestsOf('/game-derived/files.json').length, 1);
  });

  test('a listing that fails for want of a connection is passed on and asked again; a missing one is empty', async () => {
    const fake = new FakeGameFiles({ 'Grids/Grid101/Grid.dat': 'g' }).setStatus('/game-derived/files/101.json', [503, 503, 503]);
    const files = new FileDirectory(new GameFileStore({ opts: quick(fake).opts }));
    await assert.rejects(files.has('Grids/Grid101/Grid.dat'), (error) => error.kind === 'connection');
    assert.equal(await files.has('Grids/Grid101/Grid.dat'), true);
    fake.setStatus('/game-derived/files/102.json', 500);
    const broken = new FileDirectory(new GameFileStore({ opts: { ...quick(fake).opts, tries: 1 } }));
    await assert.rejects(broken.has('Grids/Grid102/Grid.dat'));
    fake.setStatus('/game-derived/files/102.json', 410);
    assert.equal(await broken.has('Grids/Grid102/Grid.dat'), false);
  });
});

describe('derivedGameData', () => {
  test('fetched once per name without the cache, shaped, a failure forgotten', async () => {
    const fake = new FakeGameFiles()
      .putDerived('images', { declared: 3, images: [{ index: 1, name: 'Mage.cim' }, 7] })
      .putDerived('walls', [{ id: 4, frames: ['Wall1'], colorTable: 2, timer: 100, translucent: 0 }])
      .putDerived('classic', { viewport: { left: 1, top: 2, right: 3, bottom: 4 }, fonts: [{ index: 0 }] })
      .putDerived('sounds', { count: 2, sounds: [{ id: 0, file: ' Empty.WAV ', volume: 3 }, { id: 1, file: 'hit.wav' }] })
      .putDerived('spells', { count: 1, records: [{ index: 1, name: 'Fire', offset: 99 }], lists: [{ index: 1, name: 'x'.repeat(60) }], listCount: 1, classLists: {}, size: 1234 })
      .setStatus('/game-derived/data/walls.json', [503, 503, 503]);
    const s = new GameFileStore({ opts: quick(fake).opts });
    const told = [];
    s.onRetry = (label, attempt) => told.push([label, attempt]);
    const [images, again] = await Promise.all([derivedGameData('images', s), derivedGameData('images', s)]);
    assert.equal(images, again);
    assert.deepEqual(images, { declared: 3, images: [{ index: 1, name: 'Mage.cim' }] });
    assert.equal(fake.requestsOf('/game-derived/data/images.json').length, 1);
    assert.equal(fake.requests[0].cache, 'no-cache');

    await assert.rejects(derivedGameData('walls', s), (error) => error.kind === 'connection');
    assert.deepEqual(told, [['the walls data', 1], ['the walls data', 2]]);
    const walls = await derivedGameData('walls', s);
    assert.deepEqual(walls.get(4), { id: 4, wbits: 0, hbits: 0, sound: 0, frames: ['Wall1'], colorTable: 2, timer: 100, translucent: 0 });

    assert.deepEqual(await derivedGameData('classic', s), { viewport: { left: 1, top: 2, right: 3, bottom: 4 }, fonts: [{ index: 0 }], screens: {}, text: {}, textures: {} });
    const sounds = await derivedGameData('sounds', s);
    assert.deepEqual([sounds.count, sounds.dir, sounds.sounds.get(0), sounds.sounds.get(1).volume], [2, 'sounds', { id: 0, file: 'Empty.WAV', volume: 3, label: '', empty: true }, 5]);
    const spells = await derivedGameData('spells', s);
    assert.deepEqual([spells.size, spells.checksumStored, spells.records[0].offset, spells.records[0].size], [0, 0, 0, 0]);
    assert.equal(spells.lists[0].nameField.length, 56);
    assert.equal(spells.lists[0].nameField[54], 120);
    assert.equal(spells.lists[0].nameField[55], 0);
  });

  test('a wrong shape or an unknown name fails clearly', async () => {
    const fake = new FakeGameFiles().putDerived('walls', { not: 'a list' });
    const s = new GameFileStore({ opts: quick(fake).opts });
    await assert.rejects(derivedGameData('walls', s), /derived data "walls" is not in the expected shape/);
    await assert.rejects(derivedGameData('maps', s), /unknown derived data "maps"/);
  });
});
