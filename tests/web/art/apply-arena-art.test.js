import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { applyArenaArt } from '../../../web/art/apply-arena-art.js';
import { readPropPack } from '../../../web/art/prop-pack.js';
import { readSkyPack } from '../../../web/art/sky-pack.js';
import { readTexturePack } from '../../../web/art/texture-pack.js';
import { nativeColumns, propPack, skyPack, texturePack } from '../../fixtures/art/hd-packs.js';
import { hdArena, hdSky } from '../../fixtures/art/hd-arena.js';
import { testDecoder } from '../../fixtures/art/png.js';

const sky = hdSky;
const arena = hdArena;

function pool() {
  const sent = [];
  return { sent, setHdTextures: (pack, drop) => sent.push(['textures', pack?.key, drop]), setHdSky: (pack) => sent.push(['sky', pack?.key]) };
}

describe('applyArenaArt', () => {
  test('textures, a fitting sky and the props in use; the workers told', async () => {
    const place = arena();
    const renderer = { sky: undefined };
    const workerPool = pool();
    const art = {
      textures: await readTexturePack(texturePack({ textures: [{ name: 'wall01', columns: nativeColumns(4, 4, 1), width: 4, height: 4 }] })),
      sky: await readSkyPack(skyPack(place.sky)),
      props: readPropPack(propPack(), testDecoder),
      failed: [],
    };
    const applied = applyArenaArt({ arena: place, renderer, workerPool }, art);
    assert.deepEqual([applied.textures.slots, applied.sky, applied.props], [1, 'hd', 1]);
    assert.equal(renderer.sky.width, 8);
    assert.deepEqual(workerPool.sent, [['textures', 'grid01', 0], ['sky', 'grid01']]);
    assert.equal(place.sprites.props, art.props);
    assert.equal(art.props.parts.running.size + art.props.parts.cut.size, 1, 'the torch started cutting');
    assert.equal(applyArenaArt({ arena: place, renderer, workerPool }, art).sky, 'hd', 'the fitted sky is kept for the pack');
  });

  test('a sky pack for another sky leaves the native sky and says why; no packs give the native art', async () => {
    const place = arena();
    const renderer = { sky: undefined };
    const workerPool = pool();
    const other = { ...sky(), abgr: new Uint32Array(12).fill(0xff000000) };
    const applied = applyArenaArt({ arena: place, renderer, workerPool }, { sky: await readSkyPack(skyPack(other)), failed: [] });
    assert.equal(applied.sky, 'native sky differs (another Backgrnd.pcx)');
    assert.equal(renderer.sky, place.sky);
    assert.deepEqual(workerPool.sent, [['textures', undefined, 0], ['sky', undefined]]);
    const plain = applyArenaArt({ arena: place, renderer }, { failed: [] });
    assert.deepEqual([plain.textures.slots, plain.sky, plain.props], [0, 'original', 0]);
  });
});
