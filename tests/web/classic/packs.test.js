// Refusals of Classic art packs (CCL1) and HD font packs (CFH1), whole and per asset.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { KNOWN_CONTROLS, artLevel, assetKey, readArtPack } from '../../../web/classic/art/index.js';
import { readSmoothPack, smoothFontKey } from '../../../web/classic/kit/index.js';
import { smoothPackFile } from '../../../tools/classic-art/fonts.js';
import { artPackFile, smoothPackContainer } from '../../../tools/classic-art/packs.js';

const picture = new Uint8Array(40).fill(7);
const texture = { id: 'blank', kind: 'texture', nativeW: 640, nativeH: 480, width: 2560, height: 1920, codec: 'png', path: 'Textures/Blank.pcx', bytes: picture };
const tab = (extra = {}) => ({
  id: 'tabs', kind: 'ours', nativeW: 88, nativeH: 84, width: 352, height: 336, codec: 'png', bytes: picture,
  controls: [{ ids: ['tavern-quests'], states: ['rest', 'hover', 'active'], frames: [[0, 0, 88, 28], [0, 28, 88, 28], [0, 56, 88, 28]] }],
  ...extra,
});

describe('CCL1 packs', () => {
  test('a good pack indexes its assets by key and its controls by id', () => {
    const pack = readArtPack(artPackFile({ assets: [texture, tab(), { ...texture, id: 'map', kind: 'map', grid: 7, path: undefined }] }), KNOWN_CONTROLS);
    assert.deepEqual([...pack.byKey.keys()], ['tex:textures/blank.pcx', 'ours:tabs', 'map:7']);
    assert.equal(pack.controls.get('tavern-quests').asset.id, 'tabs');
    assert.deepEqual(pack.skipped, []);
    assert.deepEqual([...pack.data.subarray(0, 4)], [7, 7, 7, 7]);
  });

  test('whole-pack refusals', () => {
    const good = artPackFile({ assets: [texture] });
    const withVersion = good.slice();
    withVersion[4] = 2;
    const longIndex = good.slice();
    new DataView(longIndex.buffer).setUint32(8, good.length, true);
    const index = (value) => {
      const json = new TextEncoder().encode(JSON.stringify(value));
      const out = new Uint8Array(12 + json.length);
      out.set(new TextEncoder().encode('CCL1'));
      new DataView(out.buffer).setUint32(4, 1, true);
      new DataView(out.buffer).setUint32(8, json.length, true);
      out.set(json, 12);
      return out;
    };
    const cases = [
      [good.subarray(0, 11), 'not a Classic art pack'],
      [Uint8Array.from([...new TextEncoder().encode('CCL2'), ...good.subarray(4)]), 'not a Classic art pack'],
      [withVersion, 'Classic art pack version 2'],
      [longIndex, 'Classic art pack: index past the end'],
      [index({ format: 'CCL0', scale: 4, assets: [] }), 'Classic art pack: bad index'],
      [index({ format: 'CCL1', scale: 2, assets: [] }), 'Classic art pack: bad index'],
      [index({ format: 'CCL1', scale: 4 }), 'Classic art pack: bad index'],
      [Uint8Array.from([...good.subarray(0, 12), ...new Uint8Array(good.length - 12).fill(0xff)]), 'Classic art pack: bad index'],
    ];
    for (const [bytes, message] of cases) assert.throws(() => readArtPack(bytes, KNOWN_CONTROLS), { message });
  });

  test('an asset that fails a check is skipped with its reason and the others stay', () => {
    const bad = [
      [{ ...texture, id: '' }, 'no id'],
      [{ ...texture, id: 'a', nativeW: 0 }, 'no native size'],
      [{ ...texture, id: 'b', width: 2561 }, 'not 4x its native 640x480'],
      [{ ...texture, id: 'd', codec: 'gif' }, 'codec gif'],
      [{ ...texture, id: 'e', frames: [[600, 0, 41, 10]] }, 'a frame outside the image'],
      [{ ...texture, id: 'f', path: undefined }, 'no path'],
      [{ ...texture, id: 'g', kind: 'icon', path: undefined }, 'no image'],
      [{ ...texture, id: 'h', kind: 'map' }, 'no grid'],
      [tab({ id: 'i', controls: [] }), 'no controls'],
      [tab({ id: 'j', controls: [{ ids: [], states: [], frames: [] }] }), 'a control with no id'],
      [tab({ id: 'k', controls: [{ ids: ['tavern-lounge'], states: ['rest'], frames: [[0, 0, 88, 28]] }] }), 'unknown control tavern-lounge'],
      [tab({ id: 'l', controls: [{ ids: ['tavern-quests'], states: ['rest', 'hover', 'active'], frames: [[0, 0, 88, 28]] }] }), 'tavern-quests: one frame per state'],
      [tab({ id: 'm', controls: [{ ids: ['tavern-quests'], states: ['rest', 'hover'], frames: [[0, 0, 88, 28], [0, 28, 88, 28]] }] }), 'tavern-quests: no active state'],
      [tab({ id: 'n', controls: [{ ids: ['tavern-quests'], states: ['rest', 'hover', 'active'], frames: [[0, 0, 88, 28], [0, 28, 88, 28], [0, 60, 88, 28]] }] }), 'tavern-quests: a frame not 88x28 inside the image'],
    ];
    const assets = [...bad.map(([asset]) => asset), texture];
    const pack = readArtPack(artPackFile({ assets }), KNOWN_CONTROLS);
    assert.deepEqual(pack.skipped.map((entry) => entry.reason), bad.map(([, reason]) => reason));
    assert.deepEqual([...pack.byId.keys()], ['blank']);

    const past = artPackFile({ assets: [texture] });
    const cut = readArtPack(past.subarray(0, past.length - 1), KNOWN_CONTROLS);
    assert.deepEqual(cut.skipped, [{ id: 'blank', reason: 'image past the end' }]);
  });

  test('keys and levels', () => {
    assert.equal(assetKey({ kind: 'icon', image: 'Feats.cim', imageId: 4 }), 'icon:feats.cim#4');
    assert.equal(assetKey({ kind: 'preview', image: 'Body' }), 'preview:body');
    assert.deepEqual([0, -1, Number.NaN, 1, 1.5, 2, 2.25, 8].map(artLevel), [1, 1, 1, 1, 2, 2, 4, 4]);
  });
});

describe('CFH1 packs', () => {
  const spec = { rowHeight: 12, top: 2 };
  const good = smoothPackFile(spec, 'clibra10');
  const glyphs = Array.from({ length: 256 }, () => [5, 6, 0, 0, 0, 0]);
  const png = new Uint8Array(8);

  test('a generated pack reads with its key, line height and 256 glyphs', () => {
    const pack = readSmoothPack(good);
    assert.equal(pack.key, 'clibra10');
    assert.equal(pack.lineHeight, 12);
    assert.equal(pack.glyphs.length, 256);
    assert.deepEqual([...pack.atlas2.subarray(1, 4)].map((c) => String.fromCharCode(c)).join(''), 'PNG');
  });

  test('refusals', () => {
    const cases = [
      [good.subarray(0, 15), 'not an CFH1 font pack'],
      [Uint8Array.from([...new TextEncoder().encode('CFH2'), ...good.subarray(4)]), 'not an CFH1 font pack'],
      [good.subarray(0, good.length - 1), 'font pack truncated'],
      [smoothPackContainer({ key: 'x', lineHeight: 64, glyphs }, png, png), 'font pack header is malformed'],
      [smoothPackContainer({ key: 'x', lineHeight: 0, glyphs }, png, png), 'font pack header is malformed'],
      [smoothPackContainer({ key: 7, lineHeight: 12, glyphs }, png, png), 'font pack header is malformed'],
      [smoothPackContainer({ key: 'x', lineHeight: 12, glyphs: glyphs.slice(1) }, png, png), 'font pack header is malformed'],
      [smoothPackContainer({ key: 'x', lineHeight: 12, glyphs: [[5, 6, 0, 0, 0, 8192], ...glyphs.slice(1)] }, png, png), 'font pack glyph is malformed'],
      [smoothPackContainer({ key: 'x', lineHeight: 12, glyphs: [[5, 6, 0, 0, 0], ...glyphs.slice(1)] }, png, png), 'font pack glyph is malformed'],
      [smoothPackContainer({ key: 'x', lineHeight: 12, glyphs: [[5, 6.5, 0, 0, 0, 0], ...glyphs.slice(1)] }, png, png), 'font pack glyph is malformed'],
    ];
    for (const [bytes, message] of cases) assert.throws(() => readSmoothPack(bytes), { message });
    const brokenJson = smoothPackContainer({}, png, png);
    brokenJson[8] = 0x7b;
    brokenJson[9] = 0x7b;
    assert.throws(() => readSmoothPack(brokenJson), { message: 'font pack header is malformed' });
  });

  test('a font\'s pack key', () => {
    assert.deepEqual(['Clibra13.pcx', 'small_f09.PCX', 'Title  Font!.pcx'].map(smoothFontKey), ['clibra13', 'small-f09', 'title-font-']);
  });
});
