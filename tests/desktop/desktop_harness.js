// Starts the real program under the test's X display with a fresh user folder, and looks at
// its windows with xdotool.
import { spawn, execFile } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const program = join(root, 'build', 'shell', 'corvantis');
export const wmClose = join(root, 'build', 'tests', 'tools', 'cv-wm-close');

export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'cv-desktop-'));
  const runtime = join(home, 'run');
  mkdirSync(runtime, { mode: 0o700 });
  return {
    home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_RUNTIME_DIR: runtime,
    },
  };
}

export function start(env, executable = program, args = []) {
  const child = spawn(executable, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  child.output = '';
  child.stdout.on('data', (chunk) => { child.output += chunk; });
  child.stderr.on('data', (chunk) => { child.output += chunk; });
  child.ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

export async function visibleWindows(name) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${name}$`]);
    return stdout.split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

// The visible windows "Corvantis", or false while there are none: for waitFor.
export async function programWindows() {
  const windows = await visibleWindows('Corvantis');
  return windows.length > 0 && windows;
}

export async function waitFor(what, check, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function closeAsWindowManager(windowId) {
  await run(wmClose, [windowId]);
}

export function withTimeout(promise, ms, what) {
  return Promise.race([
    promise,
    new Promise((_, reject) => setTimeout(() => reject(new Error(`timed out: ${what}`)), ms)),
  ]);
}

// A live server that notes what the shell sent it: the page's forwarded requests and the
// shell's own crash reports. `files` answers paths with 200 and their { type, body }.
export function fakeLiveServer(files = {}) {
  const seen = [];
  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      seen.push({ method: request.method, url: request.url, desktop: request.headers['x-cv-desktop'], body });
      if (request.url === '/api/build') {
        response.writeHead(200, { 'content-type': 'application/json' });
        response.end(JSON.stringify({ build: 'fake-live-1' }));
        return;
      }
      const file = files[request.url];
      if (file) {
        response.writeHead(200, { 'content-type': file.type, 'cache-control': 'public, max-age=3600' });
        response.end(file.body);
        return;
      }
      if (request.url === '/api/client-error' && request.method === 'POST') {
        response.writeHead(204);
        response.end();
        return;
      }
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('no route');
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, seen, origin: `http://127.0.0.1:${server.address().port}` })));
}

// The process that shows a window, by the window's _NET_WM_PID.
export async function windowProcess(windowId) {
  try {
    const { stdout } = await run('xdotool', ['getwindowpid', windowId]);
    return Number(stdout.trim()) || null;
  } catch {
    return null;
  }
}
