// Full-colour art in the CPU renderer: lit by the colour table's gains, lifted by its glow
// plane, mixed by alpha, its holes leaving the frame under it, and drawn from the level that
// is less than twice its size on the screen.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { cutFrame, frameLevels, rgb565ToRgb } from '../../../web/art/index.js';
import { DISTANCE_LIGHT, FOV, distanceEntry } from '../../../web/render/render-constants.js';
import { arenaRaycaster, blockCim, loadRenderArena } from './render-arena.js';

const W = 64;
const H = 48;
const P = W / 2 / Math.tan(FOV / 2);
const EYE = { x: 352, y: 352, z: 32, yaw: 0, pitch: 0 };
const pixel = (r, x, y) => r.buffers.cols[x * H + y];
const depthAt = (r, x, y) => r.buffers.surfaceDepth[x * H + y];
const channels = (abgr) => [abgr & 255, (abgr >>> 8) & 255, (abgr >>> 16) & 255];
const abgr = ([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;

/** An atlas of w × h texels from a function of the texel to [r, g, b, a]. */
function atlas(w, h, texel) {
  const rgba = new Uint8Array(w * h * 4);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) rgba.set(texel(x, y), (y * w + x) * 4);
  return { width: w, height: h, rgba };
}

/** A bank provider that answers one look for image 1. */
const provider = (frame, mirrored = false) => ({ look: (n) => (n === 1 ? { frame, mirrored, colorTable: 0, worldW: 32, worldH: 32, rgba: true } : undefined) });

describe('full-colour art in the CPU renderer', () => {
  let arena;
  before(async () => {
    arena = await loadRenderArena({
      images: [['image1', { name: 'Block.cim', numviews: 1, wpixels: 4, wbits: 32, hbits: 32, color_table: 0 }]],
      cims: { 'BLOCK.CIM': blockCim(4, 8, 77) },
    });
  });

  test('four columns: lit by the gain, lifted to its own colour by full glow, half alpha mixed, a hole', () => {
    const colour = [200, 100, 50];
    const art = atlas(4, 4, (x) => [...colour, [255, 255, 128, 0][x]]);
    const mask = atlas(4, 4, (x) => [x === 0 ? 0 : 255, 0, 0, 255]);
    arena.sprites.providers = [provider(cutFrame(art, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, mask))];
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    r.render(EYE, [], 0);
    const under = r.buffers.cols.slice();
    const f = 40;
    r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 0, imagenum: 1, height: 32 }], 0);
    assert.equal(r.stats().billboards, 1);
    // The gain of level L: the table's channel sums over entries 1 to 255 at L over those at 32.
    const level = DISTANCE_LIGHT[distanceEntry(f)];
    const table = arena.textures.colById(0).entries;
    const sum = (l, c) => { let s = 0; for (let i = 1; i < 256; i++) s += rgb565ToRgb(table[l * 256 + i])[c]; return s; };
    const lit = colour.map((c, k) => Math.min(255, Math.round((c * sum(level, k)) / sum(32, k))));
    const span = (32 * P) / f;
    const left = W / 2 - span / 2;
    const columnAt = (u) => Math.ceil(left + (u + 0.5) * (span / 4) - 0.5);
    const y = 30;
    assert.deepEqual(channels(pixel(r, columnAt(0), y)), lit, 'lit by the gain');
    assert.deepEqual(channels(pixel(r, columnAt(1), y)), colour, 'full glow shows its own colour');
    const half = channels(under[columnAt(2) * H + y]).map((c, k) => Math.round(c + (colour[k] - c) * (128 / 255)));
    assert.deepEqual(channels(pixel(r, columnAt(2), y)), half, 'alpha 128 mixed over the frame');
    assert.equal(pixel(r, columnAt(3), y), under[columnAt(3) * H + y], 'alpha 0 leaves the frame');
    assert.equal(depthAt(r, columnAt(0), y), f);
    assert.notEqual(depthAt(r, columnAt(3), y), f);
    r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 0, imagenum: 1, height: 32, bright: 2 }], 0);
    assert.deepEqual(channels(pixel(r, columnAt(0), y)), lit.map((c, k) => Math.min(255, Math.round((colour[k] * 2 * sum(level, k)) / sum(32, k)))), 'twice as bright');
    arena.sprites.providers = [provider(cutFrame(art, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, mask), true)];
    r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 0, imagenum: 1, height: 32 }], 0);
    assert.equal(pixel(r, columnAt(0), y), under[columnAt(0) * H + y], 'mirrored, the hole is on the left');
    assert.deepEqual(channels(pixel(r, columnAt(3), y)), lit, 'and the lit column on the right');
  });

  test('the level drawn is the first less than twice the size on the screen', () => {
    const shades = [[250, 0, 0], [0, 250, 0], [0, 0, 250]];
    // Halvings average their texels: each level is painted over with its own colour.
    const frame = cutFrame(atlas(64, 64, () => [...shades[0], 255]), 0, 0, 64, 64, 64, 64, 0, 0, 1, 1, atlas(64, 64, () => [255, 0, 0, 255]));
    frame.levels = frameLevels(frame, 4).slice(1);
    frame.levels.forEach((level, k) => level.rgba.fill(abgr(shades[k + 1])));
    arena.sprites.providers = [provider(frame)];
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    for (const [f, expected] of [[25, 0], [40, 1], [100, 2]]) {
      r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 0, imagenum: 1, height: 32 }], 0);
      assert.deepEqual(channels(pixel(r, 32, 25)), shades[expected], `at ${f} units, ${(32 * P) / f} columns wide`);
    }
  });

  test('see-through art goes through its table by its intensity, then its own colour by glow and alpha', () => {
    const { translucency } = arena;
    const table = [...translucency.tables.keys()][0];
    const art = atlas(4, 4, (x) => [200, 100, 50, x < 2 ? 255 : 0]);
    const mask = atlas(4, 4, (x) => [x === 1 ? 255 : 0, 0, 0, 255]);
    const frame = cutFrame(art, 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, mask);
    arena.sprites.providers = [provider(frame)];
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    r.render(EYE, [], 0);
    const under = r.buffers.cols.slice();
    const f = 40;
    r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 0, imagenum: 1, height: 32, translucencyTable: table }], 0);
    const span = (32 * P) / f;
    const left = W / 2 - span / 2;
    const columnAt = (u) => Math.ceil(left + (u + 0.5) * (span / 4) - 0.5);
    const y = 30;
    const at = columnAt(0) * H + y;
    assert.equal(pixel(r, columnAt(0), y), translucency.blend(frame.inten[0], under[at], table), 'its intensity through the table');
    assert.deepEqual(channels(pixel(r, columnAt(1), y)), [200, 100, 50], 'full glow and alpha: its own colour over it');
    assert.notEqual(depthAt(r, columnAt(0), y), f, 'see-through art leaves the depth');
  });

  test('a billboard naming a spell skin shows the skin\'s frame while the bank has it, else the game\'s sprite', () => {
    const colour = [30, 200, 90];
    const frame = cutFrame(atlas(4, 4, () => [...colour, 255]), 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, atlas(4, 4, () => [255, 0, 0, 255]));
    arena.sprites.providers = [];
    const wanted = [];
    arena.sprites.skins = { count: (key, part) => (key === 'ember' && part === 'flight' ? 1 : 0), want: (key) => wanted.push(key), frame: () => frame };
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    const billboard = (key) => ({ x: EYE.x + 40, y: EYE.y, z: 0, imagenum: 1, height: 32, skin: { key, part: 'flight' } });
    r.render(EYE, [billboard('ember')], 0);
    assert.deepEqual(channels(pixel(r, 32, 30)), colour);
    r.render(EYE, [billboard('frost')], 0);
    const native = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    native.render(EYE, [{ ...billboard('frost'), skin: undefined }], 0);
    assert.equal(pixel(r, 32, 30), pixel(native, 32, 30), 'the game\'s sprite while the skin is not there');
    assert.deepEqual(wanted, ['frost']);
    arena.sprites.skins = undefined;
  });

  test('a billboard naming a spell\'s image field shows the spell-effect art where it has a role, else the game\'s sprite', () => {
    const colour = [220, 180, 20];
    const frame = cutFrame(atlas(4, 4, () => [...colour, 255]), 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, atlas(4, 4, () => [255, 0, 0, 255]));
    arena.sprites.providers = [];
    const asked = [];
    arena.sprites.spellFx = {
      look: (def, spell, field, image, angle, step, dying) => {
        asked.push([spell, field, image, dying]);
        return spell === 7 && field === 'death_imagenum' ? { frame, mirrored: false, colorTable: 0, worldW: 32, worldH: 32, rgba: true } : undefined;
      },
    };
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    const billboard = (spell) => ({ x: EYE.x + 40, y: EYE.y, z: 0, imagenum: 1, height: 32, dying: true, fx: { spell, field: 'death_imagenum' } });
    r.render(EYE, [billboard(7)], 0);
    assert.deepEqual(channels(pixel(r, 32, 30)), colour);
    r.render(EYE, [billboard(8)], 0);
    const native = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    native.render(EYE, [{ ...billboard(8), fx: undefined }], 0);
    assert.equal(pixel(r, 32, 30), pixel(native, 32, 30), 'the game\'s sprite without a role');
    assert.deepEqual(asked, [[7, 'death_imagenum', 1, true], [8, 'death_imagenum', 1, true]]);
    arena.sprites.spellFx = undefined;
  });

  test('travelling skins follow their travel: upright ones scaled across and mirrored, turning ones turned', () => {
    const [A, B] = [[250, 40, 40], [40, 40, 250]];
    // The left half of the picture in one colour, the right half in another; full glow shows them as they are.
    const frame = cutFrame(atlas(4, 4, (x) => [...(x < 2 ? A : B), 255]), 0, 0, 4, 4, 4, 4, 0, 0, 1, 1, atlas(4, 4, () => [255, 0, 0, 255]));
    arena.sprites.providers = [];
    arena.sprites.skins = { count: () => 1, want: () => {}, frame: () => frame };
    const r = arenaRaycaster(arena, { width: W, height: H }, { lighting: false });
    const f = 40;
    const draw = (key, travel) => {
      r.render(EYE, [{ x: EYE.x + f, y: EYE.y, z: 16, imagenum: 1, height: 32, skin: { key, part: 'flight' }, travel }], 0);
      return (x, y) => {
        const c = channels(pixel(r, x, y));
        return c.join() === A.join() ? 'A' : c.join() === B.join() ? 'B' : '-';
      };
    };
    const middle = Math.round(H / 2);
    const row = (at) => Array.from({ length: W }, (_, x) => at(x, middle)).join('').replace(/-+$/, '').replace(/^-+/, '');
    const plain = row(draw('druid-stampede', { x: 0, y: 1, z: 0 }));
    assert.match(plain, /^A+B+$/, 'across the screen to the right: as it is');
    const slanted = row(draw('druid-stampede', { x: 1, y: 1, z: 0 }));
    assert.ok(Math.abs(slanted.length / plain.length - Math.SQRT1_2) < 0.1, `half across: ${slanted.length} of ${plain.length} columns`);
    assert.match(row(draw('druid-stampede', { x: 1, y: -1, z: 0 })), /^B+A+$/, 'to the left: mirrored');
    const ahead = row(draw('druid-stampede', { x: 1, y: 0, z: 0 }));
    assert.ok(Math.abs(ahead.length / plain.length - 0.38) < 0.1, `straight ahead: the least scale, ${ahead.length} of ${plain.length}`);
    // A turning skin going up the screen has its width along the travel: its right half on top.
    const up = draw('druid-thorn-shot', { x: 0, y: 0, z: 1 });
    const centre = W / 2;
    assert.equal(up(centre, middle - 6), 'B');
    assert.equal(up(centre, middle + 6), 'A');
    const level = draw('druid-thorn-shot', { x: 0, y: 1, z: 0 });
    assert.equal(level(centre - 6, middle), 'A');
    assert.equal(level(centre + 6, middle), 'B');
    assert.equal(row(draw('fireball', { x: 0, y: 0, z: 1 })), plain, 'other skins are drawn as they are');
    arena.sprites.skins = undefined;
  });
});
