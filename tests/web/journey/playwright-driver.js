// The journey's driver on a Playwright page: locators, the keyboard and the mouse, and the
// page's errors.
import { regionMiddle, stageHas } from './journey-steps.js';

/**
 * @param {import('playwright-core').Page} page
 * @returns {import('./journey-run.js').Driver}
 */
export function playwrightDriver(page) {
  let lastError = null;
  page.on('pageerror', (error) => { lastError = error.message; });
  page.on('console', (message) => {
    if (message.type() === 'error') lastError = message.text();
  });
  const find = (selector, hasText) => page.locator(selector, hasText === undefined ? {} : { hasText }).first();
  return {
    fill: (selector, text) => find(selector).fill(text),
    click: (selector, hasText) => find(selector, hasText).click(),
    async key(code, action = 'press') {
      await page.keyboard[action](code);
    },
    waitFor: (selector, { hasText, state = 'visible' } = {}) => find(selector, hasText).waitFor({ state }),
    evaluate: (run, arg) => page.evaluate(run, arg),
    async until(check, arg, what) {
      const deadline = Date.now() + 15000;
      for (;;) {
        try {
          await page.waitForFunction(check, arg, { polling: 50, timeout: Math.max(1, deadline - Date.now()) });
          return;
        } catch (error) {
          // A page that loads again ends the wait early: it starts again on the new page.
          if (Date.now() >= deadline || !/context was destroyed|navigation/i.test(error.message)) throw new Error(`${what}: ${error.message.split('\n')[0]}`);
        }
      }
    },
    region(id) {
      return this.until(stageHas, id, `the stage's region ${id}`);
    },
    noRegion(id) {
      return this.until((gone) => !globalThis.cvClassicStage?.regions.some((region) => region.id === gone), id, `the stage's region ${id} to go`);
    },
    async press(id) {
      await this.region(id);
      const { x, y } = await page.evaluate(regionMiddle, id);
      await page.mouse.click(x, y);
    },
    screenshot: async (path) => { await page.screenshot({ path }); },
    lastError: () => lastError,
  };
}
