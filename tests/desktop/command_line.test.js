// What the program answers on its command line without a window, how it ends on the signals
// of a logout or a Ctrl+C, and the line for a setting it does not take.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { freshHome, start, programWindows, waitFor, withTimeout, fakeLiveServer } from './desktop_harness.js';

const socketFile = (env) => join(env.XDG_RUNTIME_DIR, 'org.tindermoss.corvantis.sock');

async function ended(child, what, ms = 20000) {
  try {
    return await withTimeout(child.ended, ms, what);
  } finally {
    child.kill('SIGKILL');
  }
}

test('--version and --help answer without a display and beside a running instance', async () => {
  const { env } = freshHome();
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const version = start(env, undefined, ['--version']);
  assert.deepEqual(await ended(version, '--version'), { code: 0, signal: null });
  assert.equal(version.output, 'Corvantis 0.2.26\n');

  const help = start(env, undefined, ['--help']);
  assert.deepEqual(await ended(help, '--help'), { code: 0, signal: null });
  assert.match(help.output, /^Usage: corvantis \[--help \| --version\]\n/);
  assert.match(help.output, /^ {2}CV_DESKTOP_SERVER /m);
  assert.match(help.output, /^ {2}101 {2}the program could not start$/m);
  assert.equal(existsSync(join(env.XDG_DATA_HOME)), false, 'nothing was written');
});

test('SIGTERM, SIGINT and SIGHUP end the program as its window\'s close does, with 0 and no socket left', async () => {
  const live = await fakeLiveServer();
  try {
    for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
      const { env } = freshHome();
      env.CV_DESKTOP_SERVER = live.origin;
      const child = start(env);
      try {
        await waitFor('the window', programWindows);
        assert.ok(existsSync(socketFile(env)), 'the running instance listens');
        child.kill(signal);
        const end = await withTimeout(child.ended, 15000, `the program to end on ${signal}`);
        assert.deepEqual(end, { code: 0, signal: null }, child.output);
        assert.equal(existsSync(socketFile(env)), false, `no socket file after ${signal}`);
      } finally {
        child.kill('SIGKILL');
      }
    }
  } finally {
    live.server.close();
  }
});

test('a setting set to a value the program does not take gives one line and the built-in value', async () => {
  const live = await fakeLiveServer();
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  env.CV_DESKTOP_PREFETCH = 'no';
  const child = start(env);
  try {
    await waitFor('the window', programWindows);
    const lines = child.output.split('\n').filter((line) => line.startsWith('[cv-desktop] ignored '));
    assert.deepEqual(lines, ['[cv-desktop] ignored CV_DESKTOP_PREFETCH: not 0 or 1; the art pre-fetch stays on']);
  } finally {
    child.kill('SIGTERM');
    await ended(child, 'the program to end');
    live.server.close();
  }
});
