// Body previews from the richer art in headless Chromium: a look's palette pack, the
// experimental character sprites, and the game's own sprite where neither gives the body.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { characterPack, defaultActions } from '../../fixtures/art/character-pack.js';
import { entryFor } from '../../fixtures/art/manifests.js';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { encodeCol } from '../../fixtures/gamefiles/colour.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { makePalette } from '../../fixtures/gamefiles/pcx.js';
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

const base64 = (bytes) => Buffer.from(bytes).toString('base64');
/** A palette whose every ink index is one colour. */
const inkPalette = (rgb) => encodeCol(makePalette((i) => (i === 0 ? [0, 0, 0] : rgb)));

/** Mel's walk sprite (image 10) in gold; colour table 3 blue (the sprites), 4 red (the look). */
function gameFiles() {
  const files = {
    'Image.dat': new TextEncoder().encode(iniText({
      imagedefs: { numimages: 10 },
      image10: { name: 'Mel.cim', color_table: 5, wpixels: 3, hpixels: 5, numviews: 1 },
    })),
    'Color.dat': new TextEncoder().encode(iniText({ color_tables: { 3: 'blue.col', 4: 'red.col', 5: 'gold.col' } })),
    'LIGHT/GOLD.COL': inkPalette([240, 200, 8]),
    'LIGHT/BLUE.COL': inkPalette([8, 8, 240]),
    'LIGHT/RED.COL': inkPalette([240, 8, 8]),
    'IMAGES/MEL.CIM': encodeCim({ frames: [{ columns: Array.from({ length: 3 }, () => ({ top: 0, pixels: Array(5).fill(7) })) }] }),
  };
  return Object.fromEntries(Object.entries(files).map(([path, bytes]) => [path, base64(bytes)]));
}

/** The live server's art: model 0's character pack and the look "ember-robe" (model 0, colour table 4). */
function artFiles() {
  const sprites = characterPack({ model: 0 });
  const robe = characterPack({ model: 0, actions: defaultActions(0).map((action) => ({ ...action, colorTable: 4 })) });
  return {
    '/art/chars.json': JSON.stringify({ models: [entryFor('/art/char-0.cch.gz', sprites, { model: 0 })] }),
    '/art/looks.json': JSON.stringify({ looks: [entryFor('/art/look-ember-robe.cch.gz', robe, { key: 'ember-robe' })] }),
    '/art/looks-rgba.json': JSON.stringify({ looks: [] }),
    '/art/char-0.cch.gz': base64(sprites),
    '/art/look-ember-robe.cch.gz': base64(robe),
  };
}

test('a body takes its look\'s art, else the character sprites while they are on, else the game\'s sprite', async () => {
  const out = await page.evaluate(async ({ origin, files, art }) => {
    const { BodyPreview } = await import(`${origin}/web/classic/index.js`);
    const { richBodyFrames } = await import(`${origin}/web/classic/rich-body-frames.js`);
    const { CharacterArt, LookArt, characterPackLoader, decodeAtlas } = await import(`${origin}/web/art/index.js`);
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const store = { read: async (path) => (files[path] ? bytes(files[path]) : undefined) };
    const fetcher = async (url) => {
      const path = new URL(url, location.href).pathname;
      if (!(path in art)) return new Response('not found', { status: 404 });
      return new Response(path.endsWith('.json') ? art[path] : bytes(art[path]));
    };
    const characters = await CharacterArt.load(fetcher);
    characters.activate();
    const looks = new LookArt(fetcher, { palette: '/art/looks.json', rgba: '/art/looks-rgba.json' }, decodeAtlas,
      { isFullColour: () => false, modelOf: () => 0 }, characterPackLoader(fetcher));
    const frames = richBodyFrames(store, { looks, characters: async () => characters, spritesOn: () => true });
    const shown = async (look, sprites) => {
      const preview = new BodyPreview({ frames, image: '10', look, sprites, label: 'Mel' });
      const body = await frames.art('10', look, sprites);
      await new Promise((resolve) => setTimeout(resolve, 20));
      const ctx = preview.canvas.getContext('2d');
      const { width, height } = preview.canvas;
      const middle = [...ctx.getImageData(Math.floor(width / 2), Math.floor(height / 2), 1, 1).data];
      preview.dispose();
      return { size: [width, height], middle, walkFrames: body?.walkFrames };
    };
    const { paintBody } = await import(`${origin}/web/menus/figure-art.js`);
    const figure = document.createElement('canvas');
    const painted = await paintBody(figure, frames, 10, 'ember-robe', true, 2);
    return {
      figure: { painted, size: [figure.width, figure.height], middle: [...figure.getContext('2d').getImageData(4, 7, 1, 1).data] },
      game: await shown('', false),
      sprites: await shown('', true),
      look: await shown('ember-robe', true),
      lookMissing: await shown('no-such-look', false),
      failures: [...looks.failures, ...characters.failures],
    };
  }, { origin: MODULE_ORIGIN, files: gameFiles(), art: artFiles() });
  // The colour tables go through 16-bit colour: each ink is told by its strong channels.
  const ink = ({ middle: [r, g, b, a] }) => (a !== 255 ? 'none' : r > 200 && g > 150 ? 'gold' : r > 200 ? 'red' : b > 200 ? 'blue' : 'other');
  assert.deepEqual([out.game.size, ink(out.game), out.game.walkFrames], [[3, 5], 'gold', 1], 'the game\'s own sprite in its colour table');
  // The pack's walk frames are 6 by 8 with ink in columns 1 to 4 and rows 1 to 7.
  assert.deepEqual([out.sprites.size, ink(out.sprites)], [[4, 7], 'blue'], 'the character sprites in their own colour table');
  assert.deepEqual([out.look.size, ink(out.look)], [[4, 7], 'red'], 'the look\'s art before the character sprites');
  assert.equal(ink(out.lookMissing), 'gold', 'a look the server does not have: the game\'s sprite');
  assert.deepEqual([out.figure.painted, out.figure.size, ink(out.figure)], [true, [8, 14], 'red'], 'the Modern figure: the look\'s art from the front, twice as large');
  assert.deepEqual(out.failures, ['Look art no-such-look: not on this server']);
});
