// Spell-skin swatches: which frame each part shows when, where a frame goes in its square,
// the pictures made once per frame, and the states a swatch passes through, with the missing
// art of a skin the server does not have.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { SkinArt } from '../../../web/art/skin-art.js';
import { SkinSwatches, frameBytes, framePlace, skinArtKey, swatchFrame, swatchGap, swatchWidth } from '../../../web/art/skin-swatch.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { skinAtlas, skinPack } from '../../fixtures/art/skin-pack.js';
import { eventually } from './eventually.js';

/** A skin art over the fake files, with the given packs listed. @param {Record<string, Uint8Array>} packs */
function skinArt(packs) {
  const files = new FakeArtFiles();
  files.put('/art/skins.json', { skins: Object.entries(packs).map(([key, bytes]) => ({ key, ...entryFor(`/art/skin-${key}-v1.cvk`, bytes) })) });
  for (const [key, bytes] of Object.entries(packs)) files.put(`/art/skin-${key}-v1.cvk`, bytes);
  return { skins: new SkinArt(files.fetch, '/art/skins.json', testDecoder), files };
}

/** Pictures made as plain records, counted. */
function recordingPictures() {
  const made = [];
  return { made, canvasOf: (rgba, width, height) => { const picture = { rgba, width, height }; made.push(picture); return picture; } };
}

/** A context that keeps every picture drawn, with where. */
function recordingContext() {
  const drawn = [];
  return { drawn, save() {}, restore() {}, imageSmoothingEnabled: true, drawImage: (picture, x, y, w, h) => drawn.push({ picture, x, y, w, h }) };
}

/** The green of a drawn fixture frame tells which frame it is (frame i is 10 + 40 i). @param {{ rgba: Uint8ClampedArray }} picture */
const frameShown = (picture) => (picture.rgba[1] - 10) / 40;

describe('spell-skin swatches', () => {
  test('a part shows one frame per frame time and starts again after its last', () => {
    const cases = [
      [[4, 60, 0], 0], [[4, 60, 59], 0], [[4, 60, 60], 1], [[4, 60, 239], 3], [[4, 60, 240], 0], [[4, 60, 600], 2],
      [[1, 60, 5000], 0], [[0, 60, 100], 0], [[4, 0, 100], 0], [[4, 60, -30], 0], [[4, 60, Number.NaN], 0], [[4, 60, Infinity], 0],
    ];
    for (const [[count, frameMs, now], expected] of cases) assert.equal(swatchFrame(count, frameMs, now), expected, `${count} frames of ${frameMs} ms at ${now}`);
  });

  test('the two squares and the room between them, for the sizes the panels use', () => {
    assert.deepEqual([80, 48, 28].map((size) => [swatchGap(size), swatchWidth(size)]), [[8, 168], [5, 101], [3, 59]]);
  });

  test('a frame\'s cell is fitted into its square, centred, with its crop kept in place', () => {
    assert.deepEqual(framePlace({ w: 12, h: 12, ox: 0, oy: 0, cw: 12, ch: 11 }, 10, 20, 48), { x: 10, y: 20, w: 48, h: 44 });
    assert.deepEqual(framePlace({ w: 24, h: 12, ox: 2, oy: 1, cw: 20, ch: 10 }, 0, 0, 48), { x: 4, y: 14, w: 40, h: 20 }, 'a wide cell sits in the middle');
    assert.deepEqual(framePlace({ w: 160, h: 80, ox: 0, oy: 0, cw: 160, ch: 80 }, 0, 0, 80), { x: 0, y: 20, w: 80, h: 40 }, 'a large one is made smaller');
  });

  test('a frame\'s crop becomes rows of RGBA, in colour or grey', () => {
    // Two columns of two texels: red over clear, then blue over green.
    const rgba = Uint32Array.of((255 | (255 << 24)) >>> 0, 0, (255 << 16 | 128 << 24) >>> 0, (200 << 8 | 255 << 24) >>> 0);
    const frame = { w: 2, h: 2, ox: 0, oy: 0, cw: 2, ch: 2, rgba };
    assert.deepEqual([...frameBytes(frame, false)], [255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 0, 0, 0, 200, 0, 255]);
    assert.deepEqual([...frameBytes(frame, true)], [76, 76, 76, 255, 29, 29, 29, 128, 0, 0, 0, 0, 117, 117, 117, 255]);
  });

  test('the pack keys of the skins the server lists: by id, else by wire; none for None or an unknown skin', () => {
    const cases = [[{ id: 'aurora' }, 'aurora'], [{ id: 'ecto-ball', wire: 2 }, 'ecto-ball'], [{ id: 'renamed', wire: 7 }, 'snowball'], [{ id: 'none' }, ''], [{ id: 'unheard-of', wire: 200 }, '']];
    for (const [row, key] of cases) assert.equal(skinArtKey(row), key, row.id);
  });

  test('a swatch loads its skin, then draws flight and impact side by side, each at its own frame for the time', async () => {
    const { skins, files } = skinArt({ aurora: skinPack({ edit: (index) => { index.impact.frameMs = 100; } }) });
    const pictures = recordingPictures();
    const swatches = new SkinSwatches(skins, { canvasOf: pictures.canvasOf });
    const ctx = recordingContext();
    assert.equal(swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: 0 }), 'loading');
    assert.deepEqual(ctx.drawn, [], 'nothing while the skin loads');
    await eventually(() => swatches.state('aurora') === 'ready' && skins.ready('aurora', 'impact'), 'the skin is cut');
    assert.equal(swatches.draw(ctx, 'aurora', { x: 100, y: 40, size: 48, now: 130 }), 'ready');
    const [flight, impact] = ctx.drawn;
    assert.deepEqual([flight.x, flight.y, flight.w, flight.h, frameShown(flight.picture)], [100, 40, 48, 44, 2], 'the flight at 60 ms a frame');
    assert.deepEqual([impact.x, impact.y, frameShown(impact.picture)], [153, 40, 1], 'the impact beside it at 100 ms a frame');
    // The impact's fourth frame is its first again: one picture serves both.
    ctx.drawn.length = 0;
    swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: 0 });
    swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: 300 });
    assert.equal(ctx.drawn[1].picture, ctx.drawn[3].picture);
    const made = pictures.made.length;
    swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 80, now: 130 });
    assert.equal(pictures.made.length, made, 'a frame drawn before is not made again');
    swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: 130, grey: true });
    assert.equal(pictures.made.length, made + 2, 'grey pictures of their own');
    assert.equal(ctx.drawn.at(-1).picture.rgba[0], ctx.drawn.at(-1).picture.rgba[1]);
    assert.equal(files.requestsOf('/art/skin-aurora-v1.cvk').length, 1);
  });

  test('the signature changes when a frame does and only then', async () => {
    const { skins } = skinArt({ aurora: skinPack() });
    const swatches = new SkinSwatches(skins, { canvasOf: recordingPictures().canvasOf });
    assert.equal(swatches.signature('aurora', 0), 'loading');
    await eventually(() => skins.ready('aurora', 'flight') && skins.ready('aurora', 'impact'), 'the skin is cut');
    assert.deepEqual([0, 59, 60, 125, 240].map((now) => swatches.signature('aurora', now)), ['0|0', '0|0', '1|1', '2|2', '0|0']);
  });

  test('a skin without art here is missing: not listed, unreadable, both parts failing, no key or no skins at all', async () => {
    const broken = { bytes: Uint8Array.of(1, 2, 3), width: 48, height: 12 };
    const { skins } = skinArt({ cracked: skinPack({ key: 'cracked', blobs: [broken, { ...broken, width: 36 }] }), wrong: skinPack({ key: 'other' }) });
    const swatches = new SkinSwatches(skins, { canvasOf: recordingPictures().canvasOf });
    const ctx = recordingContext();
    for (const key of ['aurora', 'cracked', 'wrong']) swatches.state(key);
    await eventually(() => ['aurora', 'cracked', 'wrong'].every((key) => swatches.state(key) === 'missing'), 'each is found missing');
    assert.equal(swatches.draw(ctx, 'cracked', { x: 0, y: 0, size: 48, now: 0 }), 'missing');
    assert.equal(swatches.state(''), 'missing');
    assert.equal(new SkinSwatches(null).state('aurora'), 'missing');
    assert.deepEqual(ctx.drawn, []);
  });

  test('a skin with one part failing still shows the other', async () => {
    const { skins } = skinArt({ aurora: skinPack({ blobs: [skinAtlas(4), { bytes: Uint8Array.of(9), width: 36, height: 12 }] }) });
    const swatches = new SkinSwatches(skins, { canvasOf: recordingPictures().canvasOf });
    const ctx = recordingContext();
    swatches.state('aurora');
    await eventually(() => skins.pack('aurora')?.failed.has('impact') && skins.ready('aurora', 'flight'), 'the impact fails, the flight is cut');
    assert.equal(swatches.draw(ctx, 'aurora', { x: 0, y: 0, size: 48, now: 0 }), 'ready');
    assert.equal(ctx.drawn.length, 1, 'the flight alone');
  });
});
