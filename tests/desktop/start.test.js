// How the program starts and how it ends when it cannot: the exit-101 paths of the entry,
// the early end while an update installs, and the web view's acceleration with WebGL2 working
// either way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { freshHome, start, visibleWindows, waitFor, withTimeout, fakeLiveServer, root } from './desktop_harness.js';

const run = promisify(execFile);
const webglProbe = join(root, 'build', 'tests', 'tools', 'cv-webgl-probe');

async function ended(child, what) {
  try {
    return await withTimeout(child.ended, 20000, what);
  } finally {
    child.kill('SIGKILL');
  }
}

test('a start that cannot build the application ends with 101 before any window or set-up', async () => {
  const { home, env } = freshHome();
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = start(env);
  const end = await ended(child, 'the start without a display to end');
  assert.equal(end.code, 101, child.output);
  assert.match(child.output, /^Corvantis could not start: the display cannot be opened$/m);
  assert.equal(existsSync(join(home, 'data', 'org.tindermoss.corvantis', 'crash.log')), false);
});

test('a set-up that finds no data folder ends with 101 and leaves no crash record', async () => {
  const { home, env } = freshHome();
  delete env.HOME;
  delete env.XDG_DATA_HOME;
  const child = start(env);
  const end = await ended(child, 'the start without a data folder to end');
  assert.equal(end.code, 101, child.output);
  assert.match(child.output, /^Failed to setup app: the local application-data folder cannot be found/m);
  assert.deepEqual(await visibleWindows('Corvantis'), []);
  assert.equal(existsSync(join(home, 'data')), false);
});

test('a start while an update installs ends at once with 0, and says so in the update log', async () => {
  const live = await fakeLiveServer();
  const { home, env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const data = join(home, 'data', 'org.tindermoss.corvantis');
  mkdirSync(data, { recursive: true });
  const marker = { from: '0.2.26', to: '0.2.27', relaunch: true, at: Math.floor(Date.now() / 1000) };
  writeFileSync(join(data, 'update-installing.json'), JSON.stringify(marker));
  try {
    const child = start(env);
    const end = await ended(child, 'the start during an install to end');
    assert.equal(end.code, 0, child.output);
    assert.match(child.output, /\[cv-desktop\] update: 0\.2\.27 is being installed and starts by itself; this start of 0\.2\.26 ends/);
    assert.match(readFileSync(join(data, 'update.log'), 'utf8'), /^\d+ 0\.2\.27 is being installed and starts by itself; this start of 0\.2\.26 ends$/m);
    assert.equal(existsSync(join(data, 'crash.log')), false);
    assert.deepEqual(live.seen, [], 'nothing reached the live server');
  } finally {
    live.server.close();
  }
});

test('the web view composites without GL on a software renderer unless CV_DESKTOP_GL says otherwise', async () => {
  const live = await fakeLiveServer();
  try {
    for (const [setting, expected] of [[undefined, 'off'], ['on', 'on'], ['off', 'off'], ['yes', 'off']]) {
      const { env } = freshHome();
      env.CV_DESKTOP_SERVER = live.origin;
      if (setting) env.CV_DESKTOP_GL = setting;
      const child = start(env);
      try {
        await waitFor(`the acceleration line with CV_DESKTOP_GL=${setting}`, () => /web view acceleration: (on|off)\n/.test(child.output));
        assert.match(child.output, new RegExp(`^\\[cv-desktop\\] web view acceleration: ${expected}$`, 'm'));
      } finally {
        child.kill('SIGTERM');
        await withTimeout(child.ended, 10000, 'the program to end').catch(() => child.kill('SIGKILL'));
      }
    }
  } finally {
    live.server.close();
  }
});

test('WebGL2 draws in the web view with acceleration on and off', async () => {
  for (const setting of ['on', 'off', undefined]) {
    const { env } = freshHome();
    if (setting) env.CV_DESKTOP_GL = setting;
    else delete env.CV_DESKTOP_GL;
    const { stdout } = await run(webglProbe, [], { env, timeout: 30000 });
    const seen = JSON.parse(stdout.trim().split('\n').pop());
    assert.equal(seen.acceleration, setting ?? 'off');
    assert.deepEqual(seen.page, { webgl2: true, linked: true, pixel: [255, 128, 0, 255] }, `CV_DESKTOP_GL=${setting}`);
  }
});
