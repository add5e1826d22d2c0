import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  freshHome, start, visibleWindows, programWindows, waitFor, closeAsWindowManager, withTimeout, fakeLiveServer, windowProcess,
} from './desktop_harness.js';
import {
  makeCertificates, buildOfVersion, plainBuild, makeRelease, install, updateServer, updateLog, cvServe,
} from './update_release.js';

// Version 0.2.26 of the test build installed in the test's home, and 0.2.27 published on a
// TLS update server that the environment points the program at.
async function updateScene() {
  const { home, env } = freshHome();
  const certificates = await makeCertificates(join(home, 'tls'));
  const updates = await updateServer(certificates);
  const live = await fakeLiveServer();
  const installerUrl = (version) => `${updates.origin}/downloads/Corvantis-${version}-installer.run`;
  const old = await makeRelease(plainBuild(home), '0.2.26', installerUrl('0.2.26'), join(home, 'release-0.2.26'));
  const newProgram = buildOfVersion(home, '0.2.27');
  const next = await makeRelease(newProgram, '0.2.27', installerUrl('0.2.27'), join(home, 'release-0.2.27'));
  updates.files.set('/downloads/latest.json', next.manifest);
  updates.files.set('/downloads/Corvantis-0.2.27-installer.run', readFileSync(next.installer));
  const installed = join(home, 'opt', 'corvantis');
  await install(old.installer, installed, env);
  mkdirSync(join(home, 'tmp'));
  Object.assign(env, {
    CV_DESKTOP_SERVER: live.origin,
    CV_DESKTOP_UPDATE_URL: `${updates.origin}/downloads/latest.json`,
    CV_DESKTOP_UPDATE_CA: certificates.authority,
    TMPDIR: join(home, 'tmp'),
  });
  delete env.CV_DESKTOP_UPDATES;
  const data = join(home, 'data', 'org.tindermoss.corvantis');
  return {
    env, updates, live, installed, data, newProgram,
    installerSize: readFileSync(next.installer).length,
    log: () => updateLog(data),
    logSays: (message, timeoutMs = 30000) => waitFor(`update.log to say "${message}"`, () => updateLog(data).includes(message), timeoutMs),
    installedIsNew: () => readFileSync(join(installed, 'corvantis')).equals(readFileSync(newProgram)),
    marker: () => JSON.parse(readFileSync(join(data, 'update-installing.json'), 'utf8')),
    // The releases and installs take some room: the home goes with the scene.
    close: () => {
      updates.server.close();
      live.server.close();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

const windowsNow = () => visibleWindows('Corvantis');

// Ends a program the installer started again: it is not this test's child.
async function closeRelaunched() {
  for (const window of await windowsNow()) {
    const pid = await windowProcess(window);
    await closeAsWindowManager(window);
    if (pid) {
      await waitFor('the relaunched program to end', () => !existsSync(`/proc/${pid}`), 10000).catch(() => process.kill(pid, 'SIGKILL'));
    }
  }
}

// Runs a test in a scene of its own and ends whatever it started, the relaunched program too.
function inScene(body) {
  return async () => {
    const scene = await updateScene();
    const started = [];
    scene.start = (executable, args) => {
      const child = start(scene.env, executable, args);
      started.push(child);
      return child;
    };
    try {
      await body(scene);
    } finally {
      for (const child of started) child.kill('SIGKILL');
      await closeRelaunched();
      scene.close();
    }
  };
}

test('with CV_DESKTOP_UPDATE_AUTO=1 a verified update installs as the window goes, and the new version starts', inScene(async (scene) => {
  scene.env.CV_DESKTOP_UPDATE_AUTO = '1';
  const first = scene.start(join(scene.installed, 'corvantis'));
  await waitFor('the window', programWindows);
  const end = await withTimeout(first.ended, 40000, 'the old version to end for its update');
  assert.equal(end.code, 0, first.output);
  await scene.logSays('checking (this is 0.2.27)');
  const log = scene.log();
  const order = [
    'checking (this is 0.2.26)',
    '0.2.27 downloaded and its signature verified; ready to install',
    'CV_DESKTOP_UPDATE_AUTO=1: installing now (as Restart now)',
    'restart now: 0.2.27 is installed as the app closes, then it starts again',
    'installing 0.2.27 as the app closes (/P /UPDATE /R): the installer starts it again',
    'checking (this is 0.2.27)',
  ].map((message) => log.indexOf(message));
  assert.deepEqual(order, [...order].sort((a, b) => a - b), log.join('\n'));
  assert.ok(!order.includes(-1), log.join('\n'));
  assert.ok(scene.installedIsNew(), 'the install folder holds the new version');
  await waitFor('the new version\'s window', programWindows);
  await scene.logSays('up to date');
  assert.ok(scene.updates.seen.some((request) => request.url === '/downloads/latest.json' && request.desktop === '0.2.27'));
  assert.ok(!existsSync(join(scene.data, 'update-installing.json')), 'the new version removed the marker');
  assert.ok(existsSync(join(scene.installed, 'uninstall')));
}));

test('an update that is ready installs as the window closes normally, without starting again', inScene(async (scene) => {
  const first = scene.start(join(scene.installed, 'corvantis'));
  const [window] = await waitFor('the window', programWindows);
  await scene.logSays('0.2.27 downloaded and its signature verified; ready to install');
  assert.ok(!scene.installedIsNew(), 'nothing is installed while the program runs');
  await closeAsWindowManager(window);
  const end = await withTimeout(first.ended, 20000, 'the program to end after its window closed');
  assert.equal(end.code, 0, first.output);
  assert.ok(scene.log().includes('installing 0.2.27 as the app closes (/P /UPDATE): no relaunch'), scene.log().join('\n'));
  await waitFor('the installer to put the new version in place', () => scene.installedIsNew());
  assert.deepEqual({ ...scene.marker(), at: 0 }, { from: '0.2.26', to: '0.2.27', relaunch: false, at: 0 });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  assert.deepEqual(await windowsNow(), [], 'nothing started again');
}));

// cv-serve answers the page's requests as HTTP: it stands in the install folder, as the
// program does, so its update installs there.
async function serveFromInstall(scene) {
  copyFileSync(cvServe, join(scene.installed, 'cv-serve'));
  const serve = scene.start(join(scene.installed, 'cv-serve'), ['--port', '0']);
  const base = await waitFor('cv-serve\'s address', () => serve.output.match(/http:\/\/127\.0\.0\.1:\d+\//)?.[0], 10000);
  const request = async (method, name) => {
    const response = await fetch(`${base}__desktop/${name}`, { method });
    return { status: response.status, body: await response.json() };
  };
  return { serve, base, request, status: async () => (await request('GET', 'update')).body };
}

test('the page\'s "Later" keeps a ready update until the program closes, and the close installs it', inScene(async (scene) => {
  const { serve, base, request, status } = await serveFromInstall(scene);
  await waitFor('the update to be ready', async () => (await status()).state === 'ready', 30000);
  assert.deepEqual(await status(), {
    current: '0.2.26', deferred: false, downloaded: scene.installerSize, error: null, notes: 'Release 0.2.27.', state: 'ready',
    total: scene.installerSize, version: '0.2.27',
  });
  assert.deepEqual(await request('POST', 'update/later'), { status: 200, body: { ok: true } });
  assert.equal((await status()).deferred, true);
  assert.equal((await status()).state, 'ready');
  assert.ok(scene.log().includes('later: will install when the app closes'));
  assert.ok(!scene.installedIsNew());

  await fetch(`${base}__desktop/quit`, { method: 'POST' }).catch(() => {});
  const end = await withTimeout(serve.ended, 20000, 'cv-serve to end on the quit request');
  assert.equal(end.code, 0, serve.output);
  assert.ok(scene.log().includes('installing 0.2.27 as the app closes (/P /UPDATE): no relaunch'), scene.log().join('\n'));
  await waitFor('the installer to put the new version in place', () => scene.installedIsNew());
}));

test('the page\'s "Restart now" installs the ready update and the new version starts', inScene(async (scene) => {
  const { serve, request, status } = await serveFromInstall(scene);
  assert.deepEqual(await request('POST', 'update/restart'), { status: 409, body: { error: 'No update is ready yet.' } });
  await waitFor('the update to be ready', async () => (await status()).state === 'ready', 30000);
  assert.deepEqual(await request('POST', 'update/restart'), { status: 202, body: { ok: true } });
  const end = await withTimeout(serve.ended, 20000, 'the old version to end for its update');
  assert.equal(end.code, 0, serve.output);
  const log = scene.log();
  assert.ok(log.includes('restart now: 0.2.27 is installed as the app closes, then it starts again'), log.join('\n'));
  assert.ok(log.includes('no window: installing now'));
  assert.ok(log.includes('installing 0.2.27 as the app closes (/P /UPDATE /R): the installer starts it again'));
  await waitFor('the new version\'s window', programWindows);
  assert.ok(scene.installedIsNew());
  await scene.logSays('checking (this is 0.2.27)');
}));

test('SIGTERM with an update ready installs it as a close does, ends with 0 and leaves no socket', inScene(async (scene) => {
  const first = scene.start(join(scene.installed, 'corvantis'));
  await waitFor('the window', programWindows);
  await scene.logSays('0.2.27 downloaded and its signature verified; ready to install');
  const socket = join(scene.env.XDG_RUNTIME_DIR, 'org.tindermoss.corvantis.sock');
  assert.ok(existsSync(socket));
  first.kill('SIGTERM');
  const end = await withTimeout(first.ended, 20000, 'the program to end on SIGTERM');
  assert.deepEqual(end, { code: 0, signal: null }, first.output);
  assert.equal(existsSync(socket), false, 'the socket file went with the program');
  assert.ok(scene.log().includes('installing 0.2.27 as the app closes (/P /UPDATE): no relaunch'), scene.log().join('\n'));
  await waitFor('the installer to put the new version in place', () => scene.installedIsNew());
}));
