// Atlases decoded and cut in headless Chromium: PNG and WebP through the browser's own
// decoder without premultiplied alpha, the "fx-decode" worker against the page's own cut,
// and a browser without off-screen canvases cutting on the page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { picture, png } from '../../fixtures/art/png.js';
import { spellFxPack } from '../../fixtures/art/spell-fx-pack.js';
import { launchChromium, modulePage } from '../browser/module-page.js';

let browser;
let page;

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
});

after(async () => {
  await browser?.close();
});

const WIDTH = 24;
const HEIGHT = 10;
const rgba = picture(WIDTH, HEIGHT, (x, y) => [(x * 10) % 256, (y * 25) % 256, 77, x < 4 ? 0 : x < 8 ? 64 : 255]);

describe('atlas decoding and cutting in Chromium', () => {
  test('a PNG decodes to its RGBA: alpha kept, opaque texels exact, the canvas\'s rounding only where alpha is partial', async () => {
    const decoded = await page.evaluate(async (bytes) => {
      const { decodeAtlas } = await import('/web/art/index.js');
      const atlas = await decodeAtlas(new Uint8Array(bytes), 'png');
      return { width: atlas.width, height: atlas.height, rgba: [...atlas.rgba] };
    }, [...png(WIDTH, HEIGHT, rgba)]);
    assert.deepEqual([decoded.width, decoded.height], [WIDTH, HEIGHT]);
    for (let i = 0; i < rgba.length; i += 4) {
      const alpha = rgba[i + 3];
      assert.equal(decoded.rgba[i + 3], alpha, `alpha of texel ${i / 4}`);
      if (alpha === 0) continue;
      for (let c = 0; c < 3; c++) {
        const off = Math.abs(decoded.rgba[i + c] - rgba[i + c]);
        assert.ok(alpha === 255 ? off === 0 : off <= 4, `channel ${c} of texel ${i / 4}: ${decoded.rgba[i + c]} for ${rgba[i + c]}`);
      }
    }
  });

  test('a WebP made by Chromium\'s canvas decodes at its size', async () => {
    const decoded = await page.evaluate(async () => {
      const { decodeAtlas } = await import('/web/art/index.js');
      const canvas = new OffscreenCanvas(16, 8);
      const context = canvas.getContext('2d');
      context.fillStyle = '#ff0000';
      context.fillRect(0, 0, 8, 8);
      context.fillStyle = '#0000ff';
      context.fillRect(8, 0, 8, 8);
      const blob = await canvas.convertToBlob({ type: 'image/webp', quality: 1 });
      const atlas = await decodeAtlas(new Uint8Array(await blob.arrayBuffer()), 'webp');
      return { width: atlas.width, height: atlas.height, left: [...atlas.rgba.slice(4 * 17, 4 * 18)], right: [...atlas.rgba.slice(4 * 28, 4 * 29)] };
    });
    assert.deepEqual([decoded.width, decoded.height], [16, 8]);
    assert.ok(decoded.left[0] > 230 && decoded.left[2] < 25, `red: ${decoded.left}`);
    assert.ok(decoded.right[2] > 230 && decoded.right[0] < 25, `blue: ${decoded.right}`);
  });

  test('the fx-decode worker cuts exactly what the page cuts', async () => {
    const same = await page.evaluate(async (bytes) => {
      const { DecodeWorkerClient, makeFxDecodeWorker } = await import('/web/art/decode-worker-client.js');
      const { cutFrame, frameLevels, decodeAtlas } = await import('/web/art/index.js');
      const atlas = { bytes: new Uint8Array(bytes), codec: 'png', width: 24, height: 10 };
      const jobs = [
        { x: 0, y: 0, cw: 24, ch: 10, w: 24, h: 10, ox: 0, oy: 0, light: 1, intensity: 1, scale: 4 },
        { x: 5, y: 1, cw: 9, ch: 7, w: 16, h: 16, ox: 3, oy: 5, light: 1.7, intensity: 0.6, scale: 2 },
      ];
      const client = new DecodeWorkerClient(makeFxDecodeWorker);
      const fromWorker = await client.cut({ atlas, jobs, low: false });
      const decoded = await decodeAtlas(atlas.bytes, 'png');
      const onPage = jobs.map((job) => {
        const frame = cutFrame(decoded, job.x, job.y, job.cw, job.ch, job.w, job.h, job.ox, job.oy, job.light, job.intensity);
        frame.levels = frameLevels(frame, job.scale).slice(1);
        return frame;
      });
      const flat = (frame) => JSON.stringify([frame.w, frame.h, frame.ox, frame.oy, frame.cw, frame.ch, [...frame.rgba], [...frame.inten], [...frame.top], [...frame.bottom], (frame.levels ?? []).map(flat)]);
      client.dispose();
      return { equal: fromWorker.map(flat).join() === onPage.map(flat).join(), levels: fromWorker.map((frame) => frame.levels.length), stats: client.stats };
    }, [...png(WIDTH, HEIGHT, rgba)]);
    assert.equal(same.equal, true);
    assert.deepEqual(same.levels, [2, 1]);
    assert.equal(same.stats.done, 1);
  });

  test('without off-screen canvases there is no worker, and a spell-effect pack cuts on the page', async () => {
    const cut = await page.evaluate(async (bytes) => {
      delete globalThis.OffscreenCanvas;
      const { decodeWorkerSupported, pageDecodeWorkerClient } = await import('/web/art/decode-worker-client.js');
      const { readSpellFxPack } = await import('/web/art/spell-fx-pack.js');
      const { decodeAtlas } = await import('/web/art/index.js');
      const pack = readSpellFxPack(new Uint8Array(bytes), decodeAtlas, undefined);
      await pack.warm();
      return { supported: decodeWorkerSupported(), client: pageDecodeWorkerClient() ?? null, wall: pack.wall(30, 5, 300, 0)?.rgba[0] & 255, failures: pack.failures };
    }, [...spellFxPack()]);
    assert.deepEqual(cut, { supported: false, client: null, wall: 70, failures: [] });
  });
});
