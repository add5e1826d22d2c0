import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { imageDef } from '../../../web/art/image-defs.js';
import { readSpellFxPack } from '../../../web/art/spell-fx-pack.js';
import { loadSpellFxArt } from '../../../web/art/spell-fx-art.js';
import { FakeArtFiles } from '../../fakes/art-files.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { testDecoder } from '../../fixtures/art/png.js';
import { cellAtlas, spellFxPack } from '../../fixtures/art/spell-fx-pack.js';

const def = (fields) => imageDef({ index: 50, name: 'fireball.cim', wpixels: 4, hpixels: 4, wbits: 10, hbits: 12, numviews: 1, imageseq: [0, 1], ...fields });

describe('spell-effect pack', () => {
  test('roles, lenders and looks; the blob cut on first need', async () => {
    const pack = readSpellFxPack(spellFxPack(), testDecoder);
    assert.equal(pack.role(20, 'imagenum').asset, 'fire-ball');
    assert.equal(pack.role(20, 'overlay_imagenum'), undefined);
    const flight = def({});
    assert.equal(pack.look(flight, 20, 'imagenum', 50, 0, 1, false), undefined, 'not cut yet');
    assert.equal(pack.blobPending(0), true);
    await pack.settled();
    const found = pack.look(flight, 20, 'imagenum', 50, 0, 1, false);
    assert.deepEqual([found.frame.w, found.frame.cw, found.frame.ox, found.worldW, found.worldH, found.frameMs, found.rgba], [8, 6, 1, 10, 12, 100, true]);
    assert.equal(found.frame.levels.length, 1);
    assert.equal(found.frame.rgba[0] & 255, 70, 'sheet frame 1 from the second cell');
    assert.equal(pack.look(flight, 20, 'imagenum', 50, 0, 1, false), found, 'made once');
    assert.equal(pack.look(flight, 20, 'imagenum', 51, 0, 1, false), undefined, 'the role names another image');
    assert.equal(pack.look(def({ index: 51 }), 20, 'imagenum', 50, 0, 1, false), undefined, 'the definition is another image');
    const dying = pack.look(def({ index: 51, deathseq: [0, 1, 5] }), 20, 'death_imagenum', 51, 0, 9, true);
    assert.equal(dying.frame.rgba[0] & 255, 70, 'a dying frame clamps to the sheet');
    assert.equal(pack.blobBytes(0), Math.ceil(64 * 20 / 3) + Math.ceil(36 * 20 / 3));
    assert.deepEqual(pack.blobsOf('fire-ball'), [0]);
  });

  test('an image whose cell size differs from its asset keeps the game\'s sprite and is reported', async () => {
    const pack = readSpellFxPack(spellFxPack(), testDecoder);
    await pack.warmBlob(0);
    assert.equal(pack.look(def({ wpixels: 5 }), 20, 'imagenum', 50, 0, 0, false), undefined);
    assert.deepEqual([...pack.mismatchedAssets], ['fire-ball']);
  });

  test('borrowed art: a shock ball flies with spell 84\'s flight', async () => {
    const pack = readSpellFxPack(spellFxPack({ edit: (index) => { index.roles[0].spellId = 84; } }), testDecoder);
    await pack.warmBlob(0);
    assert.ok(pack.look(def({}), 465, 'imagenum', 50, 0, 0, false));
    assert.equal(pack.look(def({}), 466, 'overlay_imagenum', 50, 0, 0, false), undefined);
  });

  test('a wall with 4 frames and a timer of 250 shows frame 1 from 250 to 499 ms after its start', async () => {
    const pack = readSpellFxPack(spellFxPack(), testDecoder);
    assert.equal(pack.wall(30, 5, 1000, 1000), undefined, 'not cut yet');
    await pack.settled();
    const red = (time) => pack.wall(30, 5, time, 1000).rgba[0] & 255;
    assert.deepEqual([999, 1000, 1249, 1250, 1499, 1500, 2000].map(red), [20, 20, 20, 70, 70, 120, 20]);
    assert.equal(pack.wall(30, 6, 0, 0), undefined);
    assert.equal(pack.wallEntry(30, 5).textureId, 905);
  });

  test('the worker cuts while it lasts; a lost worker moves the cutting to the page', async () => {
    const calls = [];
    const worker = {
      cut: async (req) => {
        calls.push(req.jobs.length);
        throw new Error('the decode worker was lost');
      },
    };
    const pack = readSpellFxPack(spellFxPack(), testDecoder, worker);
    await pack.warmBlob(0);
    await pack.warmBlob(1);
    assert.deepEqual(calls, [2], 'dropped after it was lost');
    assert.equal(pack.worker, undefined);
    assert.ok(pack.wall(30, 5, 0, 0));
    const failing = readSpellFxPack(spellFxPack(), testDecoder, { cut: async () => { throw new Error('decoded size differs'); } });
    await failing.warmBlob(0);
    assert.deepEqual(failing.failures, ['blob 0: decoded size differs']);
    assert.equal(failing.look(def({}), 20, 'imagenum', 50, 0, 0, false), undefined);
  });

  const role = (change) => (index) => Object.assign(index.roles[0], change);
  const asset = (change) => (index) => Object.assign(index.assets['fire-ball'], change);
  const wall = (change) => (index) => Object.assign(index.walls[0], change);
  const bad = [
    ['too small', new Uint8Array(8), 'invalid size'],
    ['another magic', spellFxPack({ magic: 'CVFY' }), 'bad magic'],
    ['version 2', spellFxPack({ version: 2 }), 'unsupported version'],
    ['an index past the file', spellFxPack({ indexLength: 1 << 20 }), 'truncated index'],
    ['an index that is not JSON', spellFxPack({ rawIndex: 'nope' }), 'unreadable index'],
    ['an index without format', spellFxPack({ rawIndex: '{"version":1}' }), 'unsupported index'],
    ['scale 9', spellFxPack({ edit: (index) => { index.scale = 9; } }), 'bad scale'],
    ['no walls table', spellFxPack({ edit: (index) => { delete index.walls; } }), 'missing tables'],
    ['assets as a list', spellFxPack({ edit: (index) => { index.assets = []; } }), 'missing tables'],
    ['8193 roles', spellFxPack({ edit: (index) => { index.roles = new Array(8193).fill(index.roles[0]); } }), 'too many entries'],
    ['a blob past the area', spellFxPack({ edit: (index) => { index.blobs[1].offset += 1; } }), 'blob 1 out of range'],
    ['a jpeg blob', spellFxPack({ edit: (index) => { index.blobs[0].codec = 'jpeg'; } }), 'blob 0 codec'],
    ['a blob of height 0', spellFxPack({ edit: (index) => { index.blobs[0].height = 0; } }), 'blob 0 size'],
    ['an asset key with a capital', spellFxPack({ edit: (index) => { index.assets.Fire = index.assets['fire-ball']; } }), 'asset Fire'],
    ['17 image ids', spellFxPack({ edit: asset({ imageIds: Array.from({ length: 17 }, (_, i) => i + 1) }) }), 'asset fire-ball'],
    ['a sheet of 3 frames in 2 cells', spellFxPack({ edit: asset({ sheetFrames: 3 }) }), 'asset fire-ball sheet'],
    ['no frames', spellFxPack({ edit: asset({ frames: [] }) }), 'asset fire-ball frames'],
    ['a sheet frame twice', spellFxPack({ edit: (index) => { index.assets['fire-ball'].frames[1].n = 0; } }), 'asset fire-ball frame index'],
    ['a rectangle past its cell', spellFxPack({ edit: (index) => { index.assets['fire-ball'].frames[1].ox = 3; } }), 'asset fire-ball frame 1 rectangle'],
    ['a rectangle outside its blob', spellFxPack({ edit: (index) => { index.assets['fire-ball'].frames[1].x = 11; } }), 'asset fire-ball frame 1 outside its blob'],
    ['a light gain of 5', spellFxPack({ edit: asset({ light: 5 }) }), 'asset fire-ball gains'],
    ['a wall intensity of 0', spellFxPack({ edit: wall({ intensity: 0 }) }), 'wall 30 gains'],
    ['a role of an unknown field', spellFxPack({ edit: role({ field: 'aura_imagenum' }) }), 'bad role'],
    ['a role of another image', spellFxPack({ edit: role({ imageId: 52 }) }), 'role 20:imagenum names a missing asset or another image'],
    ['a role of a missing asset', spellFxPack({ edit: role({ asset: 'ice-ball' }) }), 'role 20:imagenum names a missing asset or another image'],
    ['a role twice', spellFxPack({ edit: (index) => { index.roles.push({ ...index.roles[0] }); } }), 'role 20:imagenum twice'],
    ['a wall without spell', spellFxPack({ edit: wall({ spellId: -1 }) }), 'bad wall'],
    ['a wall main id that does not match', spellFxPack({ edit: wall({ mainId: 6 }) }), 'wall 30'],
    ['a wall frame outside its blob', spellFxPack({ edit: (index) => { index.walls[0].frames[3].x = 25; } }), 'wall 30 frame outside its blob'],
    ['a wall twice', spellFxPack({ edit: (index) => { index.walls.push({ ...index.walls[0] }); } }), 'wall 30:5 twice'],
    ['a no-visual spell with a flight role', spellFxPack({ edit: (index) => { index.none.push(20); } }), 'bad no-visual list'],
    ['a no-visual id of 65536', spellFxPack({ edit: (index) => { index.none.push(65536); } }), 'bad no-visual list'],
    ['a wall on the asset\'s blob', spellFxPack({ edit: wall({ blob: 0, frames: [{ x: 0, y: 0 }] }) }), 'a blob shared by two owners'],
  ];
  for (const [what, bytes, rule] of bad) {
    test(`refused: ${what}`, () => {
      assert.throws(() => readSpellFxPack(bytes, testDecoder), { message: `spell fx pack: ${rule}` });
    });
  }

  test('two walls of the same asset, cell size and frames may share a blob', () => {
    const pack = readSpellFxPack(spellFxPack({ edit: (index) => { index.walls.push({ ...index.walls[0], spellId: 31 }); } }), testDecoder);
    assert.equal(pack.walls.size, 2);
  });
});

describe('loadSpellFxArt', () => {
  test('one shared load; a caller that aborts gets its own cancellation', async () => {
    const bytes = spellFxPack();
    const art = new FakeArtFiles({ '/art/fx.cvfx': bytes, '/art/spells.json': entryFor('/art/fx.cvfx', bytes) }).setDelay('/art/fx.cvfx', 30);
    const quitting = new AbortController();
    const first = loadSpellFxArt(undefined, { fetcher: art.fetch, decoder: testDecoder });
    const second = loadSpellFxArt(quitting.signal, { fetcher: art.fetch, decoder: testDecoder });
    quitting.abort();
    await assert.rejects(second, { message: 'Spell effect artwork request cancelled' });
    const pack = await first;
    assert.equal(await loadSpellFxArt(new AbortController().signal, { fetcher: art.fetch, decoder: testDecoder }), pack);
    assert.equal(art.requestsOf('/art/fx.cvfx').length, 1);
    const missing = new FakeArtFiles().setStatus('/art/spells.json', 404);
    await assert.rejects(loadSpellFxArt(undefined, { fetcher: missing.fetch, decoder: testDecoder }), { message: 'Spell effect artwork unavailable (404)' });
  });
});
