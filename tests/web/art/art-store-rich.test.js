import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ArtStore } from '../../../web/art/art-store.js';
import { billboardLook } from '../../../web/render/billboard-look.js';
import { ImageDefs } from '../../../web/art/image-defs.js';
import { readPropPack } from '../../../web/art/prop-pack.js';
import { readCim, cimFrame } from '../../../web/art/cim.js';
import { richArtProviders } from '../../../web/art/rich-art-providers.js';
import { SkinArt } from '../../../web/art/skin-art.js';
import { crc32 } from '../../../web/gamefiles/crc32.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { propPack } from '../../fixtures/art/hd-packs.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { skinPack } from '../../fixtures/art/skin-pack.js';
import { eventually } from './eventually.js';

/** A torch of 2 frames, 4 wide and 4 high, on a sheet of 2 × 1; and a bolt image with 4 death steps. */
const torchCim = encodeCim({ frames: [0, 1].map((f) => ({ columns: [0, 1, 2, 3].map((c) => ({ top: 0, bottom: 0, pixels: [10 + f, 11, 12, 13 + c] })) })) });
const images = () => ImageDefs.fromDefs(2, [
  { index: 7, name: 'torch.cim', wpixels: 4, hpixels: 4, wbits: 20, hbits: 30, numviews: 1, imageseq: [0, 1], colorTable: 3 },
  { index: 9, name: 'bolt.cim', wpixels: 8, hpixels: 8, wbits: 12, hbits: 14, numviews: 1, imageseq: [0], deathseq: [0, 1, 2, 3] },
]);
const torchCrc = () => {
  const cim = readCim(torchCim);
  const frames = [0, 1].map((f) => cimFrame(cim, f, 4).indices);
  return crc32(Uint8Array.from([...frames[0], ...frames[1]]));
};

async function storeWithProps(options) {
  const store = new ArtStore(images(), async () => torchCim);
  await store.preload(7);
  const pack = readPropPack(propPack(options), testDecoder);
  assert.equal(store.setProps(pack, ['torch', 'bolt']), 1);
  await pack.settled();
  return store;
}

describe('ArtStore with the richer art', () => {
  test('providers are asked in order: the look art, then the character art, then the sprite', async () => {
    const asked = [];
    const lookArt = { provide: (n, a, s, d, look) => (asked.push(['look', look]), look === 'snow' ? { from: 'look' } : undefined) };
    const characterArt = { look: () => (asked.push(['character']), { from: 'character' }) };
    const store = new ArtStore(images(), async () => torchCim, { providers: richArtProviders({ lookArt, characterArt }) });
    assert.deepEqual(store.look(7, 0, 0, false, 'snow'), { from: 'look' });
    assert.deepEqual(store.look(7, 0, 0, false), { from: 'character' });
    assert.deepEqual(asked, [['look', 'snow'], ['look', undefined], ['character']]);
  });

  test('an HD prop made from this very sprite is drawn in its place', async () => {
    const store = await storeWithProps({ crc: torchCrc() });
    const first = store.look(7, 0, 0, false);
    assert.deepEqual([first.rgba, first.colorTable, first.worldW, first.worldH, first.frame.rgba[0] & 255], [true, 3, 20, 30, 250]);
    assert.equal(store.look(7, 0, 1, false).frame.rgba[0] & 255, 60, 'step 1 shows sheet frame 1');
    assert.equal(store.look(7, 0, 1, false), store.look(7, 0, 1, false), 'made once');
    assert.deepEqual([...store.propReasons], [['torch', '']]);
  });

  test('an HD prop made from another sprite of that name leaves the game\'s sprite, with the reason', async () => {
    const cases = [
      [{ crc: (torchCrc() + 1) >>> 0 }, 'native art differs (another image of that name)'],
      [{ crc: torchCrc(), edit: (index) => { index.images[0].sheetCols = 1; } }, 'frames or sheet differ'],
      [{ crc: torchCrc(), edit: (index) => { Object.assign(index.images[0], { cellW: 2 }); index.images[0].rects.forEach((rect) => { rect.w = 4; }); } }, 'cell size differs'],
    ];
    for (const [options, reason] of cases) {
      const store = await storeWithProps(options);
      const look = store.look(7, 0, 0, false);
      assert.equal(look.rgba, undefined, reason);
      assert.equal(look.frame.width, 4);
      assert.deepEqual([...store.propReasons], [['torch', reason]]);
    }
  });

  test('skinLook asks for the skin, then draws its frames at the image\'s world size', async () => {
    const bytes = skinPack({ key: 'aurora' });
    const art = new FakeArtFiles({ '/art/skin-aurora.cvk': bytes, '/art/skins.json': { skins: [{ ...entryFor('/art/skin-aurora.cvk', bytes), key: 'aurora' }] } });
    const store = new ArtStore(images(), async () => torchCim);
    assert.equal(store.skinLook('aurora', 'impact', 9, 0), undefined, 'no skin art');
    store.skins = new SkinArt(art.fetch, '/art/skins.json', testDecoder);
    assert.equal(store.skinLook('aurora', 'impact', 9, 0), undefined);
    await (await eventually(() => store.skins.pack('aurora'), 'the skin loaded')).warm();
    const impact = [0, 1, 2, 3].map((step) => store.skinLook('aurora', 'impact', 9, step));
    assert.deepEqual([impact[0].worldW, impact[0].worldH, impact[0].mirrored], [12, 14, false]);
    const frames = [0, 1, 2, 3].map((n) => store.skins.frame('aurora', 'impact', n));
    assert.deepEqual(impact.map((look) => frames.indexOf(look.frame)), [0, 1, 2, 0], '4 frames over 4 death steps: 0, 1, 2, 3 (the fourth shares the first\'s rectangle)');
    assert.equal(store.skinLook('aurora', 'flight', 9, 5).frame, store.skins.frame('aurora', 'flight', 1), 'flight loops');
    assert.equal(store.skinLook('aurora', 'impact', 99, 0), undefined, 'an image without a definition');
  });

  test('skin art standing for no image is drawn at its own frame size, one look per frame', async () => {
    const bytes = skinPack({ key: 'aurora' });
    const art = new FakeArtFiles({ '/art/skin-aurora.cvk': bytes, '/art/skins.json': { skins: [{ ...entryFor('/art/skin-aurora.cvk', bytes), key: 'aurora' }] } });
    const store = new ArtStore(images(), async () => torchCim);
    store.skins = new SkinArt(art.fetch, '/art/skins.json', testDecoder);
    const board = { x: 0, y: 0, z: 0, imagenum: 0, skin: { key: 'aurora', part: 'flight' }, step: 5 };
    assert.equal(billboardLook(store, board, 0), undefined, 'nothing while the skin loads, not the sprite of image 0');
    await (await eventually(() => store.skins.pack('aurora'), 'the skin loaded')).warm();
    const look = billboardLook(store, board, 0);
    const frame = store.skins.frame('aurora', 'flight', 1);
    assert.equal(look.frame, frame, 'flight loops');
    assert.deepEqual([look.worldW, look.worldH, look.rgba, look.mirrored], [frame.w, frame.h, true, false]);
    assert.equal(billboardLook(store, board, 0), look);
    assert.equal(store.artLook('aurora', 'impact', 99).frame, store.skins.frame('aurora', 'impact', 3), 'a one-shot part stops at its last frame');
  });
});
