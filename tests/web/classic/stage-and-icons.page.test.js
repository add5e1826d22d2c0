// The Classic stage's own behaviour, feat icons, the new classes' buttons and the body
// preview in headless Chromium, on the generated class sheet.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { encodeCim } from '../../fixtures/gamefiles/cim.js';
import { encodeCol } from '../../fixtures/gamefiles/colour.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodePcx, makePalette } from '../../fixtures/gamefiles/pcx.js';
import { retailTextures } from '../../../tools/classic-art/textures.js';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

const sheet = retailTextures().find((texture) => texture.path === 'Textures/Profbtns.pcx');
const sheetBytes = encodePcx({ width: sheet.picture.width, height: sheet.picture.height, indices: sheet.picture.indices, palette: sheet.palette });

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
  await page.setViewportSize({ width: 1280, height: 960 });
  await page.evaluate(async ({ origin, sheet64 }) => {
    const classic = await import(`${origin}/web/classic/index.js`);
    const { ClassicStage } = await import(`${origin}/web/classic/stage/index.js`);
    const { decodePcx, pcxToRgba } = await import(`${origin}/web/gamefiles/index.js`);
    const { rgbaCanvas } = await import(`${origin}/web/classic/kit/canvas-tools.js`);
    const bytes = Uint8Array.from(atob(sheet64), (c) => c.charCodeAt(0));
    const picture = decodePcx(bytes);
    const reads = [];
    const store = { read: async (path) => { reads.push(path); return path === 'Textures/Profbtns.pcx' ? bytes : undefined; } };
    const kitStub = { loaded: () => ({ canvas: rgbaCanvas(pcxToRgba(picture), picture.width, picture.height) }) };
    const pixel = (canvas, x, y) => [...canvas.getContext('2d').getImageData(x, y, 1, 1).data];
    window.lab = { classic, ClassicStage, store, reads, kitStub, pixel };
  }, { origin: MODULE_ORIGIN, sheet64: Buffer.from(sheetBytes).toString('base64') });
});

after(async () => {
  await browser?.close();
});

const run = (body) => page.evaluate(`(async () => { ${body} })()`);

describe('ClassicStage', () => {
  test('a click where two regions overlap goes to the later one; repaints coalesce', async () => {
    const out = await run(`
      const stage = new lab.ClassicStage({ cache: true });
      stage.mount(document.body);
      const clicks = [];
      let paints = 0;
      stage.show({ render(ctx, s) {
        paints += 1;
        s.region({ id: 'under', rect: { x: 100, y: 100, w: 100, h: 100 }, onClick: () => clicks.push('under') });
        s.region({ id: 'over', rect: { x: 150, y: 150, w: 100, h: 100 }, onClick: () => clicks.push('over') });
      } });
      const at = stage.toClient({ x: 160, y: 160, w: 0, h: 0 });
      const paintsBefore = paints;
      stage.invalidate(); stage.invalidate(); stage.invalidate();
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const coalesced = paints - paintsBefore;
      dispatchEvent(new PointerEvent('pointerdown', { button: 0, clientX: at.left, clientY: at.top, bubbles: true }));
      const under = stage.toClient({ x: 110, y: 110, w: 0, h: 0 });
      dispatchEvent(new PointerEvent('pointerdown', { button: 0, clientX: under.left, clientY: under.top, bubbles: true }));
      const ids = stage.hitAreas().map((area) => area.id);
      stage.dispose();
      dispatchEvent(new PointerEvent('pointerdown', { button: 0, clientX: at.left, clientY: at.top, bubbles: true }));
      return { clicks, coalesced, ids, global: globalThis.cvClassicStage === undefined, inPage: document.querySelector('.classic-stage') === null };
    `);
    assert.deepEqual(out.clicks, ['over', 'under'], 'after dispose no listener is left to click');
    assert.equal(out.coalesced, 1);
    assert.deepEqual(out.ids, ['under', 'over']);
    assert.equal(out.global, true);
    assert.equal(out.inPage, true);
  });

  test('the page\'s stage handle goes back to the stage below when a stage over it is disposed', async () => {
    const out = await run(`
      const screens = new lab.ClassicStage();
      const hud = new lab.ClassicStage({ passThrough: true });
      const whileOver = globalThis.cvClassicStage === hud;
      hud.dispose();
      const afterOver = globalThis.cvClassicStage === screens;
      hud.dispose();
      const disposedTwice = globalThis.cvClassicStage === screens;
      screens.dispose();
      return { whileOver, afterOver, disposedTwice, last: globalThis.cvClassicStage === undefined };
    `);
    assert.deepEqual(out, { whileOver: true, afterOver: true, disposedTwice: true, last: true });
  });

  test('a theme change reads the theme colours again and repaints; a team colour change repaints', async () => {
    const out = await run(`
      let refreshed = 0;
      const kit = { refreshColours: () => { refreshed += 1; }, onChange: () => () => {}, colours: {}, art: null };
      const stage = new lab.ClassicStage({ cache: true, kit });
      stage.mount(document.body);
      let paints = 0;
      stage.show({ render() { paints += 1; } });
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const start = paints;
      document.documentElement.dataset.theme = 'light';
      await frame();
      const afterTheme = { refreshed, paints: paints - start };
      lab.classic.setTeamColourSettings({ teamColours: 'safe' });
      await frame();
      const afterTeams = paints - start - afterTheme.paints;
      lab.classic.setTeamColourSettings({ teamColours: 'normal' });
      stage.dispose();
      document.documentElement.dataset.theme = 'dark';
      await frame();
      return { afterTheme, afterTeams, afterDispose: refreshed };
    `);
    assert.deepEqual(out.afterTheme, { refreshed: 1, paints: 1 });
    assert.equal(out.afterTeams, 1);
    assert.equal(out.afterDispose, 1, 'a disposed stage no longer watches the theme');
  });

  test('a burst of art and font events is painted once, in full', async () => {
    const out = await run(`
      const stage = new lab.ClassicStage({ cache: true });
      stage.mount(document.body);
      let paints = 0;
      stage.show({ render(ctx) { paints += 1; ctx.fillStyle = '#123456'; ctx.fillRect(0, 0, 10, 10); } });
      stage.repaint();
      const before = { paints, drawn: stage.recorder.stats.drawn };
      for (let i = 0; i < 5; i++) dispatchEvent(new Event('cv-classic-art'));
      dispatchEvent(new Event('cv-classic-fonts'));
      const during = paints - before.paints;
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const out = { during, after: paints - before.paints, drawn: stage.recorder.stats.drawn - before.drawn };
      stage.dispose();
      return out;
    `);
    assert.deepEqual(out, { during: 0, after: 1, drawn: 1 }, 'one paint, drawn rather than skipped although the frame is the same');
  });

  test('painting without the recorder starts clear too', async () => {
    const out = await run(`
      const stage = new lab.ClassicStage({ cache: false });
      stage.mount(document.body);
      stage.show({ render(ctx) { ctx.fillStyle = '#f00'; ctx.fillRect(10, 10, 20, 20); } });
      const before = lab.pixel(stage.canvas, 30, 30);
      stage.show({ render() {} });
      const after = lab.pixel(stage.canvas, 30, 30);
      stage.dispose();
      return { before, after };
    `);
    assert.deepEqual(out.before, [255, 0, 0, 255]);
    assert.deepEqual(out.after, [0, 0, 0, 0]);
  });

  test('inputs over the picture hold text only', async () => {
    const out = await run(`
      const stage = new lab.ClassicStage({});
      stage.mount(document.body);
      const input = stage.input({ x: 10, y: 20, w: 100, h: 16 }, { name: 'account', maxlength: 20, autocomplete: 'off' });
      input.value = '<b>Ayla</b>';
      const password = stage.input({ x: 10, y: 40, w: 100, h: 16 }, { type: 'password' });
      password.value = 'secret';
      const shown = [stage.inputText(input, 0, 1000), stage.inputText(password, 0, 1000)];
      const markup = document.querySelectorAll('.classic-layer b').length;
      const count = document.querySelectorAll('.classic-input').length;
      stage.clearInputs();
      const left = document.querySelectorAll('.classic-input').length;
      stage.dispose();
      return { shown, markup, count, left, name: input.getAttribute('name') };
    `);
    assert.deepEqual(out.shown, ['<b>Ayla</b>', '******']);
    assert.equal(out.markup, 0);
    assert.equal(out.count, 2);
    assert.equal(out.left, 0);
    assert.equal(out.name, 'account');
  });
});

describe('FeatIcons', () => {
  test('tiers clamp to 1 and 5; grey icons are cached apart; an image not in the list stays a badge', async () => {
    const out = await run(`
      let asked = 0;
      const icons = new lab.classic.FeatIcons(lab.store, { imageFrames: { frame: async () => { asked += 1; return null; } } });
      const ring = (canvas) => lab.pixel(canvas, 1, 32);
      const high = icons.icon('badge:crown', 9, 64);
      const top = icons.icon('badge:crown', 5, 64);
      const low = icons.icon('badge:crown', 0, 64);
      const first = icons.icon('badge:crown', 1, 64);
      const grey = icons.icon('badge:crown', 5, 64, true);
      const image = icons.icon('image:Nowhere', 2, 48);
      await new Promise((resolve) => setTimeout(resolve, 20));
      const imageAgain = icons.icon('image:Nowhere', 2, 48);
      icons.icon('image:Nowhere', 3, 48);
      await new Promise((resolve) => setTimeout(resolve, 20));
      const g = ring(grey);
      return {
        high: ring(high), top: ring(top), low: ring(low), first: ring(first), sameGrey: grey === icons.icon('badge:crown', 5, 64, true),
        greyIsGrey: g[0] === g[1] && g[1] === g[2], apart: grey !== top, asked, sameImage: image !== imageAgain,
        tier: icons.tierColour(9),
      };
    `);
    assert.deepEqual(out.high, out.top);
    assert.deepEqual(out.low, out.first);
    assert.notDeepEqual(out.high, out.low);
    assert.equal(out.sameGrey, true);
    assert.equal(out.greyIsGrey, true);
    assert.equal(out.apart, true);
    assert.equal(out.asked, 1, 'the miss is kept');
    assert.equal(out.tier, '#c77dff');
  });

  test('a retail class glyph comes from the class sheet once it loads; listeners are told', async () => {
    const out = await run(`
      const icons = lab.classic.featIconsFor(lab.store);
      let told = 0;
      icons.onReady(() => { told += 1; });
      const early = icons.icon('class:0', 3, 90);
      await new Promise((resolve) => setTimeout(resolve, 50));
      const late = icons.icon('class:0', 3, 90);
      const bard = icons.icon('class:6', 3, 90);
      return { told, replaced: early !== late, same: lab.classic.featIconsFor(lab.store) === icons, centre: lab.pixel(late, 45, 45), bardCentre: lab.pixel(bard, 45, 50), reads: lab.reads.filter((p) => p === 'Textures/Profbtns.pcx').length };
    `);
    assert.equal(out.same, true);
    assert.equal(out.told, 1);
    assert.equal(out.replaced, true, 'the icon drawn before the art arrived is dropped');
    assert.equal(out.reads, 1);
    assert.notDeepEqual(out.centre.slice(0, 3), [11, 21, 34], 'the glyph, not the bare disc');
    assert.equal(out.bardCentre[3], 255);
  });
});

/** A fake install's image list: a crown in red, a picture that arrives late, one whose colour table is missing. */
function imageListFiles() {
  const frame = { columns: Array.from({ length: 10 }, () => ({ top: 0, pixels: Array(12).fill(7) })) };
  const cim = encodeCim({ frames: [frame] });
  const files = {
    'Image.dat': new TextEncoder().encode(iniText({
      imagedefs: { numimages: 3 },
      image1: { name: 'Crown.cim', color_table: 5 },
      image2: { name: 'Later.cim', color_table: 5 },
      image3: { name: 'Odd.cim', color_table: 9 },
      image4: { name: 'Walker.cim', color_table: 5, wpixels: 10, hpixels: 12, numviews: 1, imageseq: '0, 1', numinseq: 2 },
    })),
    'Color.dat': new TextEncoder().encode(iniText({ color_tables: { 5: 'gold.col', 9: 'bad.col' } })),
    'LIGHT/GOLD.COL': encodeCol(makePalette((i) => (i === 7 ? [240, 8, 8] : [0, 0, 0]))),
    'IMAGES/CROWN.CIM': cim,
    'IMAGES/LATER.CIM': cim,
    'IMAGES/ODD.CIM': cim,
    'IMAGES/WALKER.CIM': encodeCim({ frames: [
      { columns: Array.from({ length: 4 }, () => ({ top: 2, pixels: Array(10).fill(7) })) },
      { columns: Array.from({ length: 6 }, () => ({ top: 0, pixels: Array(12).fill(7) })) },
    ] }),
  };
  return Object.fromEntries(Object.entries(files).map(([path, bytes]) => [path, Buffer.from(bytes).toString('base64')]));
}

describe('FeatIcons from the game\'s image list', () => {
  test('an entry draws its first frame in its own colour table; a late picture is asked for again; a failed colour table waits', async () => {
    const out = await page.evaluate(async ({ origin, files }) => {
      const { FeatIcons } = await import(`${origin}/web/classic/index.js`);
      const { FetchFailure } = await import(`${origin}/web/gamefiles/index.js`);
      const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const reads = {};
      let clock = 0;
      const store = {
        async read(path) {
          reads[path] = (reads[path] ?? 0) + 1;
          if (path === 'IMAGES/LATER.CIM' && reads[path] === 1) throw new FetchFailure('the server could not be reached', 'connection');
          return files[path] ? bytes(files[path]) : undefined;
        },
      };
      const icons = new FeatIcons(store, { now: () => clock });
      let told = 0;
      icons.onReady(() => { told += 1; });
      const settle = () => new Promise((resolve) => setTimeout(resolve, 30));
      const centre = (canvas) => [...canvas.getContext('2d').getImageData(24, 24, 1, 1).data];
      const ask = () => ['image:Crown', 'image:Later', 'image:Odd'].map((key) => icons.icon(key, 2, 48));
      const early = ask().map(centre);
      await settle();
      const second = ask().map(centre);
      clock += 300;
      ask();
      await settle();
      const third = ask().map(centre);
      clock += 1000;
      ask();
      await settle();
      const oddReads = reads['LIGHT/BAD.COL'] ?? 0;
      clock += 20000;
      ask();
      await settle();
      return { early, second, third, told, laterReads: reads['IMAGES/LATER.CIM'], oddReads, oddLater: reads['LIGHT/BAD.COL'] ?? 0, lists: reads['Image.dat'] };
    }, { origin: MODULE_ORIGIN, files: imageListFiles() });
    const red = (pixel) => pixel[0] > 200 && pixel[1] < 40 && pixel[2] < 40;
    assert.ok(!red(out.early[0]), 'before the picture arrives, the badge');
    assert.ok(red(out.second[0]), `the crown in its colour table: ${out.second[0]}`);
    assert.ok(!red(out.second[1]), 'the late picture is not there yet');
    assert.ok(red(out.third[1]), 'asked again after 250 ms, it arrived');
    assert.equal(out.laterReads, 2);
    assert.ok(!red(out.third[2]), 'no colour table: the badge');
    assert.equal(out.oddReads, 1, 'a failed colour table is not read again within 20 seconds');
    assert.equal(out.oddLater, 2, 'and is read again after them');
    assert.equal(out.lists, 1, 'the image list is read once');
    assert.ok(out.told >= 2);
  });
});

test('a body preview of an image-list entry is sized to the box of its walk frames and walks by the clock', async () => {
  const out = await page.evaluate(async ({ origin, files }) => {
    const { BodyPreview, gameImageFrames } = await import(`${origin}/web/classic/index.js`);
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const store = { read: async (path) => (files[path] ? bytes(files[path]) : undefined) };
    const frames = gameImageFrames(store);
    const preview = new BodyPreview({ frames, image: 'Walker', label: 'Walker', walk: true, now: () => 0 });
    const missing = new BodyPreview({ frames, image: 'Nobody', label: 'Nobody' });
    await new Promise((resolve) => setTimeout(resolve, 50));
    const target = document.createElement('canvas');
    target.width = 20;
    target.height = 20;
    const ctx = target.getContext('2d');
    const column = (x) => [...ctx.getImageData(x, 0, 1, 20).data].filter((_, i) => i % 4 === 3).map((a) => (a ? 1 : 0)).join('');
    preview.drawInto(ctx, 0, 0, 0);
    const first = [column(0), column(1), column(5)];
    ctx.clearRect(0, 0, 20, 20);
    preview.drawInto(ctx, 0, 0, 160);
    const second = [column(0), column(5)];
    preview.dispose();
    missing.dispose();
    return { size: [preview.canvas.width, preview.canvas.height], missing: [missing.canvas.width, missing.canvas.height], first, second, colour: [...ctx.getImageData(2, 5, 1, 1).data] };
  }, { origin: MODULE_ORIGIN, files: imageListFiles() });
  assert.deepEqual(out.size, [6, 12], 'the union of a 4 by 10 and a 6 by 12 frame, centred');
  assert.deepEqual(out.missing, [1, 1]);
  const rows = (from, to) => Array.from({ length: 20 }, (_, y) => (y >= from && y < to ? 1 : 0)).join('');
  assert.deepEqual(out.first, [rows(0, 0), rows(2, 12), rows(0, 0)], 'frame 0: four columns from the second, two rows down');
  assert.deepEqual(out.second, [rows(0, 12), rows(0, 12)], 'frame 1 after 160 ms: six columns, full height');
  assert.ok(out.colour[0] > 230 && out.colour[1] < 16 && out.colour[2] < 16 && out.colour[3] === 255, `in its own colour table: ${out.colour}`);
});

describe('class buttons and body preview', () => {
  test('the new classes\' buttons are drawn from the class sheet, selected and not', async () => {
    const out = await run(`
      const canvas = document.createElement('canvas');
      canvas.width = 300; canvas.height = 100;
      const ctx = canvas.getContext('2d');
      lab.classic.drawGodClassButton(ctx, lab.kitStub, 0, 0, true);
      lab.classic.drawDruidClassButton(ctx, lab.kitStub, 100, 0, false);
      lab.classic.drawBardClassButton(ctx, lab.kitStub, 200, 0, true);
      const none = document.createElement('canvas').getContext('2d');
      lab.classic.drawBardClassButton(none, { loaded: () => null }, 0, 0, true);
      const hash = (x) => { const d = ctx.getImageData(x, 0, 90, 90).data; let h = 0; for (const v of d) h = (Math.imul(h, 31) + v) | 0; return h; };
      return { god: lab.pixel(canvas, 45, 55), druid: lab.pixel(canvas, 145, 40), bard: lab.pixel(canvas, 245, 28), hashes: [hash(0), hash(100), hash(200)], empty: [...none.getImageData(0, 0, 1, 1).data] };
    `);
    for (const key of ['god', 'druid', 'bard']) assert.equal(out[key][3], 255, key);
    assert.equal(new Set(out.hashes).size, 3, 'three different buttons');
    assert.deepEqual(out.empty, [0, 0, 0, 0], 'nothing before the sheet is there');
  });

  test('a body preview without character art draws nothing; with art it is sized to the tight box and walks by the clock', async () => {
    const out = await run(`
      const { BodyPreview } = lab.classic;
      const empty = new BodyPreview({ frames: null, image: 'Body', label: 'Ayla, a Cleric' });
      const art = {
        walkFrames: 4, declaredHeight: 20,
        frame: (direction, index) => {
          const image = document.createElement('canvas'); image.width = 10 + index; image.height = 40;
          image.getContext('2d').fillRect(0, 0, image.width, 40);
          return { image, x: -5 - direction, y: -40, w: image.width, h: 40 };
        },
      };
      const preview = new BodyPreview({ frames: { art: async () => art }, image: 'Body', look: 'plain', label: 'Statue', walk: true, scale: 2, now: () => 0 });
      await new Promise((resolve) => setTimeout(resolve, 20));
      const poses = [0, 159, 160, 650].map((now) => preview.pose(now).frame);
      preview.dispose();
      return { emptySize: [empty.canvas.width, empty.canvas.height], role: empty.canvas.getAttribute('role'), label: empty.canvas.getAttribute('aria-label'), className: empty.canvas.className,
        size: [preview.canvas.width, preview.canvas.height], css: preview.canvas.style.width, poses };
    `);
    assert.deepEqual(out.emptySize, [1, 1]);
    assert.equal(out.role, 'img');
    assert.equal(out.label, 'Ayla, a Cleric');
    assert.equal(out.className, 'body-preview');
    // x from -16 (direction 11) to -5 + 13 (frame 3): 24 wide, 40 high; density 40 / 20 = 2
    assert.deepEqual(out.size, [24, 40]);
    assert.equal(out.css, '24px');
    assert.deepEqual(out.poses, [0, 0, 1, 0]);
  });
});
