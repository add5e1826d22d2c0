import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { MiscDat } from '../../../web/arena/index.js';
import {
  ColorTables,
  MISSING_TEXTURE,
  TextureSet,
  Translucency,
  buildWallTextures,
  colEntry,
  colPalette,
  readCol,
  wallFrameAt,
  wallSeeThrough,
} from '../../../web/art/index.js';
import { encodeCol, encodeTran565, toRgb565 } from '../../fixtures/gamefiles/colour.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';

const plainError = (message) => (error) => error.constructor === Error && error.message === message;
const palette = makePalette((i) => [i, (i * 2) & 255, 255 - i]);

describe('COL tables', () => {
  test('levels, clamped levels and the palette of a level', () => {
    const table = readCol(encodeCol(palette));
    assert.equal(table.levels, 33);
    assert.equal(colEntry(table, 32, 255), toRgb565(255, 254, 0));
    assert.equal(colEntry(table, 40, 9), colEntry(table, 32, 9));
    assert.equal(colEntry(table, -3, 9), colEntry(table, 0, 9));
    assert.equal(colEntry(table, 0, 200), 0);
    const full = colPalette(table);
    assert.deepEqual([...full.subarray(255 * 3, 256 * 3)], [255, 255, 0]);
    assert.deepEqual([...colPalette(table, 16).subarray(100 * 3, 101 * 3)], [49, 101, 74]);
    assert.throws(() => readCol(new Uint8Array(16894)), plainError('COL: expected 16896 bytes, got 16894'));
  });

  test('Color.dat: the arena replaces single entries, translucency from the top file, pack-local files', () => {
    const top = iniText({ color_tables: { 0: 'Base.col', 1: ' chaos.col ', x: 'no', 2: '' }, alien_color_tables: { 0: 'Alien.col' }, trans_tables: { 0: 'Glass.col' } });
    const arena = iniText({ color_tables: { 1: 'Red.col', 20: 'Local.col' }, trans_tables: { 1: 'Ignored.col' } });
    const colours = new ColorTables(top, arena, ['Light/LOCAL.COL', 'Light/readme.txt', 'other.col']);
    assert.deepEqual([colours.name(0), colours.name(1), colours.name(20), colours.name(2), colours.name(0, 'alien')], ['Base.col', 'Red.col', 'Local.col', undefined, 'Alien.col']);
    assert.deepEqual(colours.ids(), [0, 1, 20]);
    assert.deepEqual([...colours.trans], [[0, 'Glass.col']]);
    assert.deepEqual(colours.resolve(20), { path: 'LIGHT/LOCAL.COL', inPack: true });
    assert.deepEqual(colours.resolve(0), { path: 'LIGHT/BASE.COL', inPack: false });
    assert.equal(colours.resolve(7), undefined);
  });
});

describe('TextureSet', () => {
  const colours = new ColorTables(iniText({ color_tables: { 0: 'Base.col', 3: 'Water.col', 5: 'Broken.col' } }));
  const picture = (w, h, value) => encodePcx({ width: w, height: h, indices: Uint8Array.from({ length: w * h }, (_, i) => value + (i % w)), palette });
  const files = (frames, reads = []) => ({
    texture: async (name) => {
      reads.push(name);
      return frames[name];
    },
    col: async (path) => ({ 'LIGHT/BASE.COL': encodeCol(palette), 'LIGHT/WATER.COL': encodeCol(palette, () => 0.5), 'LIGHT/BROKEN.COL': new Uint8Array(5) })[path],
  });
  const misc = new MiscDat(encodeMisc({
    textures: [
      { slot: 0, name: 'stone', frames: ['stone'] },
      { slot: 1, name: '', frames: ['floor1', 'floor2', '0'], animMs: 200 },
      { slot: 2, name: 'water', frames: ['w1', 'w2'], animMs: 100, randomChance: 30, colorTable: 3 },
      { slot: 3, name: 'gone', frames: ['nothere'] },
      { slot: 4, name: 'rgb', frames: ['rgb'], colorTable: 5, translucent: 2 },
      { slot: 5, name: 'unused', frames: [' x'] },
    ],
  }));
  const frames = {
    stone: picture(4, 2, 10),
    floor1: picture(2, 4, 20),
    floor2: picture(2, 4, 30),
    w1: picture(1, 1, 1),
    w2: picture(1, 1, 2),
    rgb: encodePcx({ width: 1, height: 2, rgb: Uint8Array.of(0, 0, 255, 255, 255, 0) }),
  };

  test('frames column after column, missing frames noted, animation by time', async () => {
    const reads = [];
    const set = await TextureSet.build(misc, colours, files(frames, reads));
    assert.ok(!reads.includes(' x'));
    assert.deepEqual(set.missing, ['nothere.pcx']);
    const stone = set.get(1);
    assert.equal(set.get(0), stone);
    assert.deepEqual([stone.width, stone.height, stone.heightShift, stone.name, stone.colorTable, [...stone.columns]], [4, 2, 1, 'stone', 0, [10, 10, 11, 11, 12, 12, 13, 13]]);
    assert.deepEqual([set.get(2, 0).columns[0], set.get(2, 199).columns[0], set.get(2, 200).columns[0], set.get(2, 400).columns[0]], [20, 20, 30, 20]);
    assert.equal(set.get(2).name, 'floor1');
    assert.equal(set.get(4), MISSING_TEXTURE, 'a texture whose only frame is missing is absent');
    assert.equal(set.get(99), MISSING_TEXTURE);
    assert.deepEqual([MISSING_TEXTURE.width, MISSING_TEXTURE.heightShift, MISSING_TEXTURE.columns[0], MISSING_TEXTURE.columns[16 * 64], MISSING_TEXTURE.columns[16 * 64 + 16]], [64, 6, 16, 8, 16]);
  });

  test('RGB frames are mapped to their table; a table that does not read leaves the default', async () => {
    const set = await TextureSet.build(misc, colours, files(frames));
    assert.equal(set.defaultTable, set.tables.get(0));
    assert.equal(set.tables.has(5), false);
    const rgb = set.get(5);
    assert.deepEqual([...rgb.columns], [1, 255], 'blue is index 1 (0 never), yellow index 255');
    assert.equal(rgb.translucent, 2);
    assert.equal(set.colFor(5), set.defaultTable);
    assert.equal(set.colFor(3), set.tables.get(3));
    assert.equal(set.colById(5), set.defaultTable);
    assert.throws(() => set.registerLocalPalette(9999, set.defaultTable), plainError('Local palette overlaps native tables'));
    set.registerLocalPalette(10000, set.defaultTable);
    assert.equal(set.colById(10000), set.defaultTable);
  });

  test('a random texture with chance 30 leaves frame 0 about 30 % and frame 1 about 70 % of the checks', async () => {
    const set = await TextureSet.build(misc, colours, files(frames));
    let seed = 1;
    const random = () => {
      seed = (seed * 16807) % 2147483647;
      return seed / 2147483647;
    };
    const counts = { leave0: 0, stay0: 0, leave1: 0, stay1: 0 };
    set.updateAnimations(1, random);
    for (let time = 101; time < 100001; time += 100) {
      const before = set.slots[2].frame;
      set.updateAnimations(time, random);
      const after = set.slots[2].frame;
      assert.equal(set.get(3, time).columns[0], after + 1);
      const key = before === 0 ? (after === 0 ? 'stay0' : 'leave0') : (after === 1 ? 'stay1' : 'leave1');
      counts[key] += 1;
    }
    const leave0 = counts.leave0 / (counts.leave0 + counts.stay0);
    const leave1 = counts.leave1 / (counts.leave1 + counts.stay1);
    assert.ok(Math.abs(leave0 - 0.3) < 0.05, `left frame 0 ${leave0}`);
    assert.ok(Math.abs(leave1 - 0.7) < 0.05, `left frame 1 ${leave1}`);
    set.slots[2].frame = 1;
    assert.equal(set.get(3, 50).columns[0], 1, 'an earlier time resets to frame 0');
  });
});

describe('Translucency', () => {
  const glass = readCol(encodeCol(palette, (level) => level / 64));

  test('blend looks up the colour\'s palette index and the table\'s level for the opacity', () => {
    const tra = encodeTran565(palette);
    const see = new Translucency(tra, new Map([[0, glass]]));
    const abgr = (r, g, b) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0;
    const colour = abgr(100, 200, 155);
    const index = tra[toRgb565(100, 200, 155) & 0xffff];
    const [r, g, b] = [palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]].map((v) => Math.round(Math.round(((v * (32 - 8)) / 64) * 31 / 255) * 255 / 31));
    assert.equal(see.blend(0, colour, 0), colour);
    assert.equal(see.blend(5, colour, 9), colour, 'an unknown table');
    assert.equal(see.blend(8, colour, 0) & 255, r);
    assert.ok(Math.abs(((see.blend(8, colour, 0) >>> 8) & 255) - g) <= 4);
    assert.ok(Math.abs(((see.blend(8, colour, 0) >>> 16) & 255) - b) <= 8);
    assert.equal(see.blend(8 + 32, colour, 0), see.blend(8, colour, 0), 'opacity AND 31');

    const canvas = { width: 3, height: 2, data: new Uint32Array(6).fill(colour) };
    see.draw(canvas, { width: 1, height: 1, columns: Uint8Array.of(8) }, 1, 0, 2, 0);
    assert.deepEqual([...canvas.data].map((v) => v === colour), [true, false, false, true, false, false]);
    assert.throws(() => new Translucency(new Uint8Array(100), new Map()), plainError('TRAN565.TRA must contain 65536 indices'));
  });
});

describe('spell-wall textures', () => {
  test('frames from Textures, missing ones left out, the frame at a time since birth', async () => {
    const read = async (path) => ({ 'Textures/Ice1.pcx': encodePcx({ width: 2, height: 2, indices: Uint8Array.of(1, 2, 3, 4) }), 'Textures/Ice2.pcx': encodePcx({ width: 2, height: 2, indices: Uint8Array.of(5, 6, 7, 8) }), 'Textures/Bad.pcx': Uint8Array.of(1) })[path];
    const walls = await buildWallTextures(new Map([
      [1, { frames: ['Ice1.pcx', 'Gone.pcx', 'Ice2.pcx'], colorTable: 4, timer: 100, translucent: 1 }],
      [2, { frames: ['Bad.pcx'], colorTable: 0, timer: 0, translucent: 0 }],
    ]), read);
    const ice = walls.get(1);
    assert.equal(walls.has(2), false);
    assert.deepEqual([ice.frames.length, ice.colorTable, ice.frames[0].colorTable, [...ice.frames[0].columns]], [2, 4, 4, [1, 3, 2, 4]]);
    assert.deepEqual([wallFrameAt(ice, 1000, 1000), wallFrameAt(ice, 1150, 1000), wallFrameAt(ice, 900, 1000)].map((f) => f.columns[0]), [1, 5, 1]);
    assert.deepEqual([wallSeeThrough(ice), wallSeeThrough({ ...ice, translucent: 0 }), wallSeeThrough({ ...ice, translucent: 0 }, true)], [true, false, true]);
  });
});
