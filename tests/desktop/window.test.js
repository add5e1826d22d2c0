import { test } from 'node:test';
import assert from 'node:assert/strict';
import { freshHome, start, visibleWindows, waitFor, closeAsWindowManager, withTimeout, fakeLiveServer } from './desktop_harness.js';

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
