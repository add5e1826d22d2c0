// Start-up of the real program beside a minimal GTK and WebKitGTK window on a small page,
// measured in turns in the same run (5 starts each, medians):
// - the first request of the page's script (for the program: the first request the page makes
//   through the shell, the shell's own art-index fetch left out);
// - the first paint: the window's centre pixel taking the colour it shows once the page has
//   loaded;
// - PSS (and RSS) of the process and its web processes once the page has loaded.
// Run under a display and a session bus:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node benchmarks/desktop/startup.bench.js
import { createServer } from 'node:http';
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { freshHome, start, withTimeout, root } from '../../tests/desktop/desktop_harness.js';

const runs = 5;
const watchSeconds = 8;
const centrePixel = join(root, 'build', 'benchmarks', 'bench-centre-pixel');
const minimalWindow = join(root, 'build', 'benchmarks', 'bench-minimal-window');

// Notes the first request that is not the shell's own art-index fetch.
function liveServer() {
  let onFirst = () => {};
  const server = createServer((request, response) => {
    if (request.url !== '/art/index.json') onFirst();
    response.writeHead(404, { 'content-type': 'text/plain' });
    response.end('no route');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server,
    origin: `http://127.0.0.1:${server.address().port}`,
    nextFirst: () => new Promise((r) => { onFirst = () => { onFirst = () => {}; r(process.hrtime.bigint()); }; }),
  })));
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* the process ended */ }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function memoryKiB(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+)`, 'm'))?.[1] ?? 0);
    return { rss: field('Rss'), pss: field('Pss') };
  } catch {
    return { rss: 0, pss: 0 };
  }
}

// The centre pixel's colours from the watcher: [ns, colour] in order.
function watchCentre(windowName) {
  const watcher = spawn(centrePixel, [windowName, String(watchSeconds)], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  watcher.stdout.on('data', (chunk) => { out += chunk; });
  return new Promise((resolve) => watcher.on('exit', () => resolve(out.trim().split('\n').filter(Boolean).map((line) => {
    const [ns, colour] = line.split(' ');
    return [BigInt(ns), colour];
  }))));
}

const ms = (from, to) => Number(to - from) / 1e6;

async function oneStart(live, which) {
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  env.CV_DESKTOP_PREFETCH = '0';
  const windowName = which === 'program' ? 'Corvantis' : 'minimal window';
  const colours = watchCentre(windowName);
  const firstRequest = live.nextFirst();
  const startedAt = process.hrtime.bigint();
  const child = which === 'program' ? start(env) : start(env, minimalWindow, [live.origin]);
  try {
    const requested = await withTimeout(firstRequest, 30000, `the first request of the ${which}'s page`);
    const timeline = await colours;
    if (timeline.length === 0) throw new Error(`the ${which}'s window never showed`);
    const pageColour = timeline.at(-1)[1];
    const painted = timeline.find(([, colour]) => colour === pageColour)[0];
    const memory = descendants(child.pid).map(memoryKiB).reduce((sum, m) => ({ rss: sum.rss + m.rss, pss: sum.pss + m.pss }), { rss: 0, pss: 0 });
    return { request: ms(startedAt, requested), paint: ms(startedAt, painted), colour: pageColour, ...memory };
  } finally {
    child.kill('SIGTERM');
    await withTimeout(child.ended, 10000, `the ${which} to end`).catch(() => child.kill('SIGKILL'));
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const live = await liveServer();
const figures = { program: [], minimal: [] };
for (let run = 0; run < runs; run++) {
  for (const which of ['minimal', 'program']) figures[which].push(await oneStart(live, which));
}
live.server.close();

const line = (label, key, unit, scale = 1) => {
  const program = median(figures.program.map((f) => f[key])) * scale;
  const minimal = median(figures.minimal.map((f) => f[key])) * scale;
  console.log(`${label.padEnd(36)} program ${program.toFixed(0).padStart(5)} ${unit}   minimal window ${minimal.toFixed(0).padStart(5)} ${unit}   ratio ${(program / minimal).toFixed(2)}`);
};
console.log(`medians of ${runs} starts each, in turns; page colour at the centre: program #${figures.program.at(-1).colour}, minimal #${figures.minimal.at(-1).colour}`);
line('start to the first script request', 'request', 'ms');
line('start to the first paint', 'paint', 'ms');
line('PSS after load, all processes', 'pss', 'MiB', 1 / 1024);
line('RSS after load, all processes', 'rss', 'MiB', 1 / 1024);
for (const which of ['program', 'minimal']) {
  console.log(`  ${which} runs: ${figures[which].map((f) => `${f.request.toFixed(0)}/${f.paint.toFixed(0)} ms`).join(', ')} (request/paint)`);
}
