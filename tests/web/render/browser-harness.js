// Headless Chromium on the renderers' harness page, for the browser tests and the benchmark.
import { chromium } from 'playwright-core';
import { serveRenderHarness } from './harness/serve.js';

/** Chromium runs WebGL2 on its software GL; the GPU renderer is created forced past the caveat. */
/** @param {{ viewport?: { width: number, height: number }, files?: Record<string, string | Uint8Array> }} [options] */
export async function openRenderHarness({ viewport = { width: 400, height: 300 }, files } = {}) {
  const server = await serveRenderHarness(files ? { files } : {});
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const page = await browser.newPage({ viewport });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${server.origin}/tests/web/render/harness/render.html`);
  await page.waitForFunction(() => window.harness?.ready === true);
  await page.evaluate(() => window.harness.load());
  return {
    page,
    problems,
    server,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

/** The share of pixels whose largest channel difference is above `limit`. */
export function shareOff(a, b, limit = 8) {
  let off = 0;
  for (let i = 0; i < a.length; i++) {
    const x = a[i] >>> 0;
    const y = b[i] >>> 0;
    const d = Math.max(Math.abs((x & 255) - (y & 255)), Math.abs(((x >>> 8) & 255) - ((y >>> 8) & 255)), Math.abs(((x >>> 16) & 255) - ((y >>> 16) & 255)));
    if (d > limit) off++;
  }
  return off / a.length;
}
