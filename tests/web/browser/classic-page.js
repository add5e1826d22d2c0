// A browser page on the Classic screens: opened in an interface mode, signed in on the Classic
// dialog, and a screenshot once the stage has settled.
import { stageRegion } from './classic-stage-clicks.js';
import { carryGameSocket, watchedPage } from './serve.js';

/**
 * A page that opens in an interface mode (set once, so that a switch the test makes stays).
 * In a browser the page's game socket is carried to the fake game server.
 * @param {any} harness from `startBrowserHarness`
 * @param {{ mode: string, viewport: { width: number, height: number }, origin?: string, initScript?: () => void }} options
 *   `initScript` runs in the page before its own scripts
 */
export async function openClassicPage(harness, { mode, viewport, origin = harness.browserOrigin, initScript }) {
  const watched = await watchedPage(harness.browser, { viewport }, null);
  await watched.context.addInitScript((chosen) => {
    if (!sessionStorage.getItem('cv.test.mode')) {
      localStorage.setItem('cv.ui', chosen);
      sessionStorage.setItem('cv.test.mode', '1');
    }
  }, mode);
  if (initScript) await watched.context.addInitScript(initScript);
  if (origin === harness.browserOrigin) await carryGameSocket(watched.page, harness.server.wsOrigin);
  await watched.page.goto(`${origin}/`);
  return watched;
}

/** Signs in on the Classic sign-in dialog and waits for the study. @param {import('playwright-core').Page} page @param {string} name */
export async function signInClassic(page, name) {
  const account = page.locator('.classic-layer input[name="username"]');
  await account.waitFor({ timeout: 20000 });
  await account.fill(name);
  await page.locator('.classic-layer input[name="password"]').fill('throwaway');
  await page.locator('.classic-layer input[name="password"]').press('Enter');
  await stageRegion(page, 'statue-0');
}

/** Lets the stage settle and keeps a screenshot. @param {import('playwright-core').Page} page @param {string} path */
export async function stageShot(page, path) {
  await page.evaluate(async () => {
    await document.fonts.ready;
    globalThis.cvClassicStage?.repaint();
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
  await page.screenshot({ path });
}
