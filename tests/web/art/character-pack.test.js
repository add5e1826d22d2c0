import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { readCharacterPack } from '../../../web/art/index.js';
import { characterPack, characterPackBytes, defaultActions, paletteColumns } from '../../fixtures/art/character-pack.js';
import { gzip, gzipBomb } from '../../fixtures/art/gzip.js';

/** A pack of model 3 with one action changed. @param {number} i @param {object} change */
function withAction(i, change, model = 3) {
  const actions = defaultActions(model);
  actions[i] = { ...actions[i], ...change };
  return characterPack({ model, actions });
}

describe('character pack', () => {
  test('a valid pack: its actions, and look by view, step and mirrored slot', async () => {
    const pack = await readCharacterPack(characterPack());
    assert.equal(pack.model, 3);
    assert.deepEqual([...pack.actions.keys()], [52, 54, 88, 53]);
    const walk = (angle, step) => {
      const found = pack.look(52, angle, step, false);
      return [pack.actions.get(52).frames.indexOf(found.frame), found.mirrored];
    };
    // slots: view v, step p → frame p, mirrored from slot 8 on (views 4 to 7)
    assert.deepEqual(walk(0, 0), [0, false]);
    assert.deepEqual(walk(0, 1), [1, false]);
    assert.deepEqual(walk(0, 3), [1, false], 'steps wrap');
    assert.deepEqual(walk(0, -1), [1, false], 'negative steps wrap upwards');
    assert.deepEqual(walk(255, 0), [0, false]);
    assert.deepEqual(walk(256, 0), [0, false], 'view 1 (slot 2)');
    assert.deepEqual(walk(2048, 0), [0, true], 'view 4');
    assert.deepEqual(walk(-300, 1), [1, true], 'view 7 from a negative angle');
    const found = pack.look(52, 0, 0, false);
    assert.deepEqual([found.colorTable, found.worldW, found.worldH, found.frame.width, found.frame.height], [3, 40, 60, 6, 8]);
    assert.equal(pack.look(52, 0, 0, true), undefined, 'walk is not a dying image');
    assert.equal(pack.look(53, 0, 0, false), undefined, 'death only while dying');
    assert.equal(pack.look(10, 0, 0, false), undefined, 'another model\'s image');
    const death = (step) => pack.actions.get(53).frames.indexOf(pack.look(53, 999, step, true).frame);
    assert.deepEqual([-4, 0, 1, 2, 9].map(death), [0, 0, 1, 1, 1], 'death steps clamp');
    assert.equal(pack.look(53, 0, 2, true).frame.top.every((row) => row === -1), true, 'the transparent end is empty');
    assert.equal(pack.look(52, 0, 0, false), pack.look(52, 0, 0, false), 'looks are made once');
  });

  const bad = [
    ['an empty download', new Uint8Array(0), 'invalid compressed size'],
    ['more than 8 MiB compressed', new Uint8Array(8 * 1024 * 1024 + 1), 'invalid compressed size'],
    ['a gzip bomb', gzipBomb(25 * 1024 * 1024), 'decompressed size limit'],
    ['not gzip', new Uint8Array([1, 2, 3, 4]), 'damaged gzip data'],
    ['a cut header', gzip(characterPackBytes({ cut: 12 })), 'truncated header'],
    ['a cut action header', gzip(characterPackBytes({ cut: 40, totalSize: 40 })), 'truncated header'],
    ['another magic', characterPack({ magic: 'CCH2' }), 'unsupported magic/version'],
    ['a size field off by one', characterPack({ totalSize: 1 }), 'wrong byte length'],
    ['frames cut short', gzip(characterPackBytes({ cut: 600, totalSize: 600 })), 'wrong byte length'],
    ['five actions', characterPack({ actionCount: 5 }), 'unsupported layout'],
    ['a reserved word set', characterPack({ reserved: 7 }), 'unsupported layout'],
    ['model 8', characterPack({ model: 8, actions: defaultActions(3) }), 'unknown model 8'],
    ['the walk of model 0 in a model 3 pack', withAction(0, { image: 10 }), "walk is image 10, model 3's is 52"],
    ['a float of model 3 in a model 5 pack', withAction(2, { image: 88 }, 5), "float is image 88, model 5's is 114"],
    ['a width of 0', withAction(1, { width: 0, frames: [] }), 'crouch: bad size'],
    ['a world height of 1025', withAction(1, { worldH: 1025 }), 'crouch: bad size'],
    ['a walk with one view', withAction(0, { views: 1, slots: [0, 1] }), 'walk: bad view count'],
    ['a death with 8 views', withAction(3, { views: 8, slots: new Array(24).fill(0) }), 'death: bad view count'],
    ['a transparent end on crouch', withAction(1, { flags: 1 }), 'crouch: bad flags'],
    ['a flag bit 1 on death', withAction(3, { flags: 3 }), 'death: bad flags'],
    ['65 steps', withAction(0, { steps: 65, slots: new Array(520).fill(0) }), 'walk: bad step/frame count'],
    ['a slot naming frame 2', withAction(0, { slots: [0, 2, ...new Array(14).fill(1)] }), 'walk: slot 1 names a missing frame'],
    ['a mirrored death slot', withAction(3, { slots: [0x8000, 1, 1] }), 'death: a flipped slot'],
    ['a frame no slot shows', withAction(0, { slots: new Array(16).fill(0) }), 'walk: a stored frame no slot shows'],
    ['an empty crouch frame', withAction(1, { frames: [paletteColumns(7, 8, 11), paletteColumns(7, 8, 0)] }), 'crouch: frame 1 is empty'],
    ['an empty death frame without a transparent end', withAction(3, { flags: 0 }), 'death: frame 1 is empty'],
    ['a body at the transparent end', withAction(3, { frames: [paletteColumns(9, 8, 13), paletteColumns(9, 8, 14)] }), 'death: the last frame is not transparent'],
    ['a body after the transparent end', withAction(3, { steps: 4, slots: [0, 1, 0, 1] }), 'death: a body after the transparent end'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, async () => {
      await assert.rejects(readCharacterPack(bytes), { message: `Character pack: ${rule}` });
    });
  }
});
