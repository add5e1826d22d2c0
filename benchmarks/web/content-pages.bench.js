// The content pages: opening the what's-new viewer with the project's log and the guide (its
// controls built from the bindings) in headless Chromium through cv-serve, median and best of
// 30 opens, to the end of the click and to the next painted frame; and the sizes of the
// generated files in the web build, as written and brotli-compressed.
// Run after scripts/build: node benchmarks/web/content-pages.bench.js
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { root, startBrowserHarness } from '../../tests/web/browser/serve.js';

const OPENS = 30;

/** In the page: opens and closes an overlay from its button, timing each open. */
function timeOpens({ selector, opens }) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  return (async () => {
    const clicks = [];
    const painted = [];
    for (let i = 0; i < opens; i++) {
      const button = document.querySelector(selector);
      const start = performance.now();
      button.click();
      clicks.push(performance.now() - start);
      await frame();
      painted.push(performance.now() - start);
      if (!document.querySelector('.whats-new-overlay')) throw new Error(`${selector} opened nothing`);
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
      await frame();
    }
    return { clicks, painted };
  })();
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(2).padStart(7)} ms`;

const harness = await startBrowserHarness('pages-bench');
try {
  const page = await harness.browser.newPage({ viewport: { width: 1280, height: 800 } });
  await page.goto(`${harness.browserOrigin}/`);
  const whatsNew = '.login-links > button:has(.wn-dot)';
  await page.locator(whatsNew).waitFor();
  for (const [label, selector] of [["what's-new viewer", whatsNew], ['guide (controls built)', 'nav.login-links > button']]) {
    const { clicks, painted } = await page.evaluate(timeOpens, { selector, opens: OPENS });
    console.log(`${label.padEnd(24)} open: median ${ms(median(clicks))}, best ${ms(sorted(clicks)[0])}; `
      + `to the next frame: median ${ms(median(painted))}, best ${ms(sorted(painted)[0])}`);
  }
} finally {
  await harness.close();
}

const dist = join(root, 'build', 'shell', 'web-dist');
for (const file of ['whats-new.html', 'how-to-play.html', 'guide-start.html', 'whats-new.json', 'whats-new.css', 'how-to-play.css', 'guides.css']) {
  const bytes = readFileSync(join(dist, file));
  console.log(`${file.padEnd(24)} ${String(bytes.length).padStart(7)} bytes, ${String(brotliCompressSync(bytes).length).padStart(6)} compressed`);
}
