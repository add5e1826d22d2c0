import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FakeClock, settle } from '../session/fake-clock.js';
import { FetchFailure } from '../../../web/gamefiles/index.js';
import { ArenaFileCache, makeEnterArena, nextRoundText } from '../../../web/menus/entry/index.js';

describe('the one-entry arena file cache', () => {
  function cache(fail = () => false) {
    let time = 0;
    const loads = [];
    const files = new ArenaFileCache({
      now: () => time,
      load: async (map, report) => {
        loads.push(map);
        report({ stage: 'map', done: 1, total: 2 });
        await settle();
        if (fail(map, loads.length)) throw new Error('down');
        report({ stage: 'textures', done: 2, total: 2 });
        return { map, load: loads.length };
      },
    });
    return { files, loads, wait: (ms) => { time += ms; } };
  }

  test('the same map is reused; another map replaces it', async () => {
    const { files, loads } = cache();
    const first = await files.get(7);
    assert.equal(await files.get(7), first);
    await files.get(8);
    await files.get(7);
    assert.deepEqual(loads, [7, 8, 7]);
  });

  test('a rotation map older than 20 s is loaded again; a younger one is not', async () => {
    const { files, loads, wait } = cache();
    await files.get(7, { rotation: true });
    wait(15000);
    await files.get(7, { rotation: true });
    wait(6000);
    await files.get(7, { rotation: true });
    await files.get(7);
    assert.deepEqual(loads, [7, 7]);
  });

  test('a failed load leaves the cache', async () => {
    const { files, loads } = cache((map, count) => count === 1);
    await assert.rejects(files.get(7), /down/);
    assert.equal(files.loading(), false);
    assert.equal((await files.get(7)).load, 2);
    assert.deepEqual(loads, [7, 7]);
  });

  test('a listener gets the last progress at once and the later ones', async () => {
    const { files } = cache();
    const early = [];
    const late = [];
    const load = files.get(7, { listener: (progress) => early.push(progress.stage) });
    await Promise.resolve();
    await Promise.resolve();
    files.get(7, { listener: (progress) => late.push(progress.stage) });
    await load;
    assert.deepEqual(early, ['map', 'textures']);
    assert.deepEqual(late, ['map', 'textures']);
  });
});

/** An entry over fakes: a client that answers the join, a panel that records, a stand-in screen. */
function entry({ files, book, join, summary, confirm = true, resume = null } = {}) {
  const clock = new FakeClock(0);
  const record = { panel: [], busy: 0, screens: [], retries: 0 };
  let panel;
  const client = {
    rotations: new Map(),
    arenaSummaries: new Map(summary ? [[1, summary]] : []),
    joinArena: join ?? (async (id, team, name) => ({ id: 1, x: 0, y: 0, z: 0, team, name })),
    resumeInto: async () => resume,
  };
  let retryListener = () => {};
  const enterArena = makeEnterArena({
    client,
    clock,
    loadArenaFiles: files ?? (async (map, { listener }) => {
      listener({ stage: 'map', done: 1, total: 1 });
      return { map };
    }),
    spellBook: book ?? (async () => 'book'),
    sounds: async () => 'sounds',
    classicKit: null,
    makePanel: (options) => {
      panel = {
        options,
        closed: null,
        stage: (stage, fraction) => record.panel.push(['stage', stage, fraction]),
        files: (stage, done, total) => record.panel.push(['files', stage, done, total]),
        art: () => record.panel.push(['art']),
        retrying: () => record.panel.push(['retrying']),
        joining: (set) => record.panel.push(['joining', set]),
        close: (finished = true) => {
          if (panel.closed === null) panel.closed = finished;
        },
        isClosed: () => panel.closed !== null,
      };
      return panel;
    },
    artState: () => null,
    busy: { add: () => { record.busy += 1; }, release: () => { record.busy -= 1; } },
    onRetry: (listener) => {
      retryListener = listener;
      return () => { retryListener = () => {}; };
    },
    confirm: async () => confirm,
    current: () => ({ character: { name: 'Ember', class: 0, level: 3 }, slot: 0 }),
    openArenaScreen: (handOver) => record.screens.push(handOver),
    classic: false,
  });
  const listing = { id: 1, name: 'Fort Caldera', grid: 7, flags: {} };
  return { enterArena, listing, clock, record, panel: () => panel, retry: () => retryListener() };
}

/** @param {FakeClock} clock */
const pollTimers = (clock) => [...clock.timers.values()].filter((timer) => timer.every === 250).length;

describe('entering an arena', () => {
  test('a whole entry: files, opening, joining, the hand-over; the poll stops and the busy count is released', async () => {
    const { enterArena, listing, clock, record, panel } = entry();
    await enterArena(listing, 2);
    assert.deepEqual(record.panel.filter(([kind]) => kind !== 'art'), [
      ['files', 'map', 1, 1], ['stage', 'opening', 0], ['joining', true], ['stage', 'joining', 0.4], ['stage', 'joining', 0.8],
    ]);
    assert.equal(record.screens.length, 1);
    assert.equal(record.screens[0].team, 2);
    assert.equal(record.screens[0].spellBook, 'book');
    assert.equal(pollTimers(clock), 0);
    assert.equal(record.busy, 0);
    assert.equal(panel().closed, null, 'open until the first frame');
    record.screens[0].firstFrame();
    assert.equal(panel().closed, true);
    assert.equal(clock.timers.size, 0, 'the 4 s close is cancelled by the first frame');
  });

  test('the panel closes after 4 s when no frame comes', async () => {
    const { enterArena, listing, clock, panel } = entry();
    await enterArena(listing, 1);
    await clock.advance(4000);
    assert.equal(panel().closed, true);
  });

  test('a cancel during the textures ends with the cancel message; poll and busy count end too', async () => {
    let release;
    const { enterArena, listing, clock, record, panel } = entry({
      files: (map, { listener }) => {
        listener({ stage: 'textures', done: 1, total: 4 });
        return new Promise((resolve) => { release = resolve; });
      },
    });
    const entering = enterArena(listing, 1);
    await settle();
    await clock.advance(600);
    assert.ok(record.panel.filter(([kind]) => kind === 'art').length >= 2, 'the art line is polled');
    panel().options.onCancel();
    await assert.rejects(entering, { message: 'Not entered: loading Fort Caldera was cancelled.' });
    assert.equal(panel().closed, false);
    assert.equal(pollTimers(clock), 0);
    assert.equal(record.busy, 0);
    assert.equal(record.screens.length, 0);
    release({});
  });

  test('a failed game data download reads as the player\'s text; the poll stops', async () => {
    const { enterArena, listing, clock, record } = entry({ files: async () => { throw new FetchFailure('missing game file: Grids/Grid07/Grid.dat', 'missing'); } });
    const logged = [];
    const error = console.error;
    console.error = (line) => logged.push(line);
    try {
      await assert.rejects(enterArena(listing, 1), { message: 'The server is missing part of the game data. Reload the page; if it happens again, please tell us on Discord.' });
    } finally {
      console.error = error;
    }
    assert.deepEqual(logged, ['arena files: missing game file: Grids/Grid07/Grid.dat']);
    assert.equal(pollTimers(clock), 0);
    assert.equal(record.busy, 0);
  });

  test('a spell book that fails ends the entry with its message; a refused join passes unchanged', async () => {
    const book = entry({ book: async () => { throw new Error('The spells could not be read.'); } });
    await assert.rejects(book.enterArena(book.listing, 1), { message: 'The spells could not be read.' });
    const refused = entry({ join: async () => { throw new Error('That arena is closed.'); } });
    await assert.rejects(refused.enterArena(refused.listing, 1), { message: 'That arena is closed.' });
    assert.equal(refused.panel().closed, false);
    assert.equal(refused.record.busy, 0);
  });

  test('a lost place on resume gives the "no longer held" message', async () => {
    const { enterArena, listing } = entry({ resume: null });
    await assert.rejects(enterArena(listing, 1, { resume: true }), {
      message: 'Your place in Fort Caldera was no longer held. Enter it again on the same team within a few minutes and your match goes on.',
    });
  });

  test('an arena with players is joined at once; the Arch Magus testing warning can refuse', async () => {
    const summary = { flags: 0, godLevel: 0, teams: [{ players: 1, bots: 0 }, { players: 0, bots: 0 }, { players: 0, bots: 0 }] };
    const busy = entry({ summary });
    await busy.enterArena(busy.listing, 1);
    assert.deepEqual(busy.record.panel.find(([kind]) => kind === 'stage'), ['stage', 'joining', 0]);
    const testing = entry({ summary: { ...summary, godLevel: 30, godMinLevel: 10 }, confirm: false });
    await assert.rejects(testing.enterArena(testing.listing, 1), { message: 'Not entered: Fort Caldera is an Arch Magus testing arena.' });
    assert.equal(testing.panel(), undefined, 'no panel was opened');
  });

  test('retries of the file layer mark the panel', async () => {
    let release;
    const run = entry({ files: () => new Promise((resolve) => { release = resolve; }) });
    const entering = run.enterArena(run.listing, 1);
    await settle();
    run.retry();
    release({});
    await entering;
    assert.ok(run.record.panel.some(([kind]) => kind === 'retrying'));
  });

  test('the next round\'s words', () => {
    assert.equal(nextRoundText({ name: 'Skirmish', next: 'Glass Hollow', nextTeamSize: 4 }), 'Skirmish Next map: Glass Hollow (4) - loading…');
    assert.equal(nextRoundText({ name: '', next: 'Fort', nextTeamSize: 0, modeRotation: true, nextModeName: 'Two teams' }), 'Battlegrounds Next round: Two teams on Fort - loading…');
  });
});
