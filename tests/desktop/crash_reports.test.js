import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { freshHome, start, programWindows, waitFor, closeAsWindowManager, withTimeout, fakeLiveServer } from './desktop_harness.js';
import { crashProbe } from './update_release.js';

const run = promisify(execFile);

test('crashes leave one record each, and the next start reports them and archives the log', async () => {
  const { home, env } = freshHome();
  const data = join(home, 'data', 'org.tindermoss.corvantis');
  for (const how of ['signal', 'exception']) {
    const crashed = await run(crashProbe, [data, how]).then(() => null, (error) => error);
    assert.ok(crashed?.signal, `the probe crashed (${how})`);
  }
  const logText = readFileSync(join(data, 'crash.log'), 'utf8');
  const records = logText.split('\n').filter(Boolean).map((line) => JSON.parse(line));
  assert.deepEqual(records.map((record) => record.message), ['[main] SIGSEGV: invalid memory access', '[crash-probe] the probe failed on purpose']);
  assert.equal(records[1].source.replace(/\d+$/, 'N'), 'tests/tools/crash_probe.cpp:N');

  const live = await fakeLiveServer();
  env.CV_DESKTOP_SERVER = live.origin;
  const app = start(env);
  try {
    const [window] = await waitFor('the window', programWindows);
    const reports = await waitFor('two crash reports', () => {
      const posted = live.seen.filter((request) => request.url === '/api/client-error');
      return posted.length === 2 && posted;
    }, 30000);
    const bodies = reports.map((report) => JSON.parse(report.body));
    assert.deepEqual(bodies.map((body) => body.message), [
      'desktop app crashed: [crash-probe] the probe failed on purpose',
      'desktop app crashed: [main] SIGSEGV: invalid memory access',
    ]);
    assert.deepEqual(Object.keys(bodies[0]), ['build', 'kind', 'message', 'page', 'source', 'stack']);
    assert.equal(bodies[0].build, 'desktop-0.2.26');
    await waitFor('the log to move to the archive', () => !existsSync(join(data, 'crash.log')));
    assert.equal(readFileSync(join(data, 'crash.sent.log'), 'utf8'), logText);
    await waitFor('the count line', () => app.output.includes('[cv-desktop] 2 earlier crash(es) reported'));

    await closeAsWindowManager(window);
    const end = await withTimeout(app.ended, 10000, 'the program to end');
    assert.equal(end.code, 0, app.output);
  } finally {
    app.kill('SIGKILL');
    live.server.close();
  }
});
