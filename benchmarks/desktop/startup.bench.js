// Start of the real program to the first request of its page's script (any request the page
// makes through the shell reaches this fake live server), median of 5 starts,
// and the memory of the program and its web processes once the page has loaded.
// Run under a display and a session bus:
//   xvfb-run -a dbus-run-session -- node benchmarks/desktop/startup.bench.js
import { createServer } from 'node:http';
import { readFileSync, readdirSync } from 'node:fs';
import { freshHome, start, withTimeout } from '../../tests/desktop/desktop_harness.js';

function liveServer() {
  let onBuild = () => {};
  const server = createServer((request, response) => {
    onBuild();
    response.writeHead(404, { 'content-type': 'text/plain' });
    response.end('no route');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server,
    origin: `http://127.0.0.1:${server.address().port}`,
    nextBuild: () => new Promise((r) => { onBuild = r; }),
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
    const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
    return { name, rss: field('Rss'), pss: field('Pss') };
  } catch {
    return null;
  }
}

const live = await liveServer();
const times = [];
let memory = [];
for (let run = 0; run < 5; run++) {
  const { env } = freshHome();
  env.CV_DESKTOP_SERVER = live.origin;
  const built = live.nextBuild();
  const startedAt = performance.now();
  const child = start(env);
  await withTimeout(built, 30000, 'the page script');
  times.push(performance.now() - startedAt);
  if (run === 4) {
    await new Promise((r) => setTimeout(r, 2000));
    memory = descendants(child.pid).map(memoryKiB).filter(Boolean);
  }
  child.kill('SIGTERM');
  await withTimeout(child.ended, 10000, 'the program to end').catch(() => child.kill('SIGKILL'));
}
live.server.close();
times.sort((a, b) => a - b);
console.log(`start to the page's first script request: median ${times[2].toFixed(0)} ms (runs: ${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
let rss = 0;
let pss = 0;
for (const m of memory) {
  rss += m.rss;
  pss += m.pss;
  console.log(`  ${m.name.padEnd(20)} RSS ${(m.rss / 1024).toFixed(0)} MB  PSS ${(m.pss / 1024).toFixed(0)} MB`);
}
console.log(`memory after load, all processes: RSS ${(rss / 1024).toFixed(0)} MB, PSS ${(pss / 1024).toFixed(0)} MB`);
