import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { fetchPack } from '../../../web/art/index.js';
import { readCharsManifest, readHdList, readKeyedManifest } from '../../../web/art/art-manifests.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { entryFor, sha256 } from '../../fixtures/art/manifests.js';
import { eventually } from './eventually.js';

const body = new Uint8Array(300000).map((_, i) => i % 251);

/** @param {object} [spec] */
function setUp(spec = {}) {
  const art = new FakeArtFiles({ '/art/pack.bin': body, '/art/pack.json': entryFor('/art/pack.bin', body) });
  const decoded = [];
  const run = (more = {}, signal) => fetchPack({
    label: 'Test art', manifestUrl: '/art/pack.json', maxBytes: 1 << 20, fetcher: art.fetch,
    decode: (bytes) => {
      decoded.push(bytes);
      return bytes.length;
    },
    ...spec, ...more,
  }, signal);
  return { art, run, decoded };
}

describe('fetchPack', () => {
  test('a pack whose bytes hash to the manifest entry is decoded; the manifest is fetched with no-store', async () => {
    const { art, run, decoded } = setUp();
    assert.equal(await run(), body.length);
    assert.deepEqual(decoded[0], body);
    assert.equal(art.requestsOf('/art/pack.json')[0].cache, 'no-store');
    assert.equal(await run({ manifestUrl: undefined, entry: entryFor('/art/pack.bin', body) }), body.length, 'an entry from a list already read');
  });

  test('failures carry the label', async () => {
    const cases = [
      ['a checksum mismatch', (art) => art.put('/art/pack.json', { ...entryFor('/art/pack.bin', body), sha256: sha256(new Uint8Array(1)) }), 'Test art checksum mismatch'],
      ['a manifest fetch failing', (art) => art.setStatus('/art/pack.json', 503), 'Test art unavailable (503)'],
      ['a manifest that is not JSON', (art) => art.put('/art/pack.json', 'nope'), 'Test art manifest invalid'],
      ['a URL outside "/art/"', (art) => art.put('/art/pack.json', entryFor('/game/pack.bin', body)), 'Test art manifest invalid'],
      ['a URL with a slash in its name', (art) => art.put('/art/pack.json', entryFor('/art/a/pack.bin', body)), 'Test art manifest invalid'],
      ['an upper-case hash', (art) => art.put('/art/pack.json', { ...entryFor('/art/pack.bin', body), sha256: sha256(body).toUpperCase() }), 'Test art manifest invalid'],
      ['a size of 0', (art) => art.put('/art/pack.json', { ...entryFor('/art/pack.bin', body), bytes: 0 }), 'Test art exceeds size limit'],
      ['a listed size above the limit', (art) => art.put('/art/pack.json', { ...entryFor('/art/pack.bin', body), bytes: (1 << 20) + 1 }), 'Test art exceeds size limit'],
      ['the pack missing', (art) => art.setStatus('/art/pack.bin', 404), 'Test art unavailable (404)'],
      ['the pack dropped', (art) => art.setStatus('/art/pack.bin', 'network'), 'Test art unavailable'],
    ];
    for (const [what, breakIt, message] of cases) {
      const { art, run, decoded } = setUp();
      breakIt(art);
      await assert.rejects(run(), { message }, what);
      assert.equal(decoded.length, 0, what);
    }
  });

  test('a download above the limit stops while it is read', async () => {
    const big = new Uint8Array(4 << 20);
    const { art, run } = setUp();
    art.put('/art/pack.bin', big).put('/art/pack.json', { ...entryFor('/art/pack.bin', big), bytes: 1000 });
    await assert.rejects(run(), { message: 'Test art exceeds size limit' });
    assert.ok(art.piecesSent.get('/art/pack.bin') <= 17, `read ${art.piecesSent.get('/art/pack.bin')} of 64 pieces`);
  });

  test('an abort before and during the download', async () => {
    const { art, run } = setUp();
    const early = new AbortController();
    early.abort();
    await assert.rejects(run({}, early.signal), { message: 'Test art request cancelled' });
    assert.equal(art.requests.length, 0);
    art.setDelay('/art/pack.bin', 60000);
    const during = new AbortController();
    const going = run({}, during.signal);
    await eventually(() => art.requestsOf('/art/pack.bin').length, 'the pack asked for');
    during.abort();
    await assert.rejects(going, { message: 'Test art request cancelled' });
  });
});

describe('art manifests', () => {
  const good = (model) => entryFor(`/art/char-${model}.cch.gz`, new Uint8Array([model]), { model });
  test('chars: any fault rejects the whole manifest', () => {
    assert.deepEqual(readCharsManifest({ models: [good(0), good(3)] }, 8 << 20).map((entry) => entry.model), [0, 3]);
    for (const bad of [
      {}, { models: [] }, { models: 'x' }, { models: [good(0), good(0)] }, { models: [good(0), { ...good(1), model: 8 }] },
      { models: [good(0), { ...good(1), url: '/art/x y' }] }, { models: [{ ...good(1), bytes: (8 << 20) + 1 }] },
      { models: Array.from({ length: 9 }, (_, i) => good(i % 8)) },
    ]) assert.throws(() => readCharsManifest(bad, 8 << 20), { message: 'Character artwork manifest invalid' }, JSON.stringify(bad));
  });

  test('looks and skins: bad entries are skipped, a list that is no array fails', () => {
    const entry = (key, extra = {}) => ({ ...entryFor(`/art/look-${key}.ccr`, new Uint8Array([1])), key, ...extra });
    const list = readKeyedManifest({ looks: [entry('snow-king'), entry('Bad'), entry('-x'), entry('ok', { sha256: 'abc' }), 7, entry('a'.repeat(25))] }, 'looks', 12 << 20, 'Look art manifest invalid');
    assert.deepEqual(list.map((kept) => kept.key), ['snow-king']);
    assert.throws(() => readKeyedManifest({ looks: {} }, 'looks', 1, 'Look art manifest invalid'), { message: 'Look art manifest invalid' });
    assert.throws(() => readKeyedManifest(null, 'skins', 1, 'Spell skin manifest invalid'), { message: 'Spell skin manifest invalid' });
  });

  test('HD lists: at most 64 packs, each key once', () => {
    const pack = (key) => ({ ...entryFor(`/art/${key}.ctx.gz`, new Uint8Array([2])), key });
    assert.equal(readHdList({ packs: [pack('grid01'), pack('grid02')] }, 100).length, 2);
    for (const bad of [{ packs: [pack('grid01'), pack('grid01')] }, { packs: Array.from({ length: 65 }, (_, i) => pack(`grid${i}`)) }, { packs: [{ ...pack('grid01'), bytes: 101 }] }, { packs: {} }]) {
      assert.throws(() => readHdList(bad, 100), { message: 'HD textures manifest invalid' });
    }
  });
});
