// An install as a user's desktop sees it: the menu entry and icons the installer writes, the
// window's application id, and the uninstaller that takes them away again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { freshHome, start, programWindows, waitFor, closeAsWindowManager, withTimeout, fakeLiveServer, root } from './desktop_harness.js';
import { plainBuild, makeRelease, install } from './update_release.js';

const run = promisify(execFile);
const id = 'org.tindermoss.corvantis';

test('the installed test build is in the applications menu with its icons, its window carries the id, and uninstall removes them', async () => {
  const live = await fakeLiveServer();
  const { home, env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const dataHome = env.XDG_DATA_HOME;
  const installed = join(home, 'opt', 'corvantis');
  let child;
  try {
    const release = await makeRelease(plainBuild(home), '0.2.26', 'https://127.0.0.1/x.run', join(home, 'release'));
    await install(release.installer, installed, env);

    const entryFile = join(dataHome, 'applications', `${id}.desktop`);
    const entry = readFileSync(entryFile, 'utf8');
    assert.match(entry, /^Name=Corvantis$/m);
    assert.ok(entry.includes(`\nExec="${join(installed, 'corvantis')}"\n`), entry);
    assert.match(entry, new RegExp(`^Icon=${id}$`, 'm'));
    assert.match(entry, /^Categories=Game;$/m);
    assert.match(entry, new RegExp(`^StartupWMClass=${id}$`, 'm'));
    assert.match(entry, /^StartupNotify=true$/m);
    const validated = await run('desktop-file-validate', [entryFile]);
    assert.equal(`${validated.stdout}${validated.stderr}`, '', 'desktop-file-validate has nothing to say');
    const icon = join(dataHome, 'icons', 'hicolor', '256x256', 'apps', `${id}.png`);
    assert.deepEqual(readFileSync(icon), readFileSync(join(root, 'icons', 'icon.png')));

    child = start(env, join(installed, 'corvantis'));
    const [window] = await waitFor('the installed program\'s window', programWindows);
    const { stdout } = await run('xprop', ['-id', window, 'WM_CLASS']);
    assert.equal(stdout.trim(), `WM_CLASS(STRING) = "${id}", "${id}"`);
    await closeAsWindowManager(window);
    assert.equal((await withTimeout(child.ended, 15000, 'the program to end')).code, 0, child.output);

    const data = join(dataHome, id);
    assert.ok(existsSync(join(data, 'webview')), 'the program stored its data');
    writeFileSync(join(data, 'notes.txt'), 'mine');
    const uninstalled = await run(join(installed, 'uninstall'), [], { env });
    assert.match(uninstalled.stderr, /Corvantis removed from /);
    assert.equal(existsSync(installed), false, 'the install is gone');
    assert.equal(existsSync(entryFile), false, 'the menu entry is gone');
    assert.equal(existsSync(icon), false, 'the icon is gone');
    assert.equal(readFileSync(join(data, 'notes.txt'), 'utf8'), 'mine', 'the user\'s data stays');
    assert.deepEqual(readdirSync(join(dataHome, 'applications')), []);
  } finally {
    child?.kill('SIGKILL');
    live.server.close();
    rmSync(home, { recursive: true, force: true });
  }
});
