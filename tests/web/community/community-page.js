// A blank page of cv-serve's origin for the community page tests: the web modules of the
// checkout under a path of the page's own origin (Playwright routing), the style sheets, and
// a session signed in to the fake game server as "Ayla".
import { existsSync, readFileSync } from 'node:fs';
import { join, normalize } from 'node:path';
import { carryGameSocket, root, watchedPage } from '../browser/serve.js';

const MODULES = '/__community-under-test/';
const TYPES = { '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.ttf': 'font/ttf' };

/**
 * A blank page of the shell's origin that has the web modules, the community style sheet and
 * a signed-in `GameClient` as `globalThis.client`.
 * @param {Awaited<ReturnType<typeof import('../browser/serve.js').startBrowserHarness>>} harness
 * @param {string} origin
 * @param {{ styles?: string[], viewport?: { width: number, height: number } }} [options] style sheets under web/
 */
export async function signedInPage(harness, origin, { styles = ['community/community.css'], viewport = { width: 1100, height: 800 } } = {}) {
  const { context, page, problems } = await watchedPage(harness.browser, { viewport });
  await carryGameSocket(page, harness.server.wsOrigin);
  await page.route(`${origin}${MODULES}**`, (route) => {
    const name = normalize(decodeURIComponent(new URL(route.request().url()).pathname.slice(MODULES.length)));
    if (name === 'blank.html') {
      return route.fulfill({ status: 200, contentType: 'text/html', body: `<!doctype html><meta charset="utf-8">${styles.map((sheet) => `<link rel="stylesheet" href="${MODULES}${sheet}">`).join('')}<title>community</title><body></body>` });
    }
    const type = TYPES[name.slice(name.lastIndexOf('.'))];
    const file = join(root, 'web', name);
    if (!type || name.startsWith('..') || !existsSync(file)) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ status: 200, contentType: type, body: readFileSync(file) });
  });
  await page.goto(`${origin}${MODULES}blank.html`);
  await page.evaluate(async (modules) => {
    const session = await import(`${modules}session/index.js`);
    globalThis.community = await import(`${modules}community/index.js`);
    globalThis.prefs = (await import(`${modules}shell/pref-store.js`)).prefStore;
    const client = new session.GameClient(`ws://${location.host}/ws`);
    await client.login('Ayla', 'secret');
    globalThis.client = client;
  }, MODULES);
  return { context, page, problems };
}

