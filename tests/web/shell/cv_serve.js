// Starts build/tools/cv-serve/cv-serve for a test: on a private Secret Service (the keyring
// lives in `keyringHome` and outlives the run), or with no session bus at all.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const cvServe = join(root, 'build', 'tools', 'cv-serve', 'cv-serve');
const withKeyring = join(root, 'tests', 'signin', 'with_keyring.sh');
const withoutSessionBus = join(root, 'tests', 'signin', 'without_session_bus.sh');

export const built = existsSync(cvServe);

export async function startCvServe({ origin, dataDir, openFile, keyringHome }) {
  const wrapper = keyringHome ? withKeyring : withoutSessionBus;
  const env = { ...process.env, CV_DESKTOP_SERVER: origin, CV_DESKTOP_OPEN_FILE: openFile, CV_DESKTOP_PREFETCH: '0' };
  if (keyringHome) env.CV_TEST_KEYRING_HOME = keyringHome;
  // A group of its own, so the wrapper, its bus, its keyring and cv-serve can be stopped together.
  const child = spawn('sh', [wrapper, cvServe, '--port', '0', '--data-dir', dataDir], { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  const serve = { child, stderr: '' };
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => { serve.stderr += chunk; });
  let running = true;
  serve.ended = new Promise((resolve) => child.on('exit', (code) => { running = false; resolve(code); }));
  serve.url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.match(/^(http:\/\/127\.0\.0\.1:\d+)\/\n/);
      if (line) resolve(line[1]);
    });
    serve.ended.then((code) => reject(new Error(`cv-serve ended (${code}) before listening: ${serve.stderr}`)));
  });
  serve.ask = (method, name, body) => fetch(`${serve.url}/__desktop/${name}`, { method, body });
  // The quit request ends cv-serve, then its bus and keyring go.
  serve.stop = async () => {
    await serve.ask('POST', 'quit');
    return serve.ended;
  };
  // For a test that failed before its stop: ends the whole group at once.
  serve.kill = async () => {
    if (!running) return;
    process.kill(-child.pid, 'SIGKILL');
    await serve.ended;
  };
  return serve;
}
