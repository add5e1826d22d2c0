// The canvas recorder on a real canvas in headless Chromium: which frames are skipped, drawn
// in part or in full, read back by the recorder's statistics and the canvas's pixels.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
  await page.evaluate(async (origin) => {
    const { CanvasRecorder, markStableCanvas } = await import(`${origin}/web/classic/recorder/index.js`);
    window.lab = {
      CanvasRecorder,
      markStableCanvas,
      make(options = {}) {
        const canvas = document.createElement('canvas');
        canvas.width = options.width ?? 400;
        canvas.height = options.height ?? 300;
        document.body.append(canvas);
        const recorder = new CanvasRecorder(canvas.getContext('2d', { willReadFrequently: true }), options);
        return { canvas, recorder };
      },
      frame(recorder, paint, force = false) {
        recorder.begin();
        paint(recorder.ctx);
        return recorder.end(force);
      },
      pixel(canvas, x, y) {
        return [...canvas.getContext('2d').getImageData(x, y, 1, 1).data];
      },
      mark(canvas, x, y) {
        const ctx = canvas.getContext('2d');
        ctx.fillStyle = '#ff00ff';
        ctx.fillRect(x, y, 1, 1);
      },
      stats: (recorder) => JSON.parse(JSON.stringify(recorder.stats)),
    };
  }, MODULE_ORIGIN);
});

after(async () => {
  await browser?.close();
});

/** @param {string} body the test's code; `lab` is in scope */
const run = (body) => page.evaluate(`(() => { ${body} })()`);

describe('recorder on a real canvas', () => {
  test('two identical frames: the second returns false and the canvas is not touched', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const paint = (ctx) => { ctx.fillStyle = '#204060'; ctx.fillRect(10, 10, 100, 50); ctx.font = '16px sans-serif'; ctx.fillText('Hello', 20, 100); };
      const first = lab.frame(recorder, paint);
      lab.mark(canvas, 300, 200);
      const second = lab.frame(recorder, paint);
      return { first, second, marker: lab.pixel(canvas, 300, 200), rect: lab.pixel(canvas, 50, 30), stats: lab.stats(recorder) };
    `);
    assert.equal(out.first, true);
    assert.equal(out.second, false);
    assert.deepEqual(out.marker, [255, 0, 255, 255], 'untouched');
    assert.deepEqual(out.rect, [32, 64, 96, 255]);
    assert.equal(out.stats.skipped, 1);
    assert.equal(out.stats.drawn, 1);
  });

  test('one changed text redraws only the union of its old and new boxes', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const paint = (text) => (ctx) => {
        ctx.fillStyle = '#336699'; ctx.fillRect(0, 0, 400, 300);
        ctx.fillStyle = '#ffffff'; ctx.font = '20px sans-serif';
        ctx.fillText('Static line', 10, 40);
        ctx.fillText(text, 10, 200);
      };
      lab.frame(recorder, paint('12:00'));
      lab.mark(canvas, 200, 40);
      lab.mark(canvas, 380, 280);
      const drew = lab.frame(recorder, paint('12:01'));
      return { drew, stats: lab.stats(recorder), farMarker: lab.pixel(canvas, 380, 280), staticMarker: lab.pixel(canvas, 200, 40), background: lab.pixel(canvas, 300, 200) };
    `);
    assert.equal(out.drew, true);
    assert.equal(out.stats.partial, 1);
    assert.ok(out.stats.leftOut >= 1, 'the static line is left out');
    assert.ok(out.stats.partialPixels > 0 && out.stats.partialPixels < 400 * 300 * 0.2, `repainted ${out.stats.partialPixels} pixels`);
    assert.deepEqual(out.farMarker, [255, 0, 255, 255], 'outside the changed box nothing is drawn');
    assert.deepEqual(out.staticMarker, [255, 0, 255, 255]);
  });

  test('thirteen small changes are redrawn as one union rectangle', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      const paint = (dy) => (ctx) => {
        ctx.fillStyle = '#000'; ctx.fillRect(0, 0, 400, 300);
        ctx.fillStyle = '#f00';
        for (let i = 0; i < 13; i++) ctx.fillRect(20 + i * 10, 20 + dy, 4, 4);
      };
      lab.frame(recorder, paint(0));
      lab.frame(recorder, paint(2));
      return lab.stats(recorder);
    `);
    assert.equal(out.partial, 1);
    // one box over the old and new places: x 19 to 145, y 19 to 27
    assert.equal(out.partialPixels, (145 - 19) * (27 - 19));
  });

  test('twelve changes stay twelve boxes', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      const paint = (dy) => (ctx) => { ctx.fillStyle = '#f00'; for (let i = 0; i < 6; i++) ctx.fillRect(20 + i * 30, 20 + dy, 4, 4); };
      lab.frame(recorder, paint(0));
      lab.frame(recorder, paint(2));
      return lab.stats(recorder);
    `);
    assert.equal(out.partialPixels, 6 * 6 * 6 * 2, 'each old and new box on its own');
  });

  test('changes over more than 55 % of the canvas are drawn in full', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      lab.frame(recorder, (ctx) => { ctx.fillStyle = '#111'; ctx.fillRect(0, 0, 300, 300); });
      lab.frame(recorder, (ctx) => { ctx.fillStyle = '#222'; ctx.fillRect(0, 0, 300, 300); });
      return lab.stats(recorder);
    `);
    assert.equal(out.partial, 0);
    assert.equal(out.drawn, 2);
  });

  test('a gradient fill makes the frame and the next one draw in full', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      const plain = (ctx) => { ctx.fillStyle = '#123'; ctx.fillRect(0, 0, 20, 20); };
      lab.frame(recorder, plain);
      lab.frame(recorder, (ctx) => { const g = ctx.createLinearGradient(0, 0, 10, 0); g.addColorStop(0, 'red'); g.addColorStop(1, 'blue'); ctx.fillStyle = g; ctx.fillRect(0, 0, 20, 20); });
      const after = lab.frame(recorder, plain);
      return { after, stats: lab.stats(recorder) };
    `);
    assert.equal(out.after, true, 'the frame after the gradient is drawn');
    assert.deepEqual(out.stats.volatile, { 'fillStyle-object': 1 });
    assert.equal(out.stats.partial, 0);
    assert.equal(out.stats.drawn, 3);
  });

  test('an image still loading is drawn in full and not remembered', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      const image = new Image();
      const paint = (ctx) => { ctx.fillRect(0, 0, 10, 10); ctx.drawImage(image, 0, 0); };
      lab.frame(recorder, paint);
      const again = lab.frame(recorder, paint);
      return { again, stats: lab.stats(recorder), shown: recorder.shown === null };
    `);
    assert.equal(out.again, true);
    assert.deepEqual(out.stats.volatile, { 'image-loading': 2 });
    assert.equal(out.shown, true);
  });

  test('an unmarked canvas is volatile by its tag; a marked one is remembered', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      const loose = document.createElement('canvas'); loose.width = 5; loose.height = 6;
      const tagged = document.createElement('canvas'); tagged.dataset.tag = 'portrait';
      const kept = lab.markStableCanvas(document.createElement('canvas'));
      lab.frame(recorder, (ctx) => ctx.drawImage(loose, 0, 0));
      lab.frame(recorder, (ctx) => ctx.drawImage(tagged, 0, 0));
      lab.frame(recorder, (ctx) => ctx.drawImage(kept, 0, 0));
      const again = lab.frame(recorder, (ctx) => ctx.drawImage(kept, 0, 0));
      return { again, volatile: recorder.stats.volatile };
    `);
    assert.deepEqual(out.volatile, { 'canvas:untagged 5x6': 1, 'canvas:portrait': 1 });
    assert.equal(out.again, false);
  });

  test('a method outside the known sets goes live: what was recorded is drawn, the rest goes straight on, the next frame is full', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      let read;
      lab.frame(recorder, (ctx) => {
        ctx.fillStyle = '#00ff00'; ctx.fillRect(0, 0, 50, 50);
        read = [...ctx.getImageData(10, 10, 1, 1).data];
        ctx.fillStyle = '#0000ff'; ctx.fillRect(100, 0, 50, 50);
      });
      const next = lab.frame(recorder, (ctx) => { ctx.fillStyle = '#0000ff'; ctx.fillRect(100, 0, 50, 50); });
      return { read, blue: lab.pixel(canvas, 120, 20), green: lab.pixel(canvas, 10, 10), next, stats: lab.stats(recorder) };
    `);
    assert.deepEqual(out.read, [0, 255, 0, 255], 'the recorded draws were on the canvas when it was read');
    assert.equal(out.stats.live, 1);
    assert.equal(out.next, true);
    assert.equal(out.stats.partial, 0);
    assert.deepEqual(out.green, [0, 0, 0, 0], 'the full frame after it starts clear');
    assert.deepEqual(out.blue, [0, 0, 255, 255]);
  });

  test('once live, the transform, the properties and text measures come from the canvas', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      let seen;
      lab.frame(recorder, (ctx) => {
        ctx.font = '10px sans-serif';
        ctx.getImageData(0, 0, 1, 1);
        ctx.setTransform(3, 0, 0, 3, 7, 0);
        ctx.font = '40px sans-serif';
        seen = { a: ctx.getTransform().a, e: ctx.getTransform().e, font: ctx.font, width: ctx.measureText('MMMM').width };
      });
      const probe = document.createElement('canvas').getContext('2d');
      probe.font = '40px sans-serif';
      return { seen, want: probe.measureText('MMMM').width };
    `);
    assert.equal(out.seen.a, 3);
    assert.equal(out.seen.e, 7);
    assert.equal(out.seen.font, '40px sans-serif');
    assert.equal(out.seen.width, out.want);
  });

  test('after a resize the next frame is drawn in full', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const paint = (ctx) => { ctx.fillStyle = '#f00'; ctx.fillRect(0, 0, 10, 10); };
      lab.frame(recorder, paint);
      canvas.width = 300;
      recorder.invalidateCanvas();
      const drew = lab.frame(recorder, paint);
      return { drew, red: lab.pixel(canvas, 5, 5) };
    `);
    assert.equal(out.drew, true);
    assert.deepEqual(out.red, [255, 0, 0, 255]);
  });

  test('measured text is cached by font and text, and forgotten when fonts change', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      lab.frame(recorder, (ctx) => { ctx.font = '12px serif'; ctx.measureText('abc'); ctx.measureText('abc'); ctx.font = '14px serif'; ctx.measureText('abc'); });
      recorder.fontsChanged();
      lab.frame(recorder, (ctx) => { ctx.font = '12px serif'; ctx.measureText('abc'); });
      return lab.stats(recorder);
    `);
    assert.equal(out.textHits, 1);
    assert.equal(out.textMisses, 3);
  });
});

describe('mends', () => {
  test('a memo run that changes the state stays inline, so later draws keep their colour', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const paint = (moved) => (ctx) => {
        recorder.memo('leaky', () => { ctx.fillStyle = '#ff0000'; ctx.fillRect(0, 0, 10, 10); });
        ctx.fillRect(200, 200, 10, 10);
        ctx.fillStyle = '#000000';
        recorder.memo('tidy', () => { ctx.save(); ctx.fillStyle = '#00ff00'; ctx.fillRect(50, 0, 10, 10); ctx.restore(); });
        ctx.fillRect(moved, 100, 10, 10);
      };
      lab.frame(recorder, paint(100));
      lab.frame(recorder, paint(120));
      return { keys: [...recorder.chunks.keys()].map((key) => key.split('\\u0001')[0]), later: lab.pixel(canvas, 205, 205), tidy: lab.pixel(canvas, 55, 5), moved: lab.pixel(canvas, 125, 105), old: lab.pixel(canvas, 105, 105), stats: lab.stats(recorder) };
    `);
    assert.deepEqual(out.keys, ['tidy'], 'only the run that leaves the state as it found it becomes a chunk');
    assert.deepEqual(out.later, [255, 0, 0, 255]);
    assert.deepEqual(out.tidy, [0, 255, 0, 255]);
    assert.deepEqual(out.moved, [0, 0, 0, 255]);
    assert.deepEqual(out.old, [0, 0, 0, 0], 'the old place is cleared by the partial replay');
    assert.equal(out.stats.partial, 1);
  });

  test('a memo chunk is reused in the next frame and its box counts as unchanged', async () => {
    const out = await run(`
      const { recorder } = lab.make();
      let ran = 0;
      const paint = (ctx) => recorder.memo('label', () => { ran += 1; ctx.save(); ctx.fillStyle = '#fff'; ctx.fillRect(0, 0, 30, 10); ctx.restore(); });
      lab.frame(recorder, paint);
      const second = lab.frame(recorder, paint);
      return { ran, second };
    `);
    assert.equal(out.ran, 1);
    assert.equal(out.second, false);
  });

  test('every frame starts clear: what the new frame leaves out is gone', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const image = new Image();
      lab.frame(recorder, (ctx) => { ctx.fillStyle = '#f00'; ctx.fillRect(0, 0, 40, 40); ctx.fillRect(60, 60, 20, 20); });
      lab.frame(recorder, (ctx) => { ctx.fillStyle = '#f00'; ctx.fillRect(0, 0, 40, 40); });
      const partly = lab.pixel(canvas, 70, 70);
      lab.frame(recorder, (ctx) => { ctx.fillStyle = '#f00'; ctx.fillRect(0, 0, 40, 40); ctx.fillRect(60, 60, 20, 20); });
      lab.frame(recorder, (ctx) => { ctx.drawImage(image, 0, 0); }, true);
      return { partly, full: lab.pixel(canvas, 10, 10), stats: lab.stats(recorder) };
    `);
    assert.deepEqual(out.partly, [0, 0, 0, 0], 'a partial replay clears the box of the draw that went');
    assert.deepEqual(out.full, [0, 0, 0, 0], 'a full frame whose only draw is a loading image leaves a clear canvas');
    assert.equal(out.stats.partial, 2);
  });

  test('a frame that calls reset is drawn in full', async () => {
    const out = await run(`
      const { canvas, recorder } = lab.make();
      const paint = (x) => (ctx) => { ctx.reset(); ctx.fillStyle = '#0f0'; ctx.fillRect(0, 0, 40, 40); ctx.fillRect(x, 200, 20, 20); };
      lab.frame(recorder, paint(300));
      lab.frame(recorder, paint(320));
      return { kept: lab.pixel(canvas, 10, 10), moved: lab.pixel(canvas, 335, 210), stats: lab.stats(recorder) };
    `);
    assert.equal(out.stats.partial, 0);
    assert.equal(out.stats.drawn, 2);
    assert.deepEqual(out.kept, [0, 255, 0, 255], 'the picture outside the change survives the reset');
    assert.deepEqual(out.moved, [0, 255, 0, 255]);
  });
});
