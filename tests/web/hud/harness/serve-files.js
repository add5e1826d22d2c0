// A loopback file server for the harness pages: the web client's modules as they are in the
// tree and a harness with its fixtures (the HUD's unless other folders are named), nothing
// else; `answer` may answer a request first.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../../../', import.meta.url));
const SERVED = ['web/', 'tests/web/hud/', 'tests/web/session/fake-clock.js'];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

/**
 * @param {{ served?: string[], answer?: (request: import('node:http').IncomingMessage, response: import('node:http').ServerResponse) => Promise<boolean> }} [options]
 * @returns {Promise<{ origin: string, close: () => Promise<void> }>}
 */
export async function serveFiles({ served = SERVED, answer = async () => false } = {}) {
  const server = createServer(async (request, response) => {
    if (await answer(request, response)) return;
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname)).replace(/^[/\\]+/, '');
    const allowed = served.some((folder) => path.startsWith(folder)) && !path.split(sep).includes('..') && !path.includes('node_modules');
    try {
      if (!allowed) throw new Error('not served');
      const body = await readFile(join(root, path));
      response.writeHead(200, { 'content-type': TYPES[extname(path)] ?? 'application/octet-stream', 'cache-control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
