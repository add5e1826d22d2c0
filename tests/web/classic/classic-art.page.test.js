// The Classic HD art loader in headless Chromium with packs made by the art generator's
// writers: manifest and pack refusals, the login pack's parent, skipped assets, CRC matches,
// control states and the 5-second bound of prepare.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { encodePng } from '../../../tools/classic-art/png.js';
import { artPackFile } from '../../../tools/classic-art/packs.js';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

/** A PNG of one colour. */
function png(width, height, rgb) {
  const rgba = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; p++) rgba.set([...rgb, 255], p * 4);
  return encodePng(rgba, width, height);
}

const texture = (extra = {}) => ({ id: 'blank', kind: 'texture', path: 'Textures/Blank.pcx', nativeW: 8, nativeH: 4, width: 32, height: 16, codec: 'png', bytes: png(32, 16, [0, 0, 255]), ...extra });
const tabs = {
  id: 'tabs', kind: 'ours', nativeW: 88, nativeH: 56, width: 352, height: 224, codec: 'png', bytes: png(352, 224, [200, 200, 200]),
  controls: [{ ids: ['tavern-quests'], states: ['rest', 'hover', 'active'], frames: [[0, 0, 88, 28], [0, 28, 88, 28], [0, 0, 88, 28]] }],
};
const b64 = (bytes) => Buffer.from(bytes).toString('base64');

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
  await page.evaluate(async (origin) => {
    const { ClassicArt } = await import(`${origin}/web/classic/art/classic-art.js`);
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    window.artLab = {
      /** An art loader over served files: path → base64 body or a status number. */
      make(files, options = {}) {
        const fetch = async (url) => {
          const body = files[url];
          if (body === undefined) return new Response('not found', { status: 404 });
          if (body === 'hang') return new Promise(() => {});
          if (typeof body === 'number') return new Response('no', { status: body });
          if (typeof body === 'object') return new Response(JSON.stringify(body), { status: 200 });
          return new Response(bytes(body), { status: 200 });
        };
        const notes = [];
        const art = new ClassicArt({ fetch, notify: (text) => notes.push(text), ...options });
        art.notes = notes;
        return art;
      },
      canvas() {
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        return canvas.getContext('2d', { willReadFrequently: true });
      },
    };
  }, MODULE_ORIGIN);
});

after(async () => {
  await browser?.close();
});

const manifest = (packs) => ({ packs });
const entry = (key, url, bytes, extra = {}) => ({ key, url, bytes: bytes.length, sha256: 'unchecked', ...extra });

describe('ClassicArt', () => {
  test('no manifest: "none"; a failing manifest: failed and told once', async () => {
    const out = await page.evaluate(async () => {
      const none = artLab.make({});
      await none.load();
      const broken = artLab.make({ '/art/classic.json': 500 });
      await broken.load();
      return { none: [none.status, none.error], broken: [broken.status, broken.error, broken.notes] };
    });
    assert.deepEqual(out.none, ['none', 'no pack on the server']);
    assert.deepEqual(out.broken, ['failed', 'manifest HTTP 500', ['Classic art could not load; showing the original art.']]);
  });

  test('a pack of 64 MiB plus one byte, or outside "/art/", is a bad manifest entry', async () => {
    for (const bad of [{ bytes: 64 * 1024 * 1024 + 1 }, { url: '/other/pack.ccl' }, { bytes: 0 }]) {
      const out = await page.evaluate(async (given) => {
        const art = artLab.make({ '/art/classic.json': { packs: [{ key: 'hd', url: '/art/pack.ccl', bytes: 10, sha256: '', ...given }] } });
        await art.load();
        return [art.status, art.error];
      }, bad);
      assert.deepEqual(out, ['failed', 'bad manifest entry'], JSON.stringify(bad));
    }
  });

  test('a login pack whose parent is not the full pack is ignored; the full pack alone serves', async () => {
    const full = artPackFile({ assets: [texture()] });
    const login = artPackFile({ parent: 'f'.repeat(64), assets: [texture()] });
    const out = await page.evaluate(async (files) => {
      const art = artLab.make(files);
      const seen = [];
      addEventListener('cv-classic-art', () => seen.push(art.status));
      await art.load();
      return { status: art.status, seen };
    }, {
      '/art/classic.json': manifest([entry('hd', '/art/full.ccl', full, { sha256: 'a'.repeat(64) }), entry('hd-login', '/art/login.ccl', login)]),
      '/art/full.ccl': b64(full),
      '/art/login.ccl': b64(login),
    });
    assert.equal(out.status, 'ready');
    assert.ok(!out.seen.includes('partial'));
  });

  test('a login pack naming the full pack as parent serves first', async () => {
    const full = artPackFile({ assets: [texture()] });
    const login = artPackFile({ parent: 'a'.repeat(64), assets: [texture()] });
    const out = await page.evaluate(async (files) => {
      const art = artLab.make(files);
      const seen = [];
      const listen = () => seen.push(art.status);
      addEventListener('cv-classic-art', listen);
      await art.load();
      removeEventListener('cv-classic-art', listen);
      return seen;
    }, {
      '/art/classic.json': manifest([entry('hd', '/art/full.ccl', full, { sha256: 'a'.repeat(64) }), entry('hd-login', '/art/login.ccl', login)]),
      '/art/full.ccl': b64(full),
      '/art/login.ccl': b64(login),
    });
    assert.deepEqual(out, ['loading', 'partial', 'ready']);
  });

  test('an asset not 4 times its native size is skipped; a CRC that differs keeps the retail picture', async () => {
    const pack = artPackFile({ assets: [
      texture({ nativeCrc: 1234 }),
      texture({ id: 'wrong', path: 'Textures/Study.pcx', width: 33 }),
      texture({ id: 'plain', path: 'Textures/Dialog.pcx' }),
    ] });
    const out = await page.evaluate(async (files) => {
      const art = artLab.make(files);
      await art.load();
      const ctx = artLab.canvas();
      const tries = () => ({
        matching: art.drawTexture(ctx, 'Textures/Blank.pcx', 8, 4, [0, 0, 8, 4], [0, 0, 8, 4], 1234),
        otherCrc: art.drawTexture(ctx, 'Textures/Blank.pcx', 8, 4, [0, 0, 8, 4], [0, 0, 8, 4], 99),
        otherSize: art.drawTexture(ctx, 'Textures/Dialog.pcx', 9, 4, [0, 0, 8, 4], [0, 0, 8, 4]),
        outside: art.drawTexture(ctx, 'Textures/Dialog.pcx', 8, 4, [4, 0, 8, 4], [0, 0, 8, 4]),
        skipped: art.drawTexture(ctx, 'Textures/Study.pcx', 8, 4, [0, 0, 8, 4], [0, 0, 8, 4]),
        plain: art.drawTexture(ctx, 'Textures/Dialog.pcx', 8, 4, [0, 0, 8, 4], [8, 8, 8, 4]),
        piece: art.textureArt('Textures/Blank.pcx', [2, 0, 4, 4], 1, { width: 8, height: 4, crc: 1234 })?.width ?? null,
        pieceOtherCrc: art.textureArt('Textures/Blank.pcx', [2, 0, 4, 4], 1, { width: 8, height: 4, crc: 99 }),
        pieceOtherSize: art.textureArt('Textures/Dialog.pcx', [0, 0, 4, 4], 1, { width: 9, height: 4 }),
        pieceOutside: art.textureArt('Textures/Dialog.pcx', [6, 0, 4, 4], 1, { width: 8, height: 4 }),
      });
      const first = tries();
      await Promise.all([...art.pending.values()]);
      const second = tries();
      return { first, second, skipped: art.stats().skipped, pixel: [...ctx.getImageData(10, 10, 1, 1).data] };
    }, { '/art/classic.json': manifest([entry('hd', '/art/full.ccl', pack)]), '/art/full.ccl': b64(pack) });
    assert.deepEqual(out.skipped, [{ id: 'wrong', reason: 'not 4x its native 8x4' }]);
    assert.equal(out.first.plain, false, 'not yet decoded: the caller draws retail pixels this frame');
    assert.deepEqual(out.second, {
      matching: true, otherCrc: false, otherSize: false, outside: false, skipped: false, plain: true,
      piece: 4, pieceOtherCrc: null, pieceOtherSize: null, pieceOutside: null,
    });
    assert.deepEqual(out.pixel, [0, 0, 255, 255]);
  });

  test('control states fall back: pressed to hover, top to rest; the coverage report names what the pack has', async () => {
    const pack = artPackFile({ assets: [tabs] });
    const out = await page.evaluate(async (files) => {
      const art = artLab.make(files);
      await art.load();
      const ctx = artLab.canvas();
      art.drawOurs(ctx, 'tavern-quests', 'rest', 0, 0);
      await Promise.all([...art.pending.values()]);
      const drawn = ['pressed', 'active', 'top', 'rest'].map((state) => art.drawOurs(ctx, 'tavern-quests', state, 0, 0)).concat(art.drawOurs(ctx, 'tavern-feats', 'rest', 0, 0));
      const { textures, controls } = art.coverage(['Textures/Blank.pcx']);
      return { drawn, textures, controls: [controls['tavern-quests'], controls['tavern-tourney'], controls['tavern-feats']] };
    }, { '/art/classic.json': manifest([entry('hd', '/art/full.ccl', pack)]), '/art/full.ccl': b64(pack) });
    assert.deepEqual(out.drawn, [true, true, true, true, false]);
    assert.deepEqual(out.textures, { 'Textures/Blank.pcx': 'retail' });
    assert.deepEqual(out.controls, ['art', 'sibling', 'none'], 'the coverage report');
  });

  test('prepare gives up after 5 seconds when the manifest never answers', async () => {
    const out = await page.evaluate(async () => {
      let clock = 0;
      const art = artLab.make({ '/art/classic.json': 'hang' }, { now: () => clock, sleep: (ms) => { clock += ms; return Promise.resolve(); } });
      await art.prepare(['Textures/Blank.pcx']);
      return { clock, status: art.status };
    });
    assert.equal(out.status, 'loading');
    assert.ok(out.clock >= 5000 && out.clock < 6000, `waited ${out.clock} ms of the page clock`);
  });

  test('turning the art off drops the pack and a late result of the old load', async () => {
    const pack = artPackFile({ assets: [texture()] });
    const out = await page.evaluate(async (files) => {
      const art = artLab.make(files);
      const loading = art.load();
      art.setEnabled(false);
      await loading;
      return { status: art.status, pack: art.pack };
    }, { '/art/classic.json': manifest([entry('hd', '/art/full.ccl', pack)]), '/art/full.ccl': b64(pack) });
    assert.deepEqual(out, { status: 'off', pack: null });
  });
});
