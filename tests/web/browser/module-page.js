// A blank page in headless Chromium that can import the repository's modules: the page's
// origin is answered by Playwright routing from the files of the checkout.
import { readFile } from 'node:fs/promises';
import { join, normalize } from 'node:path';
import { chromium } from 'playwright-core';
import { root } from './serve.js';

export const MODULE_ORIGIN = 'http://modules.test';

/** Debian's Chromium, headless. */
export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium' });
}

const TYPES = { '.js': 'text/javascript', '.html': 'text/html', '.json': 'application/json' };

/**
 * Opens a blank page whose origin serves the files under the checkout's `web/` and `tests/`.
 * @param {import('playwright-core').Browser} browser
 */
export async function modulePage(browser) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.route(`${MODULE_ORIGIN}/**`, async (route) => {
    const path = normalize(decodeURIComponent(new URL(route.request().url()).pathname));
    if (path === '/') {
      await route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>modules</title>' });
      return;
    }
    if (!/^\/(web|tests)\//.test(path) || path.includes('node_modules')) {
      await route.fulfill({ status: 404, body: 'not found' });
      return;
    }
    try {
      const body = await readFile(join(root, path));
      await route.fulfill({ status: 200, contentType: TYPES[path.slice(path.lastIndexOf('.'))] ?? 'application/octet-stream', body });
    } catch {
      await route.fulfill({ status: 404, body: 'not found' });
    }
  });
  await page.goto(`${MODULE_ORIGIN}/`);
  return { context, page, problems };
}
