import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { readLookPack } from '../../../web/art/index.js';
import { lookAtlas, lookPack } from '../../fixtures/art/look-pack.js';
import { testDecoder } from '../../fixtures/art/png.js';

describe('full-colour look pack', () => {
  test('images decode on first use into frames with levels; looks pick views, steps and mirrored slots', async () => {
    const pack = readLookPack(lookPack(), testDecoder);
    assert.equal(pack.model, 3);
    const decoded = [];
    pack.onDecoded = (image) => decoded.push(image);
    assert.equal(pack.look(52, 0, 0, false), undefined, 'not decoded yet');
    await pack.warm([52]);
    assert.deepEqual(decoded, [52]);
    const first = pack.look(52, 0, 0, false);
    assert.deepEqual([first.frame.w, first.frame.h, first.frame.cw, first.frame.ch, first.frame.ox, first.frame.oy], [8, 8, 7, 6, 1, 2]);
    assert.deepEqual([first.mirrored, first.colorTable, first.worldW, first.worldH, first.rgba], [false, 0, 30, 50, true]);
    assert.equal(first.frame.levels.length, 1, 'scale 2: one halving');
    assert.deepEqual([first.frame.levels[0].w, first.frame.levels[0].cw], [4, 4]);
    assert.equal(first.frame.rgba[0] & 255, 100, 'frame 0 from the left half');
    const second = pack.look(52, 0, 1, false);
    assert.equal(second.frame.rgba[0] & 255, 140, 'frame 1 from the right half');
    assert.equal(pack.look(52, 2048, 0, false).mirrored, true);
    assert.equal(pack.look(53, 0, 0, false), undefined);
    await pack.settled();
    assert.equal(pack.parts.area, null, 'the compressed atlases are let go once all are decoded');
    const end = pack.look(53, 0, 5, true).frame;
    assert.deepEqual([end.cw, end.ch, end.rgba[0]], [1, 1, 0], 'the transparent end is a one-texel empty frame');
    assert.deepEqual(pack.failures, []);
  });

  test('an atlas of another size than its blob states fails that image alone', async () => {
    const pack = readLookPack(lookPack({ edit: (index) => { index.blobs[1].width = 17; } }), testDecoder);
    await pack.settled();
    assert.deepEqual([...pack.failed], [[54, 'decoded size differs']]);
    assert.deepEqual(pack.failures, ['54: decoded size differs']);
    assert.equal(pack.look(54, 0, 0, false), undefined);
    assert.ok(pack.look(52, 0, 0, false));
  });

  const edits = {
    image: (n, change) => (index) => Object.assign(index.images[n], change),
  };
  const bad = [
    ['too small', new Uint8Array(11), 'invalid size'],
    ['above 12 MiB', new Uint8Array(12 * 1024 * 1024 + 1), 'invalid size'],
    ['another magic', lookPack({ magic: 'CCR2' }), 'bad magic'],
    ['version 2', lookPack({ version: 2 }), 'unsupported version'],
    ['an index length past the file', lookPack({ indexLength: 1 << 20 }), 'truncated index'],
    ['an index length of 1', lookPack({ indexLength: 1 }), 'truncated index'],
    ['an index that is not JSON', lookPack({ rawIndex: '{"format": "CCR1",' }), 'unreadable index'],
    ['an index that is not UTF-8', lookPack({ rawIndex: new Uint8Array([0x22, 0xff, 0x22]) }), 'unreadable index'],
    ['an index that is an array', lookPack({ rawIndex: '[1, 2]' }), 'unsupported index'],
    ['an index of version 2', lookPack({ edit: (index) => { index.version = 2; } }), 'unsupported index'],
    ['model 9', lookPack({ edit: (index) => { index.model = 9; } }), 'unknown model'],
    ['scale 5', lookPack({ edit: (index) => { index.scale = 5; } }), 'bad scale'],
    ['emissive "glow"', lookPack({ edit: (index) => { index.emissive = 'glow'; } }), 'bad emissive record'],
    ['three images', lookPack({ edit: (index) => { index.images.pop(); } }), 'four images'],
    ['a blob past the area', lookPack({ edit: (index) => { index.blobs[3].length += 1; } }), 'blob 3 out of range'],
    ['a blob of length 0', lookPack({ edit: (index) => { index.blobs[0].length = 0; } }), 'blob 0 out of range'],
    ['a gif blob', lookPack({ edit: (index) => { index.blobs[1].codec = 'gif'; } }), 'blob 1 codec'],
    ['a blob 8193 wide', lookPack({ edit: (index) => { index.blobs[3].width = 8193; } }), 'blob 3 size'],
    ['a walk of image 10', lookPack({ edit: edits.image(0, { image: 10 }) }), 'image 0: walk should be image 52'],
    ['crouch named float', lookPack({ edit: edits.image(1, { action: 'float' }) }), 'image 1: crouch should be image 54'],
    ['a cell of 0', lookPack({ edit: edits.image(1, { cellW: 0 }) }), 'crouch: sizes'],
    ['colour table 256', lookPack({ edit: edits.image(1, { colorTable: 256 }) }), 'crouch: sizes'],
    ['a walk of 1 view', lookPack({ edit: edits.image(0, { views: 1 }) }), 'walk: views'],
    ['a slot missing', lookPack({ edit: (index) => { index.images[0].slots.pop(); } }), 'walk: slots'],
    ['a mirrored death slot', lookPack({ edit: edits.image(3, { slots: [0x8000, 1, 1] }) }), 'death: slots'],
    ['no frames', lookPack({ edit: edits.image(2, { frames: [] }) }), 'float: frames'],
    ['a transparent end on walk', lookPack({ edit: edits.image(0, { transparentEnd: true }) }), 'walk: transparent end'],
    ['a slot naming frame 5', lookPack({ edit: (index) => { index.images[0].slots[3] = 5; } }), 'walk: a slot names no stored frame'],
    ['a blob serving two images', lookPack({ edit: edits.image(1, { blob: 0 }) }), 'crouch: blob'],
    ['a blob index that is text', lookPack({ edit: edits.image(1, { blob: '1' }) }), 'crouch: blob'],
    ['a blob that is not there', lookPack({ edit: edits.image(1, { blob: 7 }) }), 'crouch: no atlas'],
    ['a mask of another size', lookPack({ blobs: [...[0, 1, 2, 3].map(lookAtlas), { ...lookAtlas(4), width: 8 }], edit: edits.image(2, { emit: 4 }) }), 'float: mask size'],
    ['a rectangle wider than the cell', lookPack({ edit: (index) => { index.images[0].frames[1].w = 9; } }), 'walk: frame 1 rectangle'],
    ['a rectangle past its cell', lookPack({ edit: (index) => { index.images[0].frames[0].ox = 2; } }), 'walk: frame 0 rectangle'],
    ['an empty frame that is no transparent end', lookPack({ edit: (index) => { index.images[1].frames[0].w = 0; } }), 'crouch: frame 0 rectangle'],
    ['a rectangle outside its atlas', lookPack({ edit: (index) => { index.images[0].frames[1].x = 10; } }), 'walk: frame 1 outside its atlas'],
    ['a body at the transparent end', lookPack({ edit: (index) => { index.images[3].frames[1] = { ...index.images[3].frames[0] }; } }), 'death: the last frame is not transparent'],
    ['a body after the transparent end', lookPack({ edit: edits.image(3, { steps: 4, slots: [0, 1, 0, 1] }) }), 'death: a body after the transparent end'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, () => {
      assert.throws(() => readLookPack(bytes, testDecoder), { message: `look rgba pack: ${rule}` });
    });
  }
});
