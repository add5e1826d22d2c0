import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FakeClock } from '../../session/fake-clock.js';
import { ArtPrefetch } from '../../../../web/shell/loading/art-prefetch.js';
import { LoadingModel, enhancedArtState } from '../../../../web/shell/loading/loading-model.js';

describe('the loading model', () => {
  test('3 of 10 map files is 3 %, textures at half 40 %, map again no effect', () => {
    const model = new LoadingModel(0);
    assert.equal(model.files('map', 3, 10, 1), true);
    assert.equal(Math.round(model.progress * 100), 3);
    assert.equal(model.set('textures', 0.5, 2), true);
    assert.equal(Math.round(model.progress * 100), 40);
    assert.equal(model.files('map', 9, 10, 3), false);
    assert.equal(model.stage, 'textures');
    assert.equal(model.set('textures', 0.4, 4), false, 'not higher');
    assert.equal(Math.round(model.progress * 100), 40);
  });

  test('a fraction that is not a number counts as 0; out of range is clamped; no files is 0', () => {
    const model = new LoadingModel(0);
    model.set('opening', NaN, 1);
    assert.equal(model.progress, 0.7);
    model.set('opening', 7, 2);
    assert.equal(model.progress, 0.85);
    const empty = new LoadingModel(0);
    assert.equal(empty.files('textures', 0, 0, 1), true);
    assert.equal(empty.progress, 0.1);
  });

  test('connection trouble shows until its deadline; finishing ends changes', () => {
    const model = new LoadingModel(0);
    assert.equal(model.retrying(100), true);
    assert.equal(model.retrying(200), false, 'the same period');
    assert.equal(model.snapshot(300).label, 'Loading map… (connection trouble, trying again)');
    assert.equal(model.snapshot(300).retrying, true);
    assert.equal(model.snapshot(3800).label, 'Loading map…');
    assert.equal('retrying' in model.snapshot(3800), false);
    model.finish();
    assert.equal(model.progress, 1);
    assert.equal(model.set('joining', 1, 4000), false);
    assert.equal(model.retrying(4000), false);
  });

  test('the enhanced-art state over the wanted art', () => {
    const status = { spellEffects: 'loading', characters: 'ready', received: 300, total: 1200, packsDone: 2, packsTotal: 2 };
    assert.equal(enhancedArtState(status, { spellEffects: false, characters: false }), null);
    assert.deepEqual(enhancedArtState(status, { spellEffects: true, characters: true }), { done: false, failed: false, progress: (0.25 + 1) / 2 });
    assert.deepEqual(enhancedArtState({ ...status, total: 0 }, { spellEffects: true, characters: false }), { done: false, failed: false, progress: null });
    assert.deepEqual(enhancedArtState({ ...status, received: 5000 }, { spellEffects: true, characters: false }).progress, 1, 'capped at 1');
    assert.deepEqual(enhancedArtState({ ...status, spellEffects: 'failed' }, { spellEffects: true, characters: true }), { done: false, failed: true, progress: 0.5 });
    assert.deepEqual(enhancedArtState({ ...status, spellEffects: 'ready' }, { spellEffects: true, characters: true }), { done: true, failed: false, progress: 1 });
  });
});

/** A prefetch over fakes; `answers` maps a URL to a status. */
function prefetch({ slow = false, spells = true, characters = true, spellStatus = 200, packStatus = 200, loading = () => false } = {}) {
  const clock = new FakeClock(0);
  const fetched = [];
  const body = (size) => new Uint8Array(size);
  const art = new ArtPrefetch({
    wantSpellEffects: () => spells,
    wantCharacters: () => characters,
    arenaLoading: loading,
    fetchSpellEffects: async (init) => {
      fetched.push(['spells', init.priority]);
      return new Response(spellStatus === 200 ? body(4096) : 'not found', { status: spellStatus, headers: { 'content-length': spellStatus === 200 ? '4096' : '9' } });
    },
    characterPackUrls: async () => ['/art/a.bin', '/art/b.bin'],
    fetchPack: async (url) => {
      fetched.push([url]);
      return new Response(body(10), { status: packStatus });
    },
    slow: () => slow,
    sleep: (ms) => new Promise((resolve) => clock.setTimeout(resolve, ms)),
  });
  return { art, clock, fetched };
}

describe('the background art', () => {
  test('with data saving the art is skipped and nothing is fetched', async () => {
    const { art, clock, fetched } = prefetch({ slow: true });
    const pass = art.kick();
    await clock.advance(5000);
    await pass;
    assert.equal(art.status().spellEffects, 'skipped');
    assert.equal(art.status().characters, 'skipped');
    assert.deepEqual(fetched, []);
  });

  test('a 404 spell-effect pack is failed, not ready', async () => {
    const { art, clock } = prefetch({ spellStatus: 404, characters: false });
    const pass = art.kick();
    await clock.advance(5000);
    await pass;
    assert.equal(art.status().spellEffects, 'failed');
  });

  test('a good pack is ready with its bytes counted; packs are fetched at low priority', async () => {
    const { art, clock, fetched } = prefetch();
    const pass = art.kick();
    assert.equal(art.status().spellEffects, 'waiting');
    await clock.advance(5000);
    await pass;
    assert.deepEqual(art.status(), { spellEffects: 'ready', characters: 'ready', received: 4096, total: 4096, packsDone: 2, packsTotal: 2 });
    assert.deepEqual(fetched, [['spells', 'low'], ['/art/a.bin'], ['/art/b.bin']]);
  });

  test('a character pack that is not 2xx fails the characters', async () => {
    const { art, clock } = prefetch({ spells: false, packStatus: 500 });
    const pass = art.kick();
    await clock.advance(5000);
    await pass;
    assert.equal(art.status().characters, 'failed');
  });

  test('the download waits while an arena loads', async () => {
    let loading = true;
    const { art, clock, fetched } = prefetch({ characters: false, loading: () => loading });
    const pass = art.kick();
    await clock.advance(4000);
    assert.deepEqual(fetched, []);
    loading = false;
    await clock.advance(600);
    await pass;
    assert.equal(art.status().spellEffects, 'ready');
  });

  test('a kick during a pass runs one more after it; dispose ends the wait', async () => {
    const { art, clock, fetched } = prefetch({ spellStatus: 404, characters: false });
    const first = art.kick();
    const second = art.kick();
    assert.equal(first, second);
    await clock.advance(10000);
    await first;
    assert.equal(fetched.length, 2, 'the failed pack is tried again by the second pass');
    const { art: gone, clock: goneClock, fetched: none } = prefetch();
    const pass = gone.kick();
    gone.dispose();
    await goneClock.advance(5000);
    await pass;
    assert.deepEqual(none, []);
  });
});
