// The Classic kit on a real canvas in headless Chromium, with the generated fonts and
// textures: every code has a glyph, bad font descriptions make a missing font, the tint
// caches stay bounded, texture reads retry only after passing failures, and recoloured
// pieces come from the HD art when it replaces the texture.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { encodePcx } from '../../fixtures/gamefiles/pcx.js';
import { FONTS } from '../../../tools/classic-art/generate.js';
import { bitmapFontFile, pcxFontFile, smoothPackFile } from '../../../tools/classic-art/fonts.js';
import { retailTextures } from '../../../tools/classic-art/textures.js';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

/** The files of the fake install, base64 by path. */
function installFiles() {
  /** @type {Record<string, string>} */
  const files = {};
  const put = (path, bytes) => { files[path] = Buffer.from(bytes).toString('base64'); };
  for (const font of FONTS) put(`Fonts/${font.file}`, font.pcx ? pcxFontFile(font.pcx) : bitmapFontFile(font.bitmap));
  put('Fonts/Empty.fnt', new Uint8Array(0));
  for (const texture of retailTextures()) {
    if (!['Textures/Arrwbtns.pcx', 'Textures/Blank.pcx'].includes(texture.path)) continue;
    const { picture, palette } = texture;
    const bytes = encodePcx({ width: picture.width, height: picture.height, indices: picture.indices, palette });
    put(texture.path, bytes);
    put(texture.path.replace('Arrwbtns', 'Flaky'), bytes);
  }
  return files;
}

const PCX = FONTS.find((font) => font.index === 6);
const description = {
  viewport: { left: 16, top: 16, right: 464, bottom: 334 },
  fonts: [
    ...FONTS.map((font) => (font.pcx
      ? { index: font.index, file: font.file, pcxFont: true, pcxColors: font.pcx.bands, extraSpacing: font.pcx.extraSpacing }
      : { index: font.index, file: font.file, pcxFont: false, width: font.width, size: font.size })),
    { index: 20, file: PCX.file, pcxFont: true, pcxColors: 0 },
    { index: 21, file: PCX.file, pcxFont: true, pcxColors: 2.5 },
    { index: 22, file: PCX.file, pcxFont: true, pcxColors: 1000 },
    { index: 23, file: 'Empty.fnt', pcxFont: false, width: 6, size: 1 },
  ],
};

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
  await page.route(`${MODULE_ORIGIN}/game-derived/data/classic.json`, (route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(description) }));
  const smooth = Buffer.from(smoothPackFile(PCX.pcx, 'clibra13')).toString('base64');
  await page.evaluate(async ({ origin, files, smooth64 }) => {
    const { ClassicKit, SmoothFonts, setClassicFontStyle } = await import(`${origin}/web/classic/kit/index.js`);
    const { FetchFailure } = await import(`${origin}/web/gamefiles/index.js`);
    const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    setClassicFontStyle('original');
    const reads = {};
    let flaky = 0;
    const store = {
      retryOptions: (label, init) => ({ init, attempts: 1 }),
      async read(path) {
        reads[path] = (reads[path] ?? 0) + 1;
        if (path === 'Textures/Flaky.pcx' && flaky++ === 0) throw new FetchFailure('the server could not be reached', 'connection');
        return files[path] ? bytes(files[path]) : undefined;
      },
    };
    const pack = bytes(smooth64);
    const smoothFetch = async (url) => {
      if (url === '/art/fonts-hd.json') return new Response(JSON.stringify({ fonts: [{ key: 'clibra13', url: '/art/fonts/clibra13.cfh', bytes: pack.length }] }));
      return new Response(pack);
    };
    const smoothFonts = new SmoothFonts({ fetch: smoothFetch });
    await smoothFonts.load();
    const kit = await ClassicKit.load(store, { smooth: smoothFonts });
    await kit.preload(['Textures/Arrwbtns.pcx', 'Textures/Blank.pcx']);
    const canvas = (width = 640, height = 480) => {
      const made = document.createElement('canvas');
      made.width = width;
      made.height = height;
      return made;
    };
    const pixels = (c, x, y, w = 1, h = 1) => [...c.getContext('2d').getImageData(x, y, w, h).data];
    window.lab = { kit, store, reads, canvas, pixels, smoothFonts, ClassicKit };
  }, { origin: MODULE_ORIGIN, files: installFiles(), smooth64: smooth });
});

after(async () => {
  await browser?.close();
});

const run = (body) => page.evaluate(`(async () => { ${body} })()`);

describe('ClassicKit mends', () => {
  test('every code has a glyph: codes from 128, code 31 and letters past 255 measure and draw as "*"', async () => {
    const out = await run(`
      const { kit, canvas, pixels } = lab;
      const odd = 'A\\u00e9\\x1f\\x80\\u4e00';
      const draw = (text) => { const c = canvas(200, 20); kit.text(c.getContext('2d'), text, 6, 0, 2, 2); return pixels(c, 0, 0, 200, 20).join(); };
      return {
        widths: [kit.measure(odd, 6), kit.measure('A****', 6), kit.measure(odd, 9), kit.measure('A****', 9)],
        same: draw(odd) === draw('A****'),
        pcxStar: kit.measure('*', 6) > 0,
      };
    `);
    assert.equal(out.widths[0], out.widths[1]);
    assert.equal(out.widths[2], out.widths[3]);
    assert.ok(out.pcxStar && Number.isFinite(out.widths[0]));
    assert.equal(out.same, true, 'the odd codes draw the glyph of "*"');
  });

  test('pcxColors of 0, 2.5 or above the height, and a 0-byte bitmap font, make the font missing', async () => {
    const out = await run(`
      const { kit, canvas, pixels } = lab;
      const c = canvas(100, 20);
      for (const font of [20, 21, 22, 23]) kit.text(c.getContext('2d'), 'Hello', font, 0, 2, 2);
      return {
        kinds: [20, 21, 22, 23].map((font) => kit.font(font).kind),
        widths: [20, 23].map((font) => kit.measure('Hello', font)),
        drawn: pixels(c, 0, 0, 100, 20).some((value) => value !== 0),
        good: kit.font(6).kind,
      };
    `);
    assert.deepEqual(out.kinds, ['missing', 'missing', 'missing', 'missing']);
    assert.deepEqual(out.widths, [0, 40], 'a missing PCX font measures 0, a missing bitmap font 8 a character');
    assert.equal(out.drawn, false);
    assert.equal(out.good, 'pcx');
  });

  test('tinted atlases, bitmap colour strips, smooth tints and recoloured pieces keep at most 32 each', async () => {
    const out = await run(`
      const { kit, canvas, pixels, smoothFonts } = lab;
      const c = canvas(200, 40);
      const ctx = c.getContext('2d');
      const colour = (i) => 'rgb(' + (i * 6) + ',10,200)';
      const face = smoothFonts.faceFor(kit.font(6));
      for (let i = 0; i < 40; i++) {
        kit.font(6).draw(ctx, 'H', colour(i), 2, 2);
        kit.font(9).draw(ctx, 'H', colour(i), 40, 2);
        smoothFonts.draw(ctx, face, kit.font(6), 'H', colour(i), 80, 2);
        kit.blitRecoloured(ctx, 'Textures/Arrwbtns.pcx', 0, 0, 20, 20, 120, 2, (data) => { data[0] = i; }, 'shade' + i);
      }
      ctx.clearRect(0, 0, 200, 40);
      kit.font(6).draw(ctx, 'HHHH', 'rgb(0,255,0)', 2, 2);
      const ink = pixels(c, 0, 0, 60, 20).join().match(/0,255,0,255/) !== null;
      return { sizes: [kit.font(6).tints.size, kit.font(9).tints.size, face.tints.size, kit.recoloured.size], ink };
    `);
    for (const size of out.sizes) assert.ok(size >= 1 && size <= 32, `a cache of ${size}`);
    assert.equal(out.ink, true, 'a colour asked for after the cache emptied draws in that colour');
  });
});

describe('ClassicKit textures', () => {
  test('cells and pieces are the sheet\'s pixels; a widened background repeats its band and keeps its tail', async () => {
    const out = await run(`
      const { kit, canvas, pixels } = lab;
      const c = canvas(800, 480);
      const ctx = c.getContext('2d');
      kit.cell(ctx, 'Textures/Arrwbtns.pcx', 1, 1, 20, 20, 0, 0);
      kit.blit(ctx, 'Textures/Arrwbtns.pcx', 20, 20, 20, 20, 40, 0);
      const cell = pixels(c, 0, 0, 20, 20).join() === pixels(c, 40, 0, 20, 20).join();
      const plain = canvas(640, 480);
      kit.draw(plain.getContext('2d'), 'Textures/Blank.pcx', 0, 0);
      kit.drawCuts(ctx, 'Textures/Blank.pcx', { w: 800, band: [300, 340] });
      return {
        cell,
        head: pixels(c, 100, 240, 100, 1).join() === pixels(plain, 100, 240, 100, 1).join(),
        tail: pixels(c, 500 + 20, 100, 250, 1).join() === pixels(plain, 340 + 20, 100, 250, 1).join(),
        band: pixels(c, 300, 100, 40, 1).join() === pixels(plain, 300, 100, 40, 1).join(),
        right: pixels(c, 799, 479)[3],
      };
    `);
    assert.deepEqual(out, { cell: true, head: true, tail: true, band: true, right: 255 });
  });

  test('a read that failed for the connection is tried again; a missing file stays missing and fails require', async () => {
    const out = await run(`
      const { kit, reads } = lab;
      const first = await kit.texture('Textures/Flaky.pcx').then(() => 'loaded', (error) => error.kind);
      const second = await kit.texture('Textures/Flaky.pcx').then((texture) => texture.width);
      const gone = [await kit.texture('Textures/Gone.pcx'), await kit.texture('Textures/gone.PCX')];
      const refused = await kit.require(['Textures/Blank.pcx', 'Textures/Gone.pcx']).then(() => '', (error) => error.message);
      return { first, second, gone, refused, flakyReads: reads['Textures/Flaky.pcx'], goneReads: reads['Textures/Gone.pcx'] };
    `);
    assert.equal(out.first, 'connection');
    assert.equal(out.second, 40);
    assert.equal(out.flakyReads, 2);
    assert.deepEqual(out.gone, [null, null]);
    assert.equal(out.goneReads, 1, 'looked up once, by its lower-cased path');
    assert.equal(out.refused, 'missing game file: Textures/Gone.pcx');
  });

  test('a recoloured piece is made from the HD picture at the context\'s level when the art replaces the texture', async () => {
    const out = await run(`
      const { kit, canvas, pixels, store, ClassicKit } = lab;
      const asked = [];
      const art = {
        enabled: () => true,
        levelFor: (ctx) => Math.abs(ctx.getTransform().a) > 1 ? 2 : 1,
        drawTexture: () => false,
        prepare: async () => {},
        textureArt(path, src, level, retail) {
          asked.push([path, src.join(), level, retail.width, retail.height]);
          const piece = canvas(src[2] * level, src[3] * level);
          const p = piece.getContext('2d');
          p.fillStyle = 'rgb(0,0,255)';
          p.fillRect(0, 0, piece.width, piece.height);
          return piece;
        },
      };
      const hdKit = new ClassicKit(store, { art });
      await hdKit.texture('Textures/Arrwbtns.pcx');
      const swap = (data) => { for (let i = 0; i < data.length; i += 4) [data[i], data[i + 2]] = [data[i + 2], data[i]]; };
      const c = canvas(80, 80);
      const ctx = c.getContext('2d');
      ctx.setTransform(2, 0, 0, 2, 0, 0);
      hdKit.blitRecoloured(ctx, 'Textures/Arrwbtns.pcx', 0, 0, 20, 20, 0, 0, swap, 'swap');
      const retail = canvas(40, 40);
      kit.blitRecoloured(retail.getContext('2d'), 'Textures/Arrwbtns.pcx', 0, 0, 20, 20, 0, 0, swap, 'swap');
      const plain = canvas(40, 40);
      kit.blit(plain.getContext('2d'), 'Textures/Arrwbtns.pcx', 0, 0, 20, 20, 0, 0);
      const [r, g, b] = pixels(plain, 10, 10);
      return { hd: pixels(c, 20, 20), asked, retail: pixels(retail, 10, 10), want: [b, g, r, 255], keys: [...hdKit.recoloured.map.keys()] };
    `);
    assert.deepEqual(out.hd, [255, 0, 0, 255], 'the HD blue, recoloured to red');
    assert.deepEqual(out.asked, [['Textures/Arrwbtns.pcx', '0,0,20,20', 2, 40, 40]]);
    assert.deepEqual(out.retail, out.want, 'without the art, the retail pixels recoloured');
    assert.match(out.keys[0], /\|2$/, 'cached per HD level');
  });
});
