import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FetchFailure } from '../../../web/gamefiles/index.js';
import { ArtStore, ImageDefs, cimFrame, cimPath, frameAt, readCim, sectorFor, viewAt, viewForSector12 } from '../../../web/art/index.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';

const plainError = (message) => (error) => error.constructor === Error && error.message === message;

const imageText = iniText([
  ['imagedefs', { numimages: 3 }],
  ['Image1', { name: 'Mage.cim', wbits: 40, hbits: 80, wpixels: 4, hpixels: 6, numviews: 5, color_table: 2, imageseq: '0, 1 2', numinseq: 2, deathseq: '5 6 7 8 9', mirror: 1, viewimage: '0 1 2 3 4 4 3 2 1 0 0 0' }],
  ['image2', { name: 'Torch', numviews: 1, imageseq: '0 1 2' }],
  ['image7', { name: 'Guard.CIM', numviews: 3, mirror: 1, viewimage: '0 1 2 4 4 4 0 0 0 0 0 0', mirror_animations: 0 }],
  ['images', { name: 'not an image' }],
]);

describe('ImageDefs', () => {
  test('definitions by number and by name, with their defaults', () => {
    const images = ImageDefs.parse(imageText);
    assert.equal(images.declared, 3);
    assert.deepEqual(images.all().map((def) => def.index), [1, 2, 7]);
    const mage = images.byNumber(1);
    assert.deepEqual([mage.base, mage.colorTable, mage.imageseq, mage.deathseq, mage.mirrorAnimations, mage.viewimage.length], ['Mage', 2, [0, 1, 2], [5, 6, 7, 8, 9], 1, 12]);
    assert.equal(images.byName('MAGE.PCX'), mage);
    assert.equal(images.byName('guard'), images.byNumber(7));
    const torch = images.byNumber(2);
    assert.deepEqual([torch.wbits, torch.numviews, torch.mirror, torch.viewimage], [0, 1, 0, new Array(12).fill(0)]);
    assert.equal(cimPath(images.byNumber(7)), 'IMAGES/GUARD.CIM');
    const derived = ImageDefs.fromDefs(1, [{ index: 4, name: 'x.cim', numviews: '2' }, { name: 'no index' }]);
    assert.deepEqual([derived.byNumber(4).numviews, derived.byNumber(4).mirrorAnimations, derived.all().length], [2, 1, 1]);
  });

  test('views by angle: 8 views, 5 views mirrored, 12 sectors', () => {
    const images = ImageDefs.parse(imageText);
    const mage = images.byNumber(1);
    // Sector 6 of a 5-view sprite shows viewimage[2], mirrored.
    assert.deepEqual(viewAt(mage, 6 * 512), { view: 2, mirrored: true });
    assert.deepEqual(viewAt(mage, 2 * 512 - 200), { view: 2, mirrored: false });
    assert.deepEqual(viewAt(mage, -256), { view: 0, mirrored: false });
    const eight = { ...mage, numviews: 8, viewimage: [0, 1, 2, 3, 4, 5, 6, 9, 0, 0, 0, 0] };
    assert.deepEqual([viewAt(eight, 512 * 7), viewAt(eight, 512 * 3 + 255)], [{ view: 7, mirrored: false }, { view: 3, mirrored: false }]);
    const guard = images.byNumber(7);
    assert.deepEqual(viewForSector12(guard, 3), { view: 0, mirrored: true }, '3 views, mirror 1 and viewimage 4: 2 × 2 - 4');
    assert.deepEqual(viewForSector12({ ...guard, mirror: 0 }, 3), { view: 2, mirrored: false });
    assert.deepEqual([sectorFor(0), sectorFor(4096 - 171), sectorFor(4096 - 172), sectorFor(-4096), sectorFor(170), sectorFor(171)], [0, 0, 11, 0, 0, 1]);
  });

  test('frames: sequences, death sequences, mirrored animations and the sheet', () => {
    const images = ImageDefs.parse(imageText);
    const mage = images.byNumber(1);
    const sheet = { cols: 3, rows: 5 };
    assert.deepEqual(frameAt(mage, 0, 99, true, sheet), { frame: 9, view: 0, mirrored: false }, 'the last death frame');
    assert.equal(frameAt(mage, 0, -5, true, sheet).frame, 5);
    assert.equal(frameAt(mage, 0, 99, false, sheet).frame, 1, 'position 99 mod 2');
    assert.equal(frameAt(mage, 2 * 512, 3, false, sheet).frame, 2 * 3 + 1, 'view 2, frame 1 in the sheet');
    assert.equal(frameAt(mage, 6 * 512, 0, false, sheet).frame, 2 * 3 + 1, 'mirrored: the sequence runs backwards');
    assert.equal(frameAt(images.byNumber(7), 3 * 341, 0, false, sheet).frame, 0, 'mirror_animations 0 keeps the order');
    assert.equal(frameAt(mage, 2 * 512, 0, false, { cols: 0, rows: 0 }).frame, 0);
    assert.equal(frameAt(images.byNumber(2), 1234, 7, false, sheet).frame, 1);
    assert.equal(frameAt({ ...images.byNumber(2), imageseq: [] }, 0, 7, false, sheet).frame, 0);
  });
});

const twoFrames = {
  sheetCols: 2,
  frames: [
    { columns: [{ top: 1, bottom: 2, pixels: [5, 6, 7] }, { top: 0, pixels: [] }, { top: 3, pixels: [8, 0, 9] }], xCenterOffset: -1 },
    { columns: [{ top: 0, pixels: [1, 2] }] },
  ],
};

describe('readCim and cimFrame', () => {
  test('every bytes-per-column and offset width that fits; legacy K = 3', () => {
    for (const K of [0, 1, 2, 3, 4]) {
      for (const W of [1, 2, 4]) {
        const bytes = encodeCim({ ...twoFrames, K, W });
        let cim;
        try {
          cim = readCim(bytes);
        } catch (error) {
          assert.fail(`K ${K}, W ${W}: ${error.message}`);
        }
        assert.deepEqual([cim.numColumns, cim.numFrames, cim.dataSize, cim.writtenColumns, cim.legacy], [4, 2, 8, 4, K === 3 || (cim.bytesPerColumn === 3)]);
        assert.deepEqual([...cim.columnOffset], [0, 3, 3, 6, 8]);
        if (K >= 2) assert.deepEqual([cim.hpixels, [...cim.firstColumn], [...cim.numCols], [...cim.xCenterOffset]], [2 + 3 + 1, [0, 3], [3, 1], [-1, 0]]);
      }
    }
  });

  test('a pixel block of 70000 bytes takes 4-byte offsets', () => {
    const cim = readCim(encodeCim({ frames: [{ columns: [{ top: 0, pixels: [1] }] }], padding: 69999 }));
    assert.deepEqual([cim.offsetWidth, cim.dataSize, cim.bytesPerColumn], [4, 70000, 2]);
  });

  test('frames: columns from their top margins, centred and moved by the centre offset', () => {
    const cim = readCim(encodeCim(twoFrames));
    const frame = cimFrame(cim, 0);
    assert.deepEqual([frame.width, frame.height], [3, 6]);
    const rows = (f) => Array.from({ length: f.height }, (_, y) => [...f.indices.subarray(y * f.width, (y + 1) * f.width)]);
    assert.deepEqual(rows(frame), [[0, 0, 0], [5, 0, 0], [6, 0, 0], [7, 0, 8], [0, 0, 0], [0, 0, 9]]);
    const wide = cimFrame(cim, 0, 7);
    assert.deepEqual(rows(wide)[1], [0, 5, 0, 0, 0, 0, 0], 'shifted by -1 + trunc(4 / 2)');
    assert.deepEqual(rows(cimFrame(cim, 0, 1)), [[0], [0], [0], [8], [0], [9]], 'shifted by -1 + trunc(-2 / 2): only the third column is inside');
    assert.deepEqual(rows(cimFrame(cim, 1)), [[1], [2], [0], [0], [0], [0]]);
  });

  test('failures and clamps', () => {
    const good = encodeCim(twoFrames);
    // K = 0 and W = 1 add up to 121 bytes, but the 200 bytes of margins do not fit.
    const lyingMargins = new Uint8Array(121);
    lyingMargins[8] = 100;
    const cases = [
      [good.subarray(0, 19), 'CIM: 19 bytes is too short for a header'],
      [encodeCim({ ...twoFrames, header: { numColumns: 4194305 } }), 'CIM: implausible header 4194305/2'],
      [encodeCim({ ...twoFrames, header: { numFrames: 1048577 } }), 'CIM: implausible header 4/1048577'],
      [good.subarray(0, good.length - 2), `CIM: no layout fits ${good.length - 2} bytes (numColumns=4, numFrames=2, dataSize=8)`],
      [lyingMargins, 'CIM: no layout fits 121 bytes (numColumns=100, numFrames=0, dataSize=0)'],
    ];
    for (const [bytes, message] of cases) assert.throws(() => readCim(bytes), plainError(message));
    const cim = readCim(good);
    assert.throws(() => cimFrame(cim, 2), plainError('CIM: frame 2 out of range (2 frames)'));
    assert.throws(() => cimFrame(cim, -1), plainError('CIM: frame -1 out of range (2 frames)'));
    assert.throws(() => cimFrame(cim, 0, 4097), plainError('CIM: frame width 4097 out of range'));
    const past = good.slice();
    past[good.length - 8 - 1 - 1] = 200;
    assert.equal(readCim(past).columnOffset[4], 8, 'an offset beyond the pixel block is clamped');
  });
});

describe('ArtStore', () => {
  const images = () => ImageDefs.parse(imageText);
  const mageCim = encodeCim({ sheetCols: 3, sheetRows: 5, frames: Array.from({ length: 15 }, (_, f) => ({ columns: [{ top: 0, pixels: [f + 1, f + 1] }] })) });

  test('preload reads the CIM once; look cuts each frame once at the definition width', async () => {
    const reads = [];
    const store = new ArtStore(images(), async (path) => {
      reads.push(path);
      return mageCim;
    });
    assert.equal(store.look(1, 2 * 512, 3, false), undefined, 'not loaded yet: the load starts');
    await Promise.all([store.preload(1), store.preload(1)]);
    assert.deepEqual(reads, ['IMAGES/MAGE.CIM']);
    const look = store.look(1, 2 * 512, 3, false);
    assert.deepEqual([look.mirrored, look.colorTable, look.worldW, look.worldH, look.frame.width, look.frame.height], [false, 2, 40, 80, 4, 2]);
    assert.equal(look.frame.columns[1 * 2], 7 + 1, 'frame 7, its one column centred in the 4-pixel width');
    assert.deepEqual([...look.frame.top], [-1, 0, -1, -1]);
    assert.equal(store.look(1, 2 * 512, 3, false), look, 'the same record again');
    assert.equal(store.look(1, 0, 99, true).frame.columns[1 * 2], 10, 'dying, clamped to the last death frame 9');
    assert.deepEqual(store.sheet(1), { cols: 3, rows: 5 });
    assert.equal(store.overlayFrame(1, 14).columns[2], 15);
    assert.equal(store.overlayFrame(1, 15), undefined);
    assert.equal(store.skinLook('any', 'flight', 1, 0), undefined);
  });

  test('a missing CIM is marked and listed; a connection failure is tried again after 15 s, not before', async () => {
    let now = 1000;
    let answer = () => { throw new FetchFailure('missing game file: IMAGES/MAGE.CIM', 'missing'); };
    let reads = 0;
    const store = new ArtStore(images(), async () => {
      reads += 1;
      return answer();
    }, { now: () => now });
    await store.preload(1);
    await store.preload(1);
    assert.deepEqual([reads, store.missing], [1, ['IMAGES/MAGE.CIM']]);

    const retrying = new ArtStore(images(), async () => {
      reads += 1;
      return answer();
    }, { now: () => now });
    reads = 0;
    answer = () => { throw new FetchFailure('/game/IMAGES/MAGE.CIM: status 503 (3 tries)', 'connection'); };
    await retrying.preload(1);
    now += 14999;
    await retrying.preload(1);
    assert.equal(reads, 1);
    now += 1;
    answer = () => mageCim;
    await retrying.preload(1);
    assert.deepEqual([reads, retrying.missing], [2, []]);
    assert.ok(retrying.look(1, 0, 0, false));
  });

  test('a CIM that does not parse is marked failed; unknown images give nothing', async () => {
    const store = new ArtStore(images(), async () => Uint8Array.of(1, 2, 3));
    await store.preload(2);
    assert.deepEqual(store.missing, ['IMAGES/TORCH.CIM']);
    assert.equal(store.look(2, 0, 0, false), undefined);
    assert.equal(store.look(99, 0, 0, false), undefined);
    await store.preload(99);
  });

  test('richer art providers are asked first, in order', async () => {
    const richer = { frame: { width: 1, height: 1, columns: Uint8Array.of(1), top: Int16Array.of(0), bottom: Int16Array.of(0) }, mirrored: false, colorTable: 9, worldW: 1, worldH: 1 };
    const asked = [];
    const store = new ArtStore(images(), async () => mageCim, {
      providers: [
        { look: (number, angle, step, dying, look) => { asked.push(['first', number, look]); return undefined; } },
        { look: (number) => (number === 1 ? richer : undefined) },
      ],
    });
    assert.equal(store.look(1, 0, 0, false, 'ember'), richer);
    assert.deepEqual(asked, [['first', 1, 'ember']]);
  });
});
