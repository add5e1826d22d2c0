// Serves the repository's own files to a browser context under a made-up origin, so harness
// pages load the web client's modules as they are, with no server.
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { root } from '../../browser/serve.js';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.json': 'application/json' };

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin such as "http://hud.test"
 */
export async function routeRepository(context, origin) {
  await context.route(`${origin}/**`, async (route) => {
    const path = normalize(decodeURIComponent(new URL(route.request().url()).pathname)).replace(/^\/+/, '');
    if (path.startsWith('..')) return route.fulfill({ status: 403, body: 'outside the repository' });
    try {
      const body = await readFile(join(root, path));
      return route.fulfill({ status: 200, contentType: TYPES[extname(path)] ?? 'application/octet-stream', body });
    } catch {
      return route.fulfill({ status: 404, body: 'not found' });
    }
  });
  await context.route((url) => url.origin !== origin, (route) => route.abort());
}
