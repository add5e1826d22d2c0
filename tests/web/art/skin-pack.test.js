import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { CutQueue } from '../../../web/art/atlas-parts.js';
import { packKeyOf } from '../../../web/art/pack-fields.js';
import { SkinArt } from '../../../web/art/skin-art.js';
import { readSkinPack } from '../../../web/art/skin-pack.js';
import { BARD_EFFECT_ART, BARD_FLIGHT_ART, BARD_RESIST_GLINT_ART, DRUID_FLIGHT_ART, resonantBoltArt } from '../../../web/spells/index.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { skinAtlas, skinPack } from '../../fixtures/art/skin-pack.js';
import { eventually } from './eventually.js';

/** A few turns of the event loop. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

describe('spell-skin pack', () => {
  test('parts are cut on first need, equal rectangles share a frame, n is held to the frames', async () => {
    const pack = readSkinPack(skinPack(), testDecoder);
    assert.equal(pack.key, 'aurora');
    assert.deepEqual([pack.has('flight'), pack.has('impact'), pack.has('sparks')], [true, true, false]);
    assert.equal(pack.frame('flight', 0), undefined);
    assert.equal(pack.count('flight'), 0);
    await pack.warm();
    assert.deepEqual([pack.count('flight'), pack.count('impact'), pack.ready('impact')], [4, 4, true]);
    const impact = [0, 1, 2, 3].map((n) => pack.frame('impact', n));
    assert.equal(impact[3], impact[0], 'one frame for equal rectangles');
    assert.notEqual(impact[1], impact[0]);
    assert.equal(pack.frame('flight', 99), pack.frame('flight', 3));
    assert.equal(pack.frame('flight', -2), pack.frame('flight', 0));
    const frame = pack.frame('flight', 1);
    assert.deepEqual([frame.w, frame.h, frame.cw, frame.ch, frame.levels.length, (frame.rgba[0] >>> 8) & 255], [12, 12, 12, 11, 1, 50]);
    assert.equal(frame.inten[0], Math.min(31, Math.round(Math.round(200 * 255 * 31 / 65025) * 1.5)), 'the pack\'s intensity');
    assert.equal(pack.atlas.area, null, 'atlases let go once every part is cut');
  });

  test('version 2: particles and sparks, a part\'s own frame size', async () => {
    const pack = readSkinPack(skinPack({ version: 2 }), testDecoder);
    await pack.warm();
    assert.deepEqual([pack.count('particles'), pack.count('sparks')], [2, 1]);
    assert.equal(pack.parts.get('particles').frameW, 6);
  });

  test('parts of all packs are cut one at a time through the page\'s queue', async () => {
    const queue = new CutQueue();
    const order = [];
    const decoder = async (bytes, codec) => {
      order.push('start');
      await settle();
      order.push('end');
      return testDecoder(bytes, codec);
    };
    const a = readSkinPack(skinPack(), decoder, queue);
    const b = readSkinPack(skinPack(), decoder, queue);
    await Promise.all([a.warm(['flight']), b.warm(['flight'])]);
    assert.deepEqual(order, ['start', 'end', 'start', 'end']);
  });

  const bad = [
    ['too large', new Uint8Array(4 * 1024 * 1024 + 1), 'invalid size'],
    ['another magic', skinPack({ magic: 'CVK2' }), 'bad magic'],
    ['version 3', skinPack({ version: 3 }), 'unsupported version'],
    ['an index of 256 KiB and one byte', skinPack({ indexLength: 256 * 1024 + 1 }), 'truncated index'],
    ['an index that is not JSON', skinPack({ rawIndex: '{]' }), 'unreadable index'],
    ['an index version unlike the header\'s', skinPack({ edit: (index) => { index.version = 2; } }), 'unsupported index'],
    ['a bad key', skinPack({ key: 'Aurora' }), 'bad key'],
    ['scale 3', skinPack({ edit: (index) => { index.scale = 3; } }), 'bad frame size or scale'],
    ['a frame width of 0', skinPack({ edit: (index) => { index.frameW = 0; } }), 'bad frame size or scale'],
    ['an intensity of 4.5', skinPack({ edit: (index) => { index.intensity = 4.5; } }), 'bad intensity'],
    ['no blobs', skinPack({ edit: (index) => { index.blobs = []; } }), 'blobs'],
    ['9 blobs', skinPack({ edit: (index) => { index.blobs = new Array(9).fill(index.blobs[0]); } }), 'blobs'],
    ['a blob past the area', skinPack({ edit: (index) => { index.blobs[1].length += 5; } }), 'blob 1 out of range'],
    ['a blob 4097 wide', skinPack({ edit: (index) => { index.blobs[0].width = 4097; } }), 'blob 0 size'],
    ['a version 1 pack with sparks', skinPack({ edit: (index) => { index.sparks = index.impact; } }), 'sparks: a version 2 part'],
    ['no flight', skinPack({ edit: (index) => { delete index.flight; } }), 'flight: frames'],
    ['65 impact frames', skinPack({ edit: (index) => { index.impact.frames = new Array(65).fill(index.impact.frames[0]); } }), 'impact: frames'],
    ['a frame size on a version 1 part', skinPack({ edit: (index) => { index.flight.frameW = 6; } }), 'flight: a version 2 frame size'],
    ['a bad frame size on a version 2 part', skinPack({ version: 2, edit: (index) => { index.particles.frameH = 2000; } }), 'particles: bad frame size'],
    ['a frame time of 0', skinPack({ edit: (index) => { index.impact.frameMs = 0; } }), 'impact: frame time'],
    ['a blob serving two parts', skinPack({ edit: (index) => { index.impact.blob = 0; } }), 'impact: blob'],
    ['a missing blob', skinPack({ edit: (index) => { index.impact.blob = 5; } }), 'impact: no atlas'],
    ['a mask of another size', skinPack({ blobs: [skinAtlas(4), skinAtlas(3), skinAtlas(1)], edit: (index) => { index.impact.emit = 2; } }), 'impact: mask size'],
    ['a rectangle wider than the frame', skinPack({ edit: (index) => { index.flight.frames[2].w = 13; } }), 'flight: frame 2 rectangle'],
    ['an empty rectangle', skinPack({ edit: (index) => { index.flight.frames[2].h = 0; } }), 'flight: frame 2 rectangle'],
    ['a rectangle outside its atlas', skinPack({ edit: (index) => { index.impact.frames[1].x = 30; } }), 'impact: frame 1 outside its atlas'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, () => {
      assert.throws(() => readSkinPack(bytes, testDecoder), { message: `spell skin pack: ${rule}` });
    });
  }
});

describe('SkinArt', () => {
  function server() {
    const aurora = skinPack({ key: 'aurora' });
    const other = skinPack({ key: 'snowball' });
    return new FakeArtFiles({
      '/art/skin-aurora-v1.cvk': aurora,
      '/art/skin-frost-v1.cvk': other,
      '/art/skins.json': { skins: [{ ...entryFor('/art/skin-aurora-v1.cvk', aurora), key: 'aurora' }, { ...entryFor('/art/skin-frost-v1.cvk', other), key: 'frost' }, { key: 'x' }] },
    });
  }

  test('a wanted skin loads once, cuts its parts and tells each', async () => {
    const art = server();
    const skins = new SkinArt(art.fetch, '/art/skins.json', testDecoder);
    const told = [];
    skins.onReady = (key) => told.push(key);
    assert.equal(skins.frame('aurora', 'flight', 0), undefined);
    skins.want('aurora');
    await (await eventually(() => skins.pack('aurora'), 'the skin loaded')).warm();
    assert.deepEqual(told, ['aurora', 'aurora']);
    assert.ok(skins.frame('aurora', 'flight', 2));
    assert.deepEqual([skins.count('aurora', 'impact'), skins.ready('aurora', 'flight')], [4, true]);
    assert.equal(art.requestsOf('/art/skin-aurora-v1.cvk').length, 1);
    assert.deepEqual(skins.state, { ready: ['aurora'], loading: [], failed: [] });
    skins.want('Bad Key');
    assert.deepEqual(skins.state.loading, []);
  });

  test('failures, the fall-back draw and the prefetch', async () => {
    const art = server();
    const skins = new SkinArt(art.fetch, '/art/skins.json', testDecoder);
    skins.want('frost');
    skins.want('lost');
    await eventually(() => skins.failures.length === 2, 'both failed');
    assert.deepEqual(skins.failures.sort(), ['Spell skin frost: the pack is snowball\'s', 'Spell skin lost: not on this server']);
    assert.equal(skins.drawn('lost', 'aurora'), 'aurora');
    assert.equal(skins.drawn('aurora', 'frost'), 'aurora');
    assert.equal(skins.missing('lost'), true);
    await eventually(() => skins.state.ready.length, 'the fall-back was loaded');
    const fetched = server();
    const prefetching = new SkinArt(fetched.fetch, '/art/skins.json', testDecoder);
    prefetching.prefetch('aurora');
    prefetching.prefetch('aurora');
    await eventually(() => fetched.requestsOf('/art/skin-aurora-v1.cvk').length, 'the pack fetched');
    await settle();
    assert.equal(fetched.requestsOf('/art/skin-aurora-v1.cvk').length, 1);
    assert.deepEqual(prefetching.state.ready, [], 'a prefetch decodes nothing');
    const huge = server().put('/art/skin-aurora-v1.cvk', new Uint8Array(8 << 20));
    new SkinArt(huge.fetch, '/art/skins.json', testDecoder).prefetch('aurora');
    await eventually(() => huge.piecesSent.get('/art/skin-aurora-v1.cvk'), 'the oversized pack fetched');
    await settle();
    assert.ok(huge.piecesSent.get('/art/skin-aurora-v1.cvk') <= 66, `a prefetch read ${huge.piecesSent.get('/art/skin-aurora-v1.cvk')} of 128 pieces`);
    const down = new FakeArtFiles().setStatus('/art/skins.json', 500);
    const none = new SkinArt(down.fetch, '/art/skins.json', testDecoder);
    none.want('aurora');
    await eventually(() => none.failures.length, 'the failure');
    assert.deepEqual(none.failures, ['Spell skins unavailable (500)']);
    const invalid = new SkinArt(new FakeArtFiles({ '/art/skins.json': { skins: 3 } }).fetch, '/art/skins.json', testDecoder);
    invalid.want('aurora');
    await eventually(() => invalid.failures.length, 'the failure');
    assert.deepEqual(invalid.failures, ['Spell skin manifest invalid']);
  });

  test('an art key longer than a pack key loads the pack named by its first 24 characters', async () => {
    const long = 'bard-refrain-ring-grey-violet';
    const pack = skinPack({ key: 'bard-refrain-ring-grey-v' });
    const art = new FakeArtFiles({
      '/art/refrain.cvk': pack,
      '/art/skins.json': { skins: [{ ...entryFor('/art/refrain.cvk', pack), key: 'bard-refrain-ring-grey-v' }, { ...entryFor('/art/refrain.cvk', pack), key: long }] },
    });
    const skins = new SkinArt(art.fetch, '/art/skins.json', testDecoder);
    assert.equal(skins.frame(long, 'flight', 0), undefined);
    await (await eventually(() => skins.pack(long), 'the long key loaded')).warm();
    assert.ok(skins.frame(long, 'flight', 1));
    assert.deepEqual([skins.count(long, 'impact'), skins.ready(long, 'flight'), skins.missing(long)], [4, true, false]);
    assert.equal(skins.pack('bard-refrain-ring-grey-v'), skins.pack(long), 'both keys name one pack');
    assert.deepEqual(skins.state, { ready: ['bard-refrain-ring-grey-v'], loading: [], failed: [] });
    for (const bad of ['x'.repeat(65), '-bard', 'Bard-ring', 'bard/ring']) {
      skins.want(bad);
      assert.equal(packKeyOf(bad), undefined, bad);
    }
    assert.deepEqual(skins.state.loading, []);
  });

  test('every class art key names a pack of its own', () => {
    const keys = new Set([
      ...Object.values(BARD_EFFECT_ART), ...Object.values(BARD_FLIGHT_ART), ...Object.values(DRUID_FLIGHT_ART),
      BARD_RESIST_GLINT_ART, resonantBoltArt(2), resonantBoltArt(5),
    ]);
    const packs = new Set([...keys].map(packKeyOf));
    assert.ok([...keys].some((key) => key.length > 24), 'some keys are longer than a pack key');
    assert.equal(packs.size, keys.size);
    assert.ok([...packs].every((key) => typeof key === 'string' && key.length <= 24));
    assert.equal(packKeyOf('bard-shatterpitch-wall-impact'), 'bard-shatterpitch-wall-i');
    assert.equal(packKeyOf('aurora'), 'aurora');
  });
});
