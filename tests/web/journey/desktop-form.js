// The journey's desktop form: the program itself on an X display of its own (Xvfb), with its
// own session bus and an unlocked keyring of its own, its live server the fake game server.
// The steps drive its page through the web view's remote inspector on loopback; keys go to
// the window as the display's own key presses. Every process is started here and stopped by
// its own process id.
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { followSignInLink, root } from '../browser/serve.js';
import { output } from './browser-form.js';
import { runJourney } from './journey-run.js';
import { ACCOUNT, prepareServer, regionMiddle, stageHas } from './journey-steps.js';
import { WebInspector } from './web-inspector.js';

const run = promisify(execFile);
export const program = join(root, 'build', 'shell', 'corvantis');
/** The display's key names of the codes the steps press: a letter key by its letter. */
const KEYS = { Tab: 'Tab', Escape: 'Escape', Enter: 'Return', F1: 'F1' };

/** A free loopback port, for the inspector to listen on. */
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {import('node:net').AddressInfo} */ (probe.address());
      probe.close(() => resolve(port));
    });
  });
}

/** Runs a process and reads its first line from the stream it writes it to. */
function startWithLine(command, args, options, stream) {
  const child = spawn(command, args, options);
  const line = new Promise((resolve, reject) => {
    let text = '';
    child.stdio[stream].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.split('\n')[0].trim());
    });
    child.once('exit', (code) => reject(new Error(`${command} ended with ${code} before it was ready`)));
  });
  return { child, line };
}

/** Stops a process by its id and waits for its end. @param {import('node:child_process').ChildProcess | null} child */
async function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await ended;
  clearTimeout(timer);
}

/** The resident memory of a process and of its descendants (the web view's processes), in kB. */
export function residentKb(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // Gone meanwhile.
    }
  }
  const rss = (id) => {
    try {
      return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${id}/status`, 'utf8'))?.[1] ?? 0);
    } catch {
      return 0;
    }
  };
  const all = [pid];
  for (let i = 0; i < all.length; i++) for (const [child, parent] of parents) if (parent === all[i]) all.push(child);
  return { own: rss(pid), withWebView: all.reduce((sum, id) => sum + rss(id), 0) };
}

/**
 * The processes the program runs beside: the display, the session bus and the keyring.
 * @param {string} home a fresh folder
 */
async function startDesk(home, size) {
  const started = [];
  try {
    const display = startWithLine('Xvfb', ['-displayfd', '3', '-screen', '0', `${size.width}x${size.height}x24`, '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }, 3);
    started.push(display.child);
    const env = {
      PATH: process.env.PATH,
      HOME: home,
      XDG_RUNTIME_DIR: join(home, 'run'),
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
      DISPLAY: `:${await display.line}`,
    };
    mkdirSync(env.XDG_RUNTIME_DIR, { mode: 0o700 });
    const bus = startWithLine('dbus-daemon', ['--session', '--nofork', '--print-address=1', `--address=unix:path=${join(env.XDG_RUNTIME_DIR, 'bus')}`], { env, stdio: ['ignore', 'pipe', 'ignore'] }, 1);
    started.push(bus.child);
    env.DBUS_SESSION_BUS_ADDRESS = await bus.line;
    // The input must not be empty: without a line no login keyring is made.
    const keyring = spawn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], { env, stdio: ['pipe', 'ignore', 'ignore'] });
    started.push(keyring);
    keyring.stdin.end('\n');
    const deadline = Date.now() + 10000;
    for (;;) {
      const { stdout } = await run('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
        'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets'], { env }).catch(() => ({ stdout: '' }));
      if (stdout.includes('boolean true')) break;
      if (Date.now() > deadline) throw new Error('the keyring did not start');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return { env, started };
  } catch (error) {
    for (const child of started.reverse()) await stop(child);
    throw error;
  }
}

/**
 * The journey's driver on the program's page; clicks on the Classic stage go to the window
 * as the display's own pointer.
 * @param {WebInspector} inspector @param {Record<string, string>} env @param {string} windowId the window's X id
 * @param {{ width: number, height: number }} size
 * @returns {import('./journey-run.js').Driver}
 */
function inspectorDriver(inspector, env, windowId, size) {
  let offset = null;
  const pointer = (...args) => run('xdotool', args, { env });
  /** Where the page's view sits in the window: found once by moving the pointer over it. */
  const viewOffset = async () => {
    if (offset) return offset;
    await inspector.evaluate(() => addEventListener('mousemove', (event) => { window.__pointer = { x: event.clientX, y: event.clientY }; }));
    await pointer('mousemove', '--window', windowId, '200', '200');
    await pointer('mousemove', '--window', windowId, '201', '201');
    await untilTrue('window.__pointer?.x !== undefined', 'the pointer over the view');
    const seen = await inspector.evaluate(() => window.__pointer);
    offset = { x: 201 - seen.x, y: 201 - seen.y };
    return offset;
  };
  const untilTrue = async (expression, what, timeoutMs = 15000) => {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      // While the page loads again the expression may find no page to run in.
      if (await inspector.expression(expression).catch(() => false)) return;
      if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs} ms`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  const until = (check, arg, what) => untilTrue(`(${check})(${JSON.stringify(arg ?? null)})`, what);
  /** The first visible element of a selector whose text holds the text (or matches the pattern). */
  const finder = ({ selector, text, pattern }) => {
    const holds = (element) => {
      const shown = element.textContent.replace(/\s+/g, ' ').trim();
      if (pattern) return new RegExp(pattern.source, pattern.flags).test(shown);
      return text === null || shown.includes(text);
    };
    return [...document.querySelectorAll(selector)].find((element) => element.getClientRects().length > 0 && holds(element)) ?? null;
  };
  const query = (selector, hasText) => ({
    selector,
    text: typeof hasText === 'string' ? hasText : null,
    pattern: hasText instanceof RegExp ? { source: hasText.source, flags: hasText.flags } : null,
  });
  const onFound = (selector, hasText, act, arg) => untilTrue(
    `((element) => element !== null && ((${act})(element, ${JSON.stringify(arg ?? null)}) ?? true))((${finder})(${JSON.stringify(query(selector, hasText))}))`,
    `${selector}${hasText ? ` with "${hasText}"` : ''}`,
  );
  return {
    fill: (selector, text) => onFound(selector, undefined, (element, value) => {
      element.focus();
      element.value = value;
      element.dispatchEvent(new Event('input', { bubbles: true }));
    }, text),
    click: (selector, hasText) => onFound(selector, hasText, (element) => element.click()),
    async key(code, action = 'press') {
      const key = KEYS[code] ?? /^Key([A-Z])$/.exec(code)?.[1].toLowerCase();
      if (!key) throw new Error(`no key for ${code}`);
      await run('xdotool', [{ press: 'key', down: 'keydown', up: 'keyup' }[action], key], { env });
    },
    async waitFor(selector, { hasText, state = 'visible' } = {}) {
      if (state === 'visible') {
        await onFound(selector, hasText, () => true);
        return;
      }
      await until((css) => document.querySelector(css) === null, selector, `${selector} to go`);
    },
    evaluate: (fn, arg) => inspector.evaluate(fn, arg),
    until,
    region: (id) => until(stageHas, id, `the stage's region ${id}`),
    noRegion: (id) => until((gone) => !globalThis.cvClassicStage?.regions.some((region) => region.id === gone), id, `the stage's region ${id} to go`),
    async press(id) {
      await until(stageHas, id, `the stage's region ${id}`);
      const { x, y } = await viewOffset();
      const middle = await inspector.evaluate(regionMiddle, id);
      await pointer('mousemove', '--window', windowId, String(Math.round(middle.x + x)), String(Math.round(middle.y + y)));
      await pointer('click', '1');
    },
    async screenshot(path) {
      writeFileSync(path, await inspector.picture(size));
    },
    lastError: () => inspector.lastError,
  };
}

/**
 * The program's sign-in: it opens the sign-in link in the user's browser, which this step
 * follows; then the page enters with a game ticket (Enter, or OK on the Classic dialog).
 * @param {string} opened the file the program writes the links it opens to
 * @param {boolean} classic
 * @returns {import('./journey-run.js').Step}
 */
function desktopSignIn(opened, classic) {
  return {
    name: 'sign in',
    async run({ ui }) {
      await ui.click('a.button.primary', 'Sign in with Discord');
      await followSignInLink(opened);
      if (classic) {
        await ui.press('login-ok');
        await ui.region('statue-0');
      } else {
        await ui.click('button.primary.wide', 'Enter');
        await ui.waitFor('.slot-card[data-slot="0"]', { hasText: 'Ember' });
      }
    },
  };
}

/**
 * The program's own sign-in screen after a log out: it signs in through the user's browser,
 * so no Classic sign-in dialog opens.
 * @type {import('./journey-steps.js').SignedOut}
 */
async function desktopSignedOut(ui) {
  await ui.waitFor('.status[role="status"]', { hasText: 'Logged out.' });
  await ui.waitFor('a.button.primary', { hasText: 'Sign in with Discord' });
}

/**
 * Waits until the web view has left its first blank page for the app's own address.
 * @param {WebInspector} inspector
 */
async function untilAppPage(inspector) {
  const deadline = Date.now() + 20000;
  const onAppPage = () => inspector.evaluate(() => location.protocol === 'cvapp:').catch(() => false);
  while (!(await onAppPage())) {
    if (Date.now() > deadline) throw new Error('the window never showed the app\'s page');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/**
 * Starts the program beside its own display, bus and keyring, walks the steps in its window,
 * and stops everything again.
 * @param {import('../../fakes/fake-game-server.js').FakeGameServer} server
 * @param {{ face: string, journey: (signIn: import('./journey-run.js').Step, signedOut: import('./journey-steps.js').SignedOut) => import('./journey-run.js').Step[], size: { width: number, height: number } }} options
 *   the journey's steps around the program's sign-in and its screen once signed out
 * @returns {Promise<{ marks: Map<string, number>, peakKb: { own: number, withWebView: number } }>} the peak memory between "enter" and "match end"
 */
export async function walkInDesktop(server, { face, journey, size }) {
  server.signInRequired = true;
  server.nextSignInUser = ACCOUNT;
  const { played } = prepareServer(server, root);
  const home = mkdtempSync(join(tmpdir(), 'cv-journey-'));
  const desk = await startDesk(home, size);
  let child = null;
  let inspector = null;
  let sampler = null;
  try {
    const port = await freePort();
    const started = performance.now();
    child = spawn(program, [], {
      env: {
        ...desk.env,
        CV_DESKTOP_SERVER: server.origin,
        CV_DESKTOP_UPDATES: '0',
        CV_DESKTOP_PREFETCH: '0',
        CV_DESKTOP_OPEN_FILE: join(home, 'opened.txt'),
        WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
      },
      stdio: ['ignore', 'ignore', 'ignore'],
    });
    const samples = [];
    sampler = setInterval(() => samples.push({ at: performance.now() - started, ...residentKb(child.pid) }), 100);
    inspector = await WebInspector.connect(`http://127.0.0.1:${port}`);
    const { stdout } = await run('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Corvantis$'], { env: desk.env });
    const windowId = stdout.trim().split('\n')[0];
    await run('xdotool', ['windowsize', windowId, String(size.width), String(size.height)], { env: desk.env });
    await run('xdotool', ['windowfocus', '--sync', windowId], { env: desk.env });
    // The arena screen's diagnostic handle reads the page's address, once the window shows the app's page.
    await untilAppPage(inspector);
    await inspector.evaluate(() => history.replaceState(null, '', '?diag=1'));
    const { marks } = await runJourney(journey(desktopSignIn(join(home, 'opened.txt'), face !== 'modern'), desktopSignedOut), { ui: inspectorDriver(inspector, desk.env, windowId, size), server, form: 'desktop', face, output, started });
    await played;
    const inMatch = samples.filter((sample) => sample.at >= marks.get('enter') && sample.at <= marks.get('match end'));
    const peakKb = {
      own: Math.max(0, ...inMatch.map((sample) => sample.own)),
      withWebView: Math.max(0, ...inMatch.map((sample) => sample.withWebView)),
    };
    return { marks, peakKb };
  } finally {
    clearInterval(sampler);
    inspector?.close();
    await stop(child);
    for (const process of desk.started.reverse()) await stop(process);
    rmSync(home, { recursive: true, force: true });
  }
}
