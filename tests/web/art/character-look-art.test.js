import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ArtToggle, CharacterArt, CharacterArtSetting, LookArt, characterPackLoader } from '../../../web/art/index.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { characterPack } from '../../fixtures/art/character-pack.js';
import { lookPack } from '../../fixtures/art/look-pack.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { memoryPrefs } from '../hud/memory-prefs.js';
import { eventually } from './eventually.js';

/** A few turns of the event loop, for what must not happen. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

/** The fake live server with packs of models 3 and 5, and model 0 listed with a model 3 pack. */
function charsServer() {
  const three = characterPack({ model: 3 });
  const five = characterPack({ model: 5 });
  return new FakeArtFiles({
    '/art/char-3.cch.gz': three,
    '/art/char-5.cch.gz': five,
    '/art/chars.json': { models: [entryFor('/art/char-3.cch.gz', three, { model: 3 }), entryFor('/art/char-5.cch.gz', five, { model: 5 }), entryFor('/art/char-3.cch.gz', three, { model: 0 })] },
  });
}

describe('CharacterArt', () => {
  test('loads a model\'s pack on first look while active, then draws from it', async () => {
    const art = charsServer();
    const chars = await CharacterArt.load(art.fetch);
    const ready = [];
    chars.onReady = (model) => ready.push(model);
    assert.equal(chars.look(52, 0, 0, false), undefined);
    await settle();
    assert.equal(art.requestsOf('/art/char-3.cch.gz').length, 0, 'nothing loads while inactive');
    chars.activate();
    assert.equal(chars.look(52, 0, 0, false), undefined);
    assert.equal(chars.look(54, 0, 0, false), undefined, 'one load per model');
    assert.deepEqual(chars.state, { ready: [], loading: [3], failed: [] });
    await eventually(() => ready.length, 'the pack loaded');
    assert.deepEqual(ready, [3]);
    assert.equal(chars.look(52, 0, 0, false).colorTable, 3);
    assert.equal(art.requestsOf('/art/char-3.cch.gz').length, 1);
    assert.equal(art.requestsOf('/art/chars.json')[0].cache, 'no-store');
    assert.equal(chars.look(999, 0, 0, false), undefined, 'an image of no model');
    assert.equal(chars.look(216, 0, 0, false), undefined, 'model 7 is not listed');
    assert.deepEqual(chars.state, { ready: [3], loading: [], failed: [] });
  });

  test('a pack of another model fails its model; failures are told once per activation', async () => {
    const chars = await CharacterArt.load(charsServer().fetch);
    const told = [];
    chars.onFailure = (message) => told.push(message);
    chars.activate();
    chars.want(0);
    await eventually(() => told.length, 'the failure told');
    assert.deepEqual(chars.state.failed, [0]);
    assert.deepEqual(told, ['Character pack: model 3 where 0 was listed']);
    chars.want(0);
    await settle();
    assert.equal(told.length, 1, 'a failed model is not loaded again');
    chars.activate();
    chars.want(0);
    await eventually(() => told.length === 2, 'activating clears the failures');
  });

  test('deactivating aborts the loads; the manifest and the hash cache', async () => {
    const art = charsServer().setDelay('/art/char-5.cch.gz', 30);
    const chars = await CharacterArt.load(art.fetch);
    chars.activate();
    chars.want(5);
    chars.deactivate();
    await settle();
    assert.deepEqual(chars.state, { ready: [], loading: [], failed: [] });
    const loader = characterPackLoader(art.fetch);
    const entry = entryFor('/art/char-3.cch.gz', characterPack({ model: 3 }), { model: 3 });
    const [a, b] = await Promise.all([loader(entry, new AbortController().signal), loader(entry, new AbortController().signal)]);
    assert.equal(a, b, 'a second request for the same hash reuses the pack');
    assert.equal(art.requestsOf('/art/char-3.cch.gz').length, 1);
    const cancelled = new AbortController();
    const late = loader(entry, cancelled.signal);
    cancelled.abort();
    await assert.rejects(late, { message: 'Character artwork request cancelled' });
    const broken = new FakeArtFiles({ '/art/chars.json': { models: [] } });
    await assert.rejects(CharacterArt.load(broken.fetch), { message: 'Character artwork manifest invalid' });
    await assert.rejects(CharacterArt.load(broken.setStatus('/art/chars.json', 500).fetch), { message: 'Character artwork unavailable (500)' });
  });
});

describe('LookArt', () => {
  const kinds = (rgba, models) => ({ isFullColour: (key) => rgba.includes(key), modelOf: (key) => models[key] });

  function looksServer() {
    const palette = characterPack({ model: 3 });
    const rgba = lookPack({ model: 3 });
    return new FakeArtFiles({
      '/art/look-snow.cch.gz': palette,
      '/art/look-snow.ccr': rgba,
      '/art/look-ice.cch.gz': palette,
      '/art/looks.json': { looks: [{ ...entryFor('/art/look-snow.cch.gz', palette), key: 'snow' }, { ...entryFor('/art/look-ice.cch.gz', palette), key: 'ice' }, { key: 'Bad', url: '/art/x' }] },
      '/art/looks-rgba.json': { looks: [{ ...entryFor('/art/look-snow.ccr', rgba), key: 'snow' }] },
    });
  }
  const make = (art, rgba = ['snow'], models = { snow: 3, ice: 3, lost: 3, wrong: 5 }) => new LookArt(art.fetch, { palette: '/art/looks.json', rgba: '/art/looks-rgba.json' }, testDecoder, kinds(rgba, models), characterPackLoader(art.fetch));

  test('a full-colour look loads its rgba pack and draws it once decoded', async () => {
    const art = looksServer();
    const looks = make(art);
    assert.equal(looks.provide(52, 0, 0, false, 'snow'), undefined);
    await eventually(() => looks.state.rgbaReady.length, 'the full-colour pack loaded');
    assert.deepEqual(looks.state.rgbaReady, ['snow']);
    assert.equal(looks.provide(52, 0, 0, false, 'snow'), undefined, 'decoding starts on first use');
    await looks.rgba.get('snow').settled();
    assert.equal(looks.provide(52, 0, 0, false, 'snow').rgba, true);
    assert.equal(art.requestsOf('/art/look-snow.cch.gz').length, 0, 'no palette load while the full-colour one works');
    assert.equal(looks.provide(52, 0, 0, false, undefined), undefined);
  });

  test('a palette look, missing looks, the fall-back draw and the failure texts', async () => {
    const art = looksServer();
    const looks = make(art, ['lost']);
    looks.provide(52, 0, 0, false, 'ice');
    looks.provide(52, 0, 0, false, 'lost');
    await eventually(() => looks.state.ready.length && looks.state.failed.length, 'both looks settled');
    assert.equal(looks.provide(52, 0, 0, false, 'ice').colorTable, 3);
    assert.deepEqual(looks.state, { ready: ['ice'], loading: [], failed: ['lost'], rgbaReady: [], rgbaLoading: [], rgbaFailed: ['lost'] });
    assert.deepEqual(looks.failures, ['Look art lost: no full-colour pack on this server', 'Look art lost: not on this server']);
    assert.equal(looks.drawn('lost', 'base'), 'base');
    assert.equal(looks.drawn('ice', 'base'), 'ice');
    assert.equal(looks.drawn('snow', 'base'), 'snow', 'still loadable');
    assert.equal(looks.missing('lost'), true);
    assert.equal(looks.loaded('ice'), true);
  });

  test('a full-colour pack of another model, or an image that fails to decode, falls back to the palette pack', async () => {
    const art = looksServer();
    const wrong = make(art, ['snow'], { snow: 5 });
    wrong.provide(60, 0, 0, false, 'snow');
    await eventually(() => wrong.failures.length === 2, 'both forms failed');
    assert.deepEqual(wrong.failures, ['Look art snow: model 3 where 5 was expected', 'Look art snow: model 3 where 5 was expected']);
    const failing = new LookArt(art.fetch, { palette: '/art/looks.json', rgba: '/art/looks-rgba.json' }, async () => { throw new Error('bad webp'); }, kinds(['snow'], { snow: 3 }), characterPackLoader(art.fetch));
    failing.provide(52, 0, 0, false, 'snow');
    await (await eventually(() => failing.rgba.get('snow'), 'the full-colour pack loaded')).settled();
    assert.equal(failing.provide(52, 0, 0, false, 'snow'), undefined);
    assert.deepEqual(failing.state.rgbaFailed, ['snow']);
    await eventually(() => failing.state.ready.length, 'the palette pack loaded');
    assert.equal(failing.provide(52, 0, 0, false, 'snow').rgba, undefined, 'drawn from the palette pack');
    assert.deepEqual(failing.failures, ['Look art snow: image 52: bad webp']);
  });

  test('the look manifests failing', async () => {
    const art = looksServer().setStatus('/art/looks.json', 502).put('/art/looks-rgba.json', { looks: 'no' });
    const looks = make(art);
    looks.provide(52, 0, 0, false, 'snow');
    await eventually(() => looks.failures.length === 2, 'both loads failed');
    assert.deepEqual(looks.failures, ['Look art manifest invalid', 'Look art unavailable (502)']);
  });
});

describe('ArtToggle', () => {
  test('revisions: off, loading, ready, cached, stale answers dropped, failures', async () => {
    const installed = [];
    let answers = [];
    const toggle = new ArtToggle((result) => installed.push(result), (signal) => new Promise((resolve, reject) => answers.push({ resolve, reject, signal })));
    toggle.setEnabled(false);
    assert.equal(toggle.status, 'off');
    toggle.setEnabled(true);
    assert.equal(toggle.status, 'loading');
    toggle.setEnabled(true);
    assert.equal(answers[0].signal.aborted, true, 'a new revision aborts the previous load');
    answers[0].resolve('old');
    answers[1].resolve('new');
    await settle();
    assert.equal(toggle.status, 'ready');
    assert.deepEqual(installed, [undefined, undefined, undefined, 'new'], 'the stale answer is dropped');
    toggle.setEnabled(false);
    toggle.setEnabled(true);
    assert.equal(toggle.status, 'ready');
    assert.deepEqual(installed.slice(-2), [undefined, 'new'], 'the cached result is installed at once');
    toggle.forget();
    answers = [];
    toggle.setEnabled(true);
    answers[0].reject(new Error('nope'));
    await settle();
    assert.equal(toggle.status, 'failed');
    toggle.dispose();
    toggle.setEnabled(true);
    assert.equal(toggle.status, 'off');
  });
});

describe('the character-art setting', () => {
  test('enhanced by default, the older key copied once, listeners told', () => {
    assert.equal(new CharacterArtSetting(memoryPrefs()).get(), 'enhanced');
    const prefs = memoryPrefs({ 'art.op': 'original' });
    const setting = new CharacterArtSetting(prefs);
    assert.equal(setting.get(), 'original');
    assert.equal(prefs.get('art.chars'), 'original');
    const heard = [];
    const stop = setting.onChange((choice) => heard.push(choice));
    setting.set('enhanced');
    prefs.set('art.op', 'original');
    assert.equal(new CharacterArtSetting(prefs).get(), 'enhanced', 'copied only while the new key is absent');
    setting.set('bogus');
    stop();
    setting.set('original');
    assert.deepEqual(heard, ['enhanced']);
  });
});
