// A loopback server for the renderers' harness page: the web client's modules as they are in
// the tree, the harness itself, and the fake game files of a generated arena at "/game".
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { FakeGameFiles } from '../../../fakes/game-files.js';
import { harnessFiles } from '../harness-arena.js';

const root = fileURLToPath(new URL('../../../../', import.meta.url));
const SERVED = ['web/', 'tests/web/render/harness/'];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

/** @param {{ files?: Record<string, string | Uint8Array> }} [options] */
export async function serveRenderHarness({ files = harnessFiles() } = {}) {
  const game = new FakeGameFiles(files);
  const server = createServer(async (request, response) => {
    if (await game.answer(request, response)) return;
    const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://localhost').pathname)).replace(/^[/\\]+/, '');
    const allowed = SERVED.some((folder) => path.startsWith(folder)) && !path.split(sep).includes('..') && !path.includes('node_modules');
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
    origin: `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}`,
    game,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve(undefined));
    }),
  };
}
