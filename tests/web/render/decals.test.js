// Floor decals in the CPU renderer: a frame of skin art lying flat on the floor, masked by
// cells, shaded by the light at its centre, mixed by alpha, and only seen from above.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { cutFrame } from '../../../web/art/index.js';
import { decalShade } from '../../../web/render/decal-painter.js';
import { DISTANCE_LIGHT, FOV, distanceEntry } from '../../../web/render/render-constants.js';
import { arenaRaycaster, loadRenderArena } from './render-arena.js';

const W = 64;
const H = 48;
const P = W / 2 / Math.tan(FOV / 2);
const EYE = { x: 352, y: 352, z: 32, yaw: 0, pitch: 0 };
const channels = (abgr) => [abgr & 255, (abgr >>> 8) & 255, (abgr >>> 16) & 255];
/** The row where the floor lies d units ahead, and the distance that row samples. */
const rowAt = (d) => Math.round(24 + (32 * P) / d);
const distanceOf = (row) => (32 * P) / (row - 24);

/** A 4 × 4 frame of one colour, glowing (so shown as it is) or not. */
function solidFrame(colour, glow) {
  const rgba = new Uint8Array(64).map((_, i) => (i % 4 === 3 ? 255 : colour[i % 4]));
  const mask = { width: 4, height: 4, rgba: new Uint8Array(64).fill(glow) };
  return cutFrame({ width: 4, height: 4, rgba }, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, mask);
}

describe('floor decals', () => {
  let arena;
  let plain;
  before(async () => {
    arena = await loadRenderArena({ images: [['image1', { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 32, color_table: 0 }]] });
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    r.render(EYE, [], 0);
    plain = r.buffers.cols.slice();
  });

  const withSkin = (frame) => {
    arena.sprites.skins = { count: () => 1, want: () => {}, frame: () => frame };
  };
  const decalAt = (x, y, decal, z = 0) => ({ x, y, z, imagenum: 1, decal: { art: 'scorch', part: 'decal', frame: 0, size: 32, ...decal } });

  test('the shade: full light shows the art as it is, a fortieth darker a level, a quarter at least', () => {
    assert.deepEqual([32, 12, 0].map(decalShade), [1, 0.5, 0.25]);
  });

  test('lying on the floor, masked by cells, mixed by alpha, lit at its centre, seen only from above', () => {
    const colour = [200, 60, 20];
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    // Centred 60 ahead and 8 to the left: the centre column crosses its cells 0 (near) and 1 (far).
    const decal = decalAt(EYE.x + 60, EYE.y + 8, { mask: { n: 2, cells: [1, 0, 0, 1] } });
    withSkin(solidFrame(colour, 255));
    r.render(EYE, [decal], 0);
    const near = rowAt(50);
    const far = rowAt(62);
    assert.ok(distanceOf(near) > 44 && distanceOf(near) < 60 && distanceOf(far) > 60 && distanceOf(far) < 76);
    assert.deepEqual(channels(r.buffers.cols[32 * H + near]), colour, 'the near cell, drawn');
    assert.equal(r.buffers.cols[32 * H + far], plain[32 * H + far], 'the far cell, masked out');
    assert.equal(r.buffers.cols[32 * H + rowAt(100)], plain[32 * H + rowAt(100)], 'beyond the square');
    r.render(EYE, [{ ...decal, decal: { ...decal.decal, alpha: 0.5, mask: undefined } }], 0);
    const under = channels(plain[32 * H + far]);
    assert.deepEqual(channels(r.buffers.cols[32 * H + far]), under.map((c, k) => Math.round(c + (colour[k] - c) * 0.5)), 'half alpha');
    // Without glow the art takes the shade of the light at its centre (here by distance).
    withSkin(solidFrame(colour, 0));
    r.render(EYE, [{ ...decal, decal: { ...decal.decal, mask: undefined } }], 0);
    const shade = decalShade(DISTANCE_LIGHT[distanceEntry(Math.hypot(60, 8))]);
    assert.deepEqual(channels(r.buffers.cols[32 * H + near]), colour.map((c) => Math.round(c * shade)));
    r.render(EYE, [decalAt(EYE.x + 60, EYE.y + 8, {}, 31.5)], 0);
    assert.deepEqual(r.buffers.cols, plain, 'a plane not more than 1 unit below the eye is not drawn');
    arena.sprites.skins = undefined;
    r.render(EYE, [decal], 0);
    assert.deepEqual(r.buffers.cols, plain, 'no art yet: nothing drawn');
  });

  test('a decal right under the eye is drawn, however near', () => {
    const colour = [10, 220, 90];
    withSkin(solidFrame(colour, 255));
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    r.render(EYE, [decalAt(EYE.x + 10, EYE.y, { size: 100 })], 0);
    assert.deepEqual(channels(r.buffers.cols[32 * H + H - 1]), colour);
    arena.sprites.skins = undefined;
  });
});
