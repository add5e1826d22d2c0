// Where the program keeps things: what can be fetched again under the XDG cache folder, the
// rest under the XDG data folder; and a start whose folders take nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { freshHome, start, programWindows, waitFor, withTimeout, fakeLiveServer, program } from './desktop_harness.js';

const id = 'org.tindermoss.corvantis';
const logo = { type: 'image/webp', body: Buffer.from('RIFF\x10\0\0\0WEBPVP8 made by the test') };

async function endProgram(child) {
  child.kill('SIGTERM');
  await withTimeout(child.ended, 15000, 'the program to end').catch(() => child.kill('SIGKILL'));
}

const filesIn = (folder) => (existsSync(folder) ? readdirSync(folder) : []);

test('the response cache, the art store and the web view\'s cache are under XDG_CACHE_HOME, the rest under XDG_DATA_HOME', async () => {
  const live = await fakeLiveServer({ '/art/login-logo.webp': logo });
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const cache = join(env.XDG_CACHE_HOME, id);
  const data = join(env.XDG_DATA_HOME, id);
  const child = start(env);
  try {
    await waitFor('the window', programWindows);
    await waitFor('the logo to be kept in the response cache', () => filesIn(join(cache, 'files')).some((name) => name.endsWith('.bin')));
    assert.ok(existsSync(join(cache, 'art')), 'the art store\'s own folder');
    await waitFor('the web view\'s cache', () => existsSync(join(cache, 'webview-cache')));
    assert.ok(existsSync(join(data, 'webview')), 'the web view\'s storage stays with the data');
    for (const name of ['cache', 'files', 'art', 'webview-cache']) assert.equal(existsSync(join(data, name)), false, `no ${name} in the data folder`);
    assert.doesNotMatch(child.output, /nothing can be stored/);
  } finally {
    await endProgram(child);
    live.server.close();
  }
});

// The program in a mount namespace of its own where `folder` is a small tmpfs, read-only or
// filled up: what a user's read-only or full disk looks like, whoever runs the test.
function startOnTmpfs(env, folder, kind) {
  const fill = kind === 'full' ? `; head -c 1048576 /dev/zero > '${folder}/filler' 2>/dev/null` : '';
  const script = `mount -t tmpfs -o ${kind === 'full' ? 'size=64k' : 'ro'} tmpfs '${folder}'${fill}; exec '${program}'`;
  return start(env, 'unshare', ['-rm', 'sh', '-c', script]);
}

const canMount = (() => {
  const probe = spawnSync('unshare', ['-rm', 'sh', '-c', 'mount -t tmpfs tmpfs /mnt'], { stdio: 'ignore' });
  return probe.status === 0;
})();

test('a read-only or full cache or data folder: the program starts, the page works, one line says what is not kept',
  { skip: canMount ? false : 'this machine allows no mount namespace (unshare -rm)' }, async () => {
    const live = await fakeLiveServer({ '/art/login-logo.webp': logo });
    try {
      for (const [variable, kind] of [['XDG_CACHE_HOME', 'read-only'], ['XDG_CACHE_HOME', 'full'], ['XDG_DATA_HOME', 'read-only'], ['XDG_DATA_HOME', 'full']]) {
        const { env } = freshHome();
        env.CV_DESKTOP_SERVER = live.origin;
        mkdirSync(env[variable], { recursive: true });
        live.seen.length = 0;
        const child = startOnTmpfs(env, env[variable], kind);
        try {
          await waitFor('the window', programWindows);
          await waitFor('the page to ask for its session', () => live.seen.find((request) => request.url === '/auth/session'));
          const lines = child.output.split('\n').filter((line) => line.includes('nothing can be stored'));
          const which = variable === 'XDG_CACHE_HOME' ? 'cache' : 'data';
          assert.equal(lines.length, 1, `${variable} ${kind}: ${child.output}`);
          assert.match(lines[0], new RegExp(`^\\[cv-desktop\\] nothing can be stored in the ${which} folder ${env[variable]}/${id} \\(.+\\): `));
        } finally {
          await endProgram(child);
        }
      }
    } finally {
      live.server.close();
    }
  });
