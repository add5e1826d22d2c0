// Opens a page of the HUD's harness in headless Chromium over the loopback file server, and
// keeps the page's errors.
import { chromium } from 'playwright-core';
import { serveFiles } from './serve-files.js';

/**
 * @param {string} file the page, under tests/web/hud/harness/
 * @param {{ width: number, height: number }} viewport
 * @param {{ deviceScaleFactor?: number }} [options]
 */
export async function openHarnessPage(file, viewport, { deviceScaleFactor = 1 } = {}) {
  const files = await serveFiles();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const page = await browser.newPage({ viewport, deviceScaleFactor });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.goto(`${files.origin}/tests/web/hud/harness/${file}`);
  await page.waitForFunction(() => window.harness?.ready === true);
  return {
    page,
    problems,
    close: async () => {
      await browser.close();
      await files.close();
    },
  };
}
