// The match countdown's font in headless Chromium: the "clibra13" HD pack that the font
// manifest lists gives the countdown its glyphs, no other pack is fetched, and a manifest or
// pack that cannot be had leaves the system font.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { FONTS } from '../../../tools/classic-art/generate.js';
import { smoothPackFile } from '../../../tools/classic-art/fonts.js';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
});

after(async () => {
  await browser?.close();
});

const PCX = FONTS.find((font) => font.index === 6);

/** @param {{ manifest: unknown, pack: boolean }} served */
function loadPack(served) {
  const pack = Buffer.from(smoothPackFile(PCX.pcx, 'clibra13')).toString('base64');
  return page.evaluate(async ({ origin, manifest, pack64 }) => {
    const { countdownFontPack } = await import(`${origin}/web/arena-screen/countdown-font.js`);
    const bytes = pack64 ? Uint8Array.from(atob(pack64), (c) => c.charCodeAt(0)) : null;
    const asked = [];
    const fetch = async (url) => {
      asked.push(url);
      if (url === '/art/fonts-hd.json') return manifest === null ? new Response('', { status: 404 }) : new Response(JSON.stringify(manifest));
      return bytes ? new Response(bytes) : new Response('', { status: 404 });
    };
    const glyphs = await countdownFontPack({ fetch });
    const five = glyphs?.glyph('5') ?? null;
    return { asked, lineHeight: glyphs?.lineHeight ?? null, five: five && five.sw > 0 && five.advance > 0, none: glyphs?.glyph('\u2603') ?? null };
  }, { origin: MODULE_ORIGIN, manifest: served.manifest, pack64: served.pack ? pack : null });
}

test('the clibra13 pack of the manifest gives the glyphs; the other packs are not fetched', async () => {
  const length = smoothPackFile(PCX.pcx, 'clibra13').length;
  const manifest = { fonts: [{ key: 'clibra10', url: '/art/fonts/clibra10.cfh', bytes: 100 }, { key: 'clibra13', url: '/art/fonts/clibra13.cfh', bytes: length }] };
  const loaded = await loadPack({ manifest, pack: true });
  assert.deepEqual(loaded.asked, ['/art/fonts-hd.json', '/art/fonts/clibra13.cfh']);
  assert.ok(loaded.lineHeight > 0);
  assert.equal(loaded.five, true, 'the digits have glyphs');
  assert.equal(loaded.none, null, 'a character outside the pack has none');
});

test('no manifest, a pack outside /art/ or a missing pack: the system font', async () => {
  const cases = [
    { manifest: null, pack: true },
    { manifest: { fonts: [{ key: 'clibra13', url: 'https://elsewhere.test/f.cfh', bytes: 10 }] }, pack: true },
    { manifest: { fonts: [{ key: 'clibra13', url: '/art/fonts/clibra13.cfh', bytes: 10 }] }, pack: false },
  ];
  for (const served of cases) assert.equal((await loadPack(served)).lineHeight, null, JSON.stringify(served.manifest));
});
