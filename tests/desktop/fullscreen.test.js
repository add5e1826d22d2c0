// Fullscreen in the real window: F11 goes through the page's fullscreen request, and while
// in fullscreen the window hands Esc and F to the page instead of letting the web view leave
// at once. The program's "fullscreen on" and "fullscreen off" lines tell what the view did.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { freshHome, start, programWindows, waitFor, fakeLiveServer } from './desktop_harness.js';

const run = promisify(execFile);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('F11 enters and leaves fullscreen; in fullscreen F and a short Esc stay, a held Esc leaves', async (t) => {
  const live = await fakeLiveServer();
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const program = start(env);
  try {
    const [window] = await waitFor('the window "Corvantis"', programWindows);
    await waitFor('the page to ask for its session', () => live.seen.find((request) => request.url === '/auth/session'));
    await run('xdotool', ['windowfocus', '--sync', window]);
    const changes = () => program.output.split('\n').filter((line) => /^\[cv-desktop\] fullscreen (on|off)$/.test(line)).map((line) => line.split(' ').at(-1));
    const key = (...args) => run('xdotool', [...args]);

    await key('key', 'F11');
    await waitFor('F11 to enter fullscreen', () => changes().at(-1) === 'on', 10000);

    await key('key', 'Escape');
    await key('key', 'f');
    await key('key', 'shift+f');
    await pause(1500);
    assert.deepEqual(changes(), ['on'], 'a short Esc and F keep fullscreen');
    t.diagnostic('short Esc (press and release at once) in fullscreen: stays in fullscreen; f and F too');

    const pressed = Date.now();
    await key('keydown', 'Escape');
    await waitFor('a held Esc to leave fullscreen', () => changes().at(-1) === 'off', 5000);
    const heldMs = Date.now() - pressed;
    await key('keyup', 'Escape');
    assert.ok(heldMs >= 900, `left after ${heldMs} ms`);
    t.diagnostic(`held Esc in fullscreen: leaves fullscreen ${heldMs} ms after the press`);

    await key('key', 'F11');
    await waitFor('F11 to enter fullscreen again', () => changes().length === 3, 10000);
    await key('key', 'F11');
    await waitFor('F11 to leave fullscreen', () => changes().length === 4, 10000);
    assert.deepEqual(changes(), ['on', 'off', 'on', 'off']);
  } finally {
    program.kill('SIGKILL');
    live.server.close();
  }
});
