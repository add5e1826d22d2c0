import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { freshHome, start, visibleWindows, waitFor, closeAsWindowManager, withTimeout } from './desktop_harness.js';

// A live server that notes what the page asked the shell to forward.
function fakeLiveServer() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push({ url: request.url, desktop: request.headers['x-cv-desktop'] });
    if (request.url === '/auth/session') {
      response.writeHead(200, { 'content-type': 'application/json' });
      response.end(JSON.stringify({ enabled: false }));
      return;
    }
    response.writeHead(404, { 'content-type': 'text/plain' });
    response.end('no route');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, seen, origin: `http://127.0.0.1:${server.address().port}` })));
}

test('the program opens one window with the page, hands a second start over and ends on close', async () => {
  const live = await fakeLiveServer();
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const first = start(env);
  try {
    const [window] = await waitFor('the window "Corvantis"', async () => {
      const windows = await visibleWindows('Corvantis');
      return windows.length > 0 && windows;
    });
    await waitFor('the page to ask for its session through the app scheme',
      () => live.seen.find((r) => r.url === '/auth/session' && r.desktop === '0.2.26'));

    const second = start(env);
    const secondEnd = await withTimeout(second.ended, 10000, 'the second start to end');
    assert.equal(secondEnd.code, 0, second.output);
    assert.equal((await visibleWindows('Corvantis')).length, 1);
    assert.equal(first.exitCode, null, 'the first instance keeps running');

    await closeAsWindowManager(window);
    const firstEnd = await withTimeout(first.ended, 10000, 'the program to end after its window closed');
    assert.equal(firstEnd.code, 0, first.output);
  } finally {
    first.kill('SIGKILL');
    live.server.close();
  }
});
