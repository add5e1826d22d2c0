import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { loadArenaArt, readHdManifest } from '../../../web/art/arena-art.js';
import { readPropPack } from '../../../web/art/prop-pack.js';
import { fitSky, readSkyPack, skyCrc } from '../../../web/art/sky-pack.js';
import { readTexturePack } from '../../../web/art/texture-pack.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { gzip, gzipBomb } from '../../fixtures/art/gzip.js';
import { hdPackBytes, nativeColumns, propPack, skyPack, texturePack, texturePackBytes } from '../../fixtures/art/hd-packs.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { eventually } from './eventually.js';

const sky = { width: 4, height: 3, abgr: Uint32Array.from({ length: 12 }, (_, i) => (0xff000000 | (i * 0x010203)) >>> 0), horizonRow: 2, pixelsPerRadian: 225 };

describe('HD texture pack', () => {
  test('entries by name and colour table, levels column after column', async () => {
    const pack = await readTexturePack(texturePack({ textures: [
      { name: 'wall01', columns: nativeColumns(4, 4, 1), width: 4, height: 4, colorTable: 2 },
      { name: 'wall01', columns: nativeColumns(4, 4, 2), width: 4, height: 4, colorTable: 5 },
      { name: 'floor', columns: nativeColumns(3, 5, 1), width: 3, height: 5 },
    ] }));
    assert.deepEqual([pack.key, pack.scale, pack.placeholder], ['grid01', 2, false]);
    assert.equal(pack.entry('wall01', 5).colorTable, 5);
    assert.equal(pack.entry('wall01', 9).colorTable, 2, 'the first of that name');
    assert.equal(pack.entry('none', 0), undefined);
    const floor = pack.entry('floor', 0);
    assert.deepEqual(floor.levels.map((level) => [level.w, level.h]), [[8, 16], [4, 8], [2, 4], [1, 2], [1, 1]]);
    assert.equal(pack.level(floor, 1).indices.length, 32);
    assert.equal(pack.level(floor, 1).indices[0], 40);
    assert.ok(pack.bytes > 0);
  });

  const tex = (edit) => texturePack({ edit });
  const first = (change) => (index) => Object.assign(index.textures[0], change);
  const bad = [
    ['an empty download', new Uint8Array(0), 'invalid compressed size'],
    ['a bomb of 161 MiB', gzipBomb(161 * 1024 * 1024), 'decompressed size limit'],
    ['a cut header', gzip(texturePackBytes({ header: { cut: 10 } })), 'too short'],
    ['another magic', gzip(texturePackBytes({ header: { magic: 'CTX2' } })), 'bad magic'],
    ['version 2', gzip(texturePackBytes({ header: { version: 2 } })), 'unknown version'],
    ['an index length of 0', gzip(texturePackBytes({ header: { indexLength: 0 } })), 'bad index length'],
    ['an index length past the file', gzip(texturePackBytes({ header: { indexLength: 1 << 20 } })), 'bad index length'],
    ['a data offset not a multiple of 4', gzip(texturePackBytes({ header: { dataOffset: 17 } })), 'bad data offset'],
    ['a data offset inside the index', gzip(texturePackBytes({ header: { dataOffset: 16 } })), 'bad data offset'],
    ['an index that is not JSON', gzip(hdPackBytes({ magic: 'CTX1', index: '{"format":', data: new Uint8Array(4) })), 'index is not JSON'],
    ['a CVY1 index', tex((index) => { index.format = 'CVY1'; }), 'not an CTX1 index'],
    ['a bad key', tex((index) => { index.key = 'Grid01'; }), 'bad key'],
    ['scale 3', tex((index) => { index.scale = 3; }), 'bad scale'],
    ['scale 1', tex((index) => { index.scale = 1; }), 'bad scale'],
    ['kind rgba', tex((index) => { index.kind = 'rgba'; }), 'kind rgba not supported'],
    ['a source that is no text', tex((index) => { index.source = 3; }), 'bad header fields'],
    ['a placeholder pack', texturePack({ placeholder: true }), 'a placeholder pack (never shipped) - refused'],
    ['no textures', tex((index) => { index.textures = []; }), 'bad texture list'],
    ['a name with a dot', tex(first({ name: 'wall01.pcx' })), 'bad or repeated name wall01.pcx'],
    ['a name and table twice', tex((index) => { index.textures.push({ ...index.textures[0] }); }), 'bad or repeated name wall01'],
    ['a native width of 1025', tex(first({ nativeW: 1025 })), 'wall01: bad native fields'],
    ['a CRC below 0', tex(first({ nativeCrc: -1 })), 'wall01: bad native fields'],
    ['14 levels', tex((index) => { index.textures[0].levels = new Array(14).fill(index.textures[0].levels[0]); }), 'wall01: bad levels'],
    ['a level 0 of 12 × 8', tex((index) => { Object.assign(index.textures[0].levels[0], { w: 12 }); }), 'wall01: size must be a power of two'],
    ['a level 0 of 16 × 8 for 4 × 4 at 2×', tex((index) => { Object.assign(index.textures[0].levels[0], { w: 16 }); }), 'wall01: 16x8 is not 2x 4x4'],
    ['a level 1 of the wrong size', tex((index) => { Object.assign(index.textures[0].levels[1], { h: 2 }); }), 'wall01: level 1 size'],
    ['a level past the data', tex((index) => { index.textures[0].levels[3].offset = 10000; }), 'wall01: level 3 outside the data'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, async () => {
      await assert.rejects(readTexturePack(bytes), { message: `HD texture pack: ${rule}` });
    });
  }

  test('a placeholder pack is read when placeholders are allowed', async () => {
    assert.equal((await readTexturePack(texturePack({ placeholder: true }), { allowPlaceholder: true })).placeholder, true);
  });
});

describe('HD sky pack and fitSky', () => {
  test('an indexed sky fits the sky it was made from: its palette as colours, indices kept, scaled horizon', async () => {
    const pack = await readSkyPack(skyPack(sky));
    const fitted = fitSky(pack, sky);
    assert.deepEqual([fitted.sky.width, fitted.sky.height, fitted.sky.horizonRow, fitted.sky.pixelsPerRadian, fitted.sky.scale], [8, 6, 4, 450, 2]);
    assert.equal(fitted.sky.abgr[1], (0xff000000 | 15 | (20 << 8) | (25 << 16)) >>> 0, 'palette entry 1');
    assert.equal(fitted.sky.indices[3], 3);
  });

  test('a full-colour sky is taken with alpha 255', async () => {
    const fitted = fitSky(await readSkyPack(skyPack(sky, { kind: 'rgba' })), sky);
    assert.equal(fitted.sky.abgr[0] >>> 24, 255);
    assert.equal(fitted.sky.abgr[1] & 255, 12);
  });

  test('a pack for another sky is refused with its reason', async () => {
    assert.deepEqual(fitSky(await readSkyPack(skyPack(sky, { crc: (skyCrc(sky.abgr) + 1) >>> 0 })), sky), { why: 'native sky differs (another Backgrnd.pcx)' });
    const wider = { ...sky, width: 5, abgr: new Uint32Array(15) };
    assert.deepEqual(fitSky(await readSkyPack(skyPack(sky)), wider), { why: 'native size 5x3, the pack\'s 4x3' });
  });

  const sk = (edit, more = {}) => skyPack(sky, { edit, ...more });
  const bad = [
    ['an index of CTX1', sk((index) => { index.format = 'CTX1'; }), 'not an CVY1 index'],
    ['a bad key', sk((index) => { index.key = ''; }), 'bad key'],
    ['scale 6', sk((index) => { index.scale = 6; }), 'bad scale'],
    ['kind png', sk((index) => { index.kind = 'png'; }), 'kind png not supported'],
    ['placeholder as text', sk((index) => { index.placeholder = 'no'; }), 'bad header fields'],
    ['a placeholder pack', skyPack(sky, { placeholder: true }), 'a placeholder pack (never shipped) - refused'],
    ['a native height of 2049', sk((index) => { index.nativeH = 2049; }), 'bad native fields'],
    ['a width that is not 2× the native', sk((index) => { index.width = 9; }), '9x6 is not 2x 4x3'],
    ['a short palette', sk((index) => { index.palette.pop(); }), 'bad palette'],
    ['a palette value of 256', sk((index) => { index.palette[5] = 256; }), 'bad palette'],
    ['pixels missing', skyPack(sky, { data: new Uint8Array(47) }), 'pixel data size'],
    ['an index of 64 KiB and one byte', gzip(hdPackBytes({ magic: 'CVY1', index: ' '.repeat(65537), data: new Uint8Array(0) })), 'bad index length'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, async () => {
      await assert.rejects(readSkyPack(bytes), { message: `HD sky pack: ${rule}` });
    });
  }
});

describe('HD prop pack', () => {
  test('images and their frames, cut on first use', async () => {
    const pack = readPropPack(propPack(), testDecoder);
    assert.equal(pack.image('torch').frames, 2);
    assert.equal(pack.frames('torch'), undefined);
    await pack.settled();
    const frames = pack.frames('torch');
    assert.deepEqual(frames.map((frame) => frame.rgba[0] & 255), [250, 60]);
    assert.equal(frames[0].levels.length, 1);
  });

  const image = (change) => (index) => Object.assign(index.images[0], change);
  const bad = [
    ['too small', new Uint8Array(5), 'invalid size'],
    ['another magic', propPack({ magic: 'CPR2' }), 'bad magic'],
    ['version 2', propPack({ version: 2 }), 'unsupported version'],
    ['an index of one byte', propPack({ rawIndex: '{' }), 'truncated index'],
    ['an index that is not JSON', propPack({ rawIndex: '[[' }), 'unreadable index'],
    ['an index of version 3', propPack({ edit: (index) => { index.version = 3; } }), 'unsupported index'],
    ['a bad key', propPack({ key: 'grid 1' }), 'bad key'],
    ['scale 9', propPack({ edit: (index) => { index.scale = 9; } }), 'bad scale'],
    ['no source', propPack({ edit: (index) => { delete index.source; } }), 'bad header fields'],
    ['a placeholder pack', propPack({ placeholder: true }), 'a placeholder pack (never shipped) - refused'],
    ['emissive "auto"', propPack({ edit: (index) => { index.emissive = 'auto'; } }), 'bad emissive record'],
    ['no images', propPack({ edit: (index) => { index.images = []; } }), 'bad image list'],
    ['a blob past the area', propPack({ edit: (index) => { index.blobs[0].length += 1; } }), 'blob 0 out of range'],
    ['a GIF blob', propPack({ edit: (index) => { index.blobs[0].codec = 'gif'; } }), 'blob 0 codec'],
    ['a blob 8193 wide', propPack({ edit: (index) => { index.blobs[0].width = 8193; } }), 'blob 0 size'],
    ['two images on one blob', propPack({ edit: (index) => { index.images.push({ ...index.images[0], name: 'lamp' }); } }), 'lamp: blob'],
    ['an image\'s mask on its own atlas', propPack({ edit: image({ emit: 0 }) }), 'torch: blob'],
    ['an image twice', propPack({ edit: (index) => { index.images.push({ ...index.images[0], blob: 1 }); } }), 'bad or repeated image torch'],
    ['0 frames', propPack({ edit: image({ frames: 0 }) }), 'torch: native fields'],
    ['three frames with two rectangles', propPack({ edit: image({ frames: 3 }) }), 'torch: one rectangle per native frame'],
    ['a blob as text', propPack({ edit: image({ blob: 'x' }) }), 'torch: blob'],
    ['a missing blob', propPack({ edit: image({ blob: 3 }) }), 'torch: no atlas'],
    ['a mask of another size', propPack({ blobs: [{ bytes: new Uint8Array(40), width: 16, height: 8 }, { bytes: new Uint8Array(40), width: 8, height: 8 }], edit: image({ emit: 1 }) }), 'torch: mask size'],
    ['a rectangle past its cell', propPack({ edit: (index) => { index.images[0].rects[1].oy = 1; } }), 'torch: frame 1 rectangle'],
    ['a rectangle outside its atlas', propPack({ edit: (index) => { index.images[0].rects[1].x = 9; } }), 'torch: frame 1 outside its atlas'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, () => {
      assert.throws(() => readPropPack(bytes, testDecoder), { message: `HD prop pack: ${rule}` });
    });
  }

  test('an empty rectangle gives an empty one-texel frame', async () => {
    const pack = readPropPack(propPack({ edit: (index) => { index.images[0].rects[1] = { x: 0, y: 0, w: 0, h: 0, ox: 0, oy: 0 }; } }), testDecoder);
    await pack.settled();
    assert.deepEqual([pack.frames('torch')[1].cw, pack.frames('torch')[1].rgba[0]], [1, 0]);
  });
});

describe('HD manifests and loadArenaArt', () => {
  const textures = texturePack();
  const skyBytes = skyPack(sky);
  const props = propPack();
  const list = (url, bytes, key = 'grid01') => ({ packs: [{ ...entryFor(url, bytes), key }] });
  const server = () => new FakeArtFiles({
    '/art/grid01.ctx.gz': textures, '/art/grid01.cvy.gz': skyBytes, '/art/grid01.cpr': props,
    '/art/textures.json': list('/art/grid01.ctx.gz', textures), '/art/skies.json': list('/art/grid01.cvy.gz', skyBytes), '/art/props.json': list('/art/grid01.cpr', props),
  });

  test('readHdManifest: a 404 is no entries, other failures and bad lists fail', async () => {
    const art = server().setStatus('/art/skies.json', 404).setStatus('/art/props.json', 503).put('/art/textures.json', { packs: [{ key: 'grid01' }] });
    assert.deepEqual(await readHdManifest(undefined, art.fetch, '/art/skies.json', 100), []);
    await assert.rejects(readHdManifest(undefined, art.fetch, '/art/props.json', 100), { message: 'HD textures unavailable (503)' });
    await assert.rejects(readHdManifest(undefined, art.fetch, '/art/textures.json', 100), { message: 'HD textures manifest invalid' });
    assert.equal(art.requestsOf('/art/skies.json')[0].cache, 'no-store');
  });

  test('all three packs of an arena; another arena has none', async () => {
    const art = await loadArenaArt(1, undefined, { fetcher: server().fetch, decoder: testDecoder });
    assert.deepEqual([art.textures.key, art.sky.key, art.props.key, art.failed], ['grid01', 'grid01', 'grid01', []]);
    assert.deepEqual(await loadArenaArt(2, undefined, { fetcher: server().fetch, decoder: testDecoder }), { failed: [] });
  });

  test('the textures alone when the sky and props manifests are 404', async () => {
    const fake = server().setStatus('/art/skies.json', 404).setStatus('/art/props.json', 404);
    const art = await loadArenaArt(1, undefined, { fetcher: fake.fetch, decoder: testDecoder });
    assert.deepEqual([Boolean(art.textures), art.sky, art.props, art.failed], [true, undefined, undefined, []]);
  });

  test('every pack failing fails the load with all three notes', async () => {
    const fake = server().put('/art/grid01.ctx.gz', texturePack({ key: 'grid02' })).put('/art/textures.json', list('/art/grid01.ctx.gz', texturePack({ key: 'grid02' })))
      .setStatus('/art/grid01.cvy.gz', 500).put('/art/props.json', 'nope');
    await assert.rejects(loadArenaArt(1, undefined, { fetcher: fake.fetch, decoder: testDecoder }), {
      message: 'textures: HD textures: pack grid02 listed as grid01; sky: HD sky unavailable (500); props: HD textures manifest invalid',
    });
  });

  test('one failure among loaded packs is a note; the texture pack is kept by its hash; a placeholder one only when allowed', async () => {
    const fake = server().put('/art/grid01.cpr', propPack({ placeholder: true })).put('/art/props.json', list('/art/grid01.cpr', propPack({ placeholder: true })));
    const kept = {};
    const art = await loadArenaArt(1, undefined, { fetcher: fake.fetch, decoder: testDecoder, kept });
    assert.deepEqual(art.failed, ['props: HD prop pack: a placeholder pack (never shipped) - refused']);
    const again = await loadArenaArt(1, undefined, { fetcher: fake.fetch, decoder: testDecoder, kept });
    assert.equal(again.textures, art.textures);
    assert.equal(fake.requestsOf('/art/grid01.ctx.gz').length, 1, 'reused by its hash');
    const allowed = await loadArenaArt(1, undefined, { fetcher: fake.fetch, decoder: testDecoder, allowPlaceholder: true });
    assert.equal(allowed.props.placeholder, true);
  });

  test('an abort fails the whole load', async () => {
    const controller = new AbortController();
    const fake = server().setDelay('/art/grid01.ctx.gz', 60000);
    const loading = loadArenaArt(1, controller.signal, { fetcher: fake.fetch, decoder: testDecoder });
    await eventually(() => fake.requestsOf('/art/grid01.ctx.gz').length, 'the texture pack asked for');
    controller.abort();
    await assert.rejects(loading, { message: 'Arena art request cancelled' });
  });
});
