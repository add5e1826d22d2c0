import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { readTexturePack } from '../../../web/art/index.js';
import { nativeColumns, texturePack } from '../../fixtures/art/hd-packs.js';
import { hdTextureSet, nativeSlot, textureSetOf } from '../../fixtures/art/hd-texture-set.js';

const wall = (base, extra = {}) => ({ base, width: 4, height: 4, ...extra });
/** A pack entry made from a native frame as `nativeSlot` makes it. */
const made = (name, extra = {}) => ({ name, columns: nativeColumns(4, 4, extra.seed ?? 1), width: 4, height: 4, ...extra });

describe('TextureSet.setHd', () => {
  test('a slot whose every frame is in the pack takes the HD frames, with smaller levels', async () => {
    const set = textureSetOf([nativeSlot([wall('Wall01'), wall('Wall02', { seed: 2 })]), nativeSlot([wall('Floor')])]);
    const pack = await readTexturePack(texturePack({ textures: [made('wall01'), made('wall02', { seed: 2 })] }));
    const stats = set.setHd(pack);
    assert.deepEqual([stats.slots, stats.textures, stats.skipped], [1, 2, []]);
    const frame = set.get(1);
    assert.deepEqual([frame.width, frame.height, frame.heightShift, frame.name, frame.colorTable], [8, 8, 3, 'Wall01', 0]);
    assert.deepEqual(frame.lod.map((level) => level.width), [4, 2, 1]);
    assert.equal(stats.bytes, 2 * (64 + 16 + 4 + 1));
    assert.equal(set.get(2), set.slots[1].native[0], 'the floor stays native');
    assert.equal(set.setHd(null).slots, 0);
    assert.equal(set.get(1), set.slots[0].native[0], 'without a pack every slot is native again');
  });

  test('dropLevels 1 draws level 1 as the full texture and level 2 on as its copies', async () => {
    const set = textureSetOf([nativeSlot([wall('Wall01')])]);
    const pack = await readTexturePack(texturePack({ textures: [made('wall01')] }));
    const stats = set.setHd(pack, { dropLevels: 1 });
    const frame = set.get(1);
    assert.deepEqual([frame.width, frame.heightShift, frame.lod.map((level) => level.width)], [4, 2, [2, 1]]);
    assert.deepEqual([...frame.columns], [...pack.level(pack.entry('wall01', 0), 1).indices]);
    assert.equal(stats.bytes, 16 + 4 + 1);
    assert.deepEqual(set.setHd(pack, { dropLevels: 4 }).skipped, ['wall01: too few levels']);
  });

  test('frames the pack was not made from stay native, with the reason', async () => {
    const cases = [
      ['another file of that name', made('wall01', { seed: 9 }), {}, 'wall01: native texels differ (another file of that name)'],
      ['another size', { ...made('wall01'), width: 8, columns: new Uint8Array(32) }, {}, 'wall01: native size differs'],
      ['another colour table', made('wall01', { colorTable: 3 }), {}, 'wall01: colour table differs'],
    ];
    for (const [what, entry, slotExtra, note] of cases) {
      const set = textureSetOf([nativeSlot([wall('Wall01', slotExtra)])]);
      const stats = set.setHd(await readTexturePack(texturePack({ textures: [entry] })));
      assert.deepEqual([stats.slots, stats.skipped], [0, [note]], what);
      assert.equal(set.get(1), set.slots[0].native[0], what);
    }
  });

  test('a slot with three frames, one of them missing from the pack, stays native', async () => {
    const set = textureSetOf([nativeSlot([wall('Lava1'), wall('Lava2', { seed: 2 }), wall('Lava3', { seed: 3 })])]);
    const stats = set.setHd(await readTexturePack(texturePack({ textures: [made('lava1'), made('lava2', { seed: 2 })] })));
    assert.deepEqual([stats.slots, stats.skipped], [0, ['lava1+lava2+lava3: not every frame of the slot is in the pack']]);
    assert.equal(set.get(1, 0), set.slots[0].native[0]);
  });

  test('the entry of the frame\'s colour table is chosen; translucent textures get no smaller copies', async () => {
    const set = textureSetOf([nativeSlot([wall('Glass', { colorTable: 5, translucent: 1, seed: 4 })])]);
    const pack = await readTexturePack(texturePack({ textures: [made('glass', { colorTable: 2, seed: 7 }), made('glass', { colorTable: 5, seed: 4 })] }));
    const stats = set.setHd(pack);
    assert.equal(stats.slots, 1);
    assert.deepEqual(set.get(1).lod, []);
    assert.equal(stats.bytes, 64);
  });

  test('a generated set near a real arena\'s size', async () => {
    const { set, pack } = await hdTextureSet({ slots: 6, frames: 2, size: 16, scale: 2 });
    assert.deepEqual(set.setHd(pack).slots, 6);
  });
});
