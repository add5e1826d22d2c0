// The journey's browser form: a fresh page of headless Chromium on cv-serve, its game socket
// carried to the fake game server, walked through the steps.
import { join } from 'node:path';
import { carryGameSocket, root, watchedPage } from '../browser/serve.js';
import { runJourney } from './journey-run.js';
import { CLASSIC_LOCAL_SIGN_IN, LOCAL_SIGN_IN, prepareServer } from './journey-steps.js';
import { playwrightDriver } from './playwright-driver.js';

export const output = join(root, 'test-output', 'journey');

/**
 * @param {Awaited<ReturnType<typeof import('../browser/serve.js').startBrowserHarness>>} harness
 * @param {{ face: string, journey: (signIn: import('./journey-run.js').Step) => import('./journey-run.js').Step[], viewport: { width: number, height: number } }} options
 *   the journey's steps around the sign-in of a development server
 * @returns {Promise<{ marks: Map<string, number>, problems: string[] }>}
 */
export async function walkInBrowser(harness, { face, journey, viewport }) {
  const { server, browser, browserOrigin } = harness;
  server.signInRequired = false;
  const { played } = prepareServer(server, root);
  const { context, page, problems } = await watchedPage(browser, { viewport }, () => {
    localStorage.setItem('cv.view.threads', '1');
  });
  page.on('dialog', (dialog) => dialog.accept());
  await carryGameSocket(page, server.wsOrigin);
  try {
    const started = performance.now();
    await page.goto(`${browserOrigin}/?diag=1`);
    const { marks } = await runJourney(journey(face === 'modern' ? LOCAL_SIGN_IN : CLASSIC_LOCAL_SIGN_IN), { ui: playwrightDriver(page), server, form: 'browser', face, output, started });
    await played;
    return { marks, problems };
  } finally {
    await context.close();
  }
}
