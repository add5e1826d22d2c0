// The web client's source folder over HTTP on a free loopback port, for page tests that load
// single modules into headless Chromium without a build.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';
import { root } from '../browser/serve.js';

const TYPES = { '.js': 'text/javascript', '.html': 'text/html', '.css': 'text/css', '.png': 'image/png', '.woff2': 'font/woff2' };
const BLANK = '<!doctype html><html><head><meta charset="utf-8"></head><body></body></html>';

/** Serves web/ (and an empty page at "/"); `extra` answers other paths first. */
export async function startWebServer(extra = async () => false) {
  const web = join(root, 'web');
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? '/', 'http://web.test').pathname);
    if (await extra(request, response, path)) return;
    if (path === '/') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(BLANK);
      return;
    }
    const file = normalize(join(web, path));
    if (!file.startsWith(web)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }) };
}

/** Headless Chromium with one page on the server's empty page. @param {string} origin */
export async function openPage(origin, viewport = { width: 800, height: 600 }) {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const page = await browser.newPage({ viewport });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/`);
  return { browser, page, problems };
}
