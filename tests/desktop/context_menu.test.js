// The web view's own context menu: none on the page (its Back, Forward, Stop and Reload have no
// place in the game), the editing items in a text field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { freshHome, start, programWindows, waitFor, withTimeout, fakeLiveServer } from './desktop_harness.js';

const run = promisify(execFile);
const xdotool = (...args) => run('xdotool', args);

// The program's visible windows: the main window, and a menu while one is open.
async function shownWindows() {
  try {
    const { stdout } = await xdotool('search', '--onlyvisible', '--class', 'org.tindermoss.corvantis');
    return stdout.split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('the menu key in the focused text field shows the editing menu; a right click on the page shows none', async () => {
  // A development server's session answer: the page shows the local form, its account field focused.
  const live = await fakeLiveServer({ '/auth/session': { type: 'application/json', body: '{"enabled":false}' } });
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const child = start(env);
  try {
    const [window] = await waitFor('the window', programWindows);
    await waitFor('the page to ask for its session', () => live.seen.find((request) => request.url === '/auth/session'));
    await pause(1500);
    assert.deepEqual(await shownWindows(), [window]);

    // Without a window manager the keyboard goes to the window under the pointer.
    await xdotool('mousemove', '--window', window, '1000', '700');
    // The field takes the focus once the page has laid out its form, which a busy machine delays:
    // the key is pressed again until the menu shows.
    const menus = await waitFor('the editing menu', async () => {
      const shown = await shownWindows();
      if (shown.length > 1) return shown.filter((id) => id !== window);
      await xdotool('key', 'Menu');
      await pause(1500);
      return false;
    }, 15000);
    assert.equal(menus.length, 1);
    await xdotool('key', 'Escape');
    await waitFor('the menu to close', async () => (await shownWindows()).length === 1, 10000);

    await xdotool('mousemove', '--window', window, '40', '40', 'click', '3');
    await pause(1000);
    assert.deepEqual(await shownWindows(), [window], 'no menu on the page');
  } finally {
    child.kill('SIGTERM');
    await withTimeout(child.ended, 15000, 'the program to end').catch(() => child.kill('SIGKILL'));
    live.server.close();
  }
});
