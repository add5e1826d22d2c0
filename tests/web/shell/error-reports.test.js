import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { connectionReporter, connectionText } from '../../../web/shell/connection-report.js';
import { LIMITS, buildReport, installErrorReporter, postReport } from '../../../web/shell/error-reporter.js';
import { LatenessMonitor } from '../../../web/shell/lateness-monitor.js';
import { scrubSecrets } from '../../../web/shell/report-text.js';
import { FakeClock } from '../session/fake-clock.js';

/** A window stand-in that the reporter listens on, and a recording send. */
function reporterHarness(options = {}) {
  const listeners = new Map();
  const target = {
    location: { pathname: '/play' },
    addEventListener: (type, listener) => listeners.set(type, listener),
  };
  const sent = [];
  let now = 0;
  const reporter = installErrorReporter({
    build: 'e89e0439-202612211340',
    send: (endpoint, body) => sent.push({ endpoint, report: JSON.parse(body) }),
    now: () => now,
    target,
    ...options,
  });
  const error = (message, extra = {}) => listeners.get('error')({ message, error: new Error(message), filename: 'http://127.0.0.1:5/assets/main-AbCdEf12.js?v=1#x', lineno: 12, colno: 7, ...extra });
  const rejection = (reason) => listeners.get('unhandledrejection')({ reason });
  return { reporter, sent, error, rejection, at: (ms) => { now = ms; } };
}

describe('error reports', () => {
  test('an uncaught error becomes one report with its source, stack, build and page', () => {
    const { sent, error } = reporterHarness({ account: () => 'session:42' });
    error('boom');
    assert.equal(sent.length, 1);
    const { endpoint, report } = sent[0];
    assert.equal(endpoint, '/api/client-error');
    assert.equal(report.kind, 'error');
    assert.equal(report.message, 'boom');
    assert.equal(report.source, 'http://127.0.0.1:5/assets/main-AbCdEf12.js:12:7');
    assert.match(report.stack, /Error: boom/);
    assert.equal(report.build, 'e89e0439-202612211340');
    assert.equal(report.page, '/play');
    assert.equal(report.account, 'session:42');
  });

  test('the same error twice in a page load is reported once', () => {
    const { sent, error, at } = reporterHarness();
    error('same');
    at(60000);
    error('same');
    assert.equal(sent.length, 1);
  });

  test('reports are spaced by five seconds and capped at ten per page load', () => {
    const { sent, error, at } = reporterHarness();
    error('first');
    at(4999);
    error('second');
    at(5000);
    error('third');
    assert.deepEqual(sent.map((s) => s.report.message), ['first', 'third']);
    for (let i = 0; i < 20; i++) {
      at(10000 + i * 5000);
      error(`more ${i}`);
    }
    assert.equal(sent.length, 10);
  });

  test('rejections: a plain text reason, an error, an object without a message', () => {
    const { sent, rejection, at } = reporterHarness();
    rejection('plain words');
    at(5000);
    rejection(new TypeError('typed'));
    at(10000);
    rejection({ code: 3 });
    at(15000);
    rejection(undefined);
    const reports = sent.map((s) => s.report);
    assert.deepEqual(reports.map((r) => [r.kind, r.message, r.source]), [
      ['unhandledrejection', 'plain words', ''],
      ['unhandledrejection', 'typed', ''],
      ['unhandledrejection', '[object Object]', ''],
      ['unhandledrejection', '(no message)', ''],
    ]);
    assert.equal(reports[0].stack, '');
    assert.match(reports[1].stack, /TypeError: typed/);
  });

  test('an error event without a message is not reported', () => {
    const { sent, error } = reporterHarness();
    error('', { error: null });
    assert.equal(sent.length, 0);
  });

  test('texts are cut to their limits and carry no ticket, token or query', () => {
    const ticket = 'wst_9f8e7d6c5b4a39281706f5e4d3c2b1a0ZZ';
    const report = buildReport({
      kind: 'error',
      message: `cannot connect to ws://127.0.0.1:9/ws?ticket=${ticket} ${'x'.repeat(600)}`,
      source: `http://127.0.0.1:9/a.js?token=${ticket}:1:2`,
      stack: `Error at https://example.test/x?code=abc\n${'y'.repeat(3000)}`,
    }, { build: 'b'.repeat(100), page: `/p?ticket=${ticket}`, account: `session:${'9'.repeat(100)}` });
    const text = JSON.stringify(report);
    assert.ok(!text.includes(ticket) && !text.includes('ticket=') && !text.includes('code=abc'), text.slice(0, 200));
    for (const [field, limit] of Object.entries(LIMITS)) assert.ok(report[field].length <= limit, field);
    assert.equal(report.message.length, 500);
    assert.equal(report.page, '/p');
    assert.equal(scrubSecrets(`token ${ticket} kept short`), 'token [removed] kept short');
    assert.equal(scrubSecrets('TypeError: cannot read properties of undefined'), 'TypeError: cannot read properties of undefined');
  });

  test('the default send posts text with keep-alive and swallows every failure', async () => {
    const calls = [];
    postReport((url, init) => {
      calls.push({ url, init });
      return Promise.reject(new Error('offline'));
    })('/api/client-error', '{"a":1}');
    assert.doesNotThrow(() => postReport(() => { throw new Error('no fetch'); })('/x', '{}'));
    assert.equal(calls[0].url, '/api/client-error');
    assert.deepEqual(calls[0].init, {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{"a":1}', keepalive: true, credentials: 'same-origin',
    });
    await new Promise((resolve) => setImmediate(resolve));
  });
});

describe('connection reports', () => {
  const facts = { code: 1000, reason: '', clean: true, sinceDataMs: 12300, hidden: false, online: true, worstLateMs: 0 };

  test('the line names the close, the silence, the tab, the timers and the outcome', () => {
    assert.equal(connectionText(facts, 'back', 400, 1),
      '[reconnect] close 1000 (clean, no reason), the socket silent 12.3 s before; tab visible, online; '
      + 'page timers late at most 0.0 s in the 30 s before; back after 0.4 s, 1 attempt');
    assert.equal(connectionText({ ...facts, code: 1006, clean: false, reason: 'gone', sinceDataMs: -1, hidden: true, online: false, worstLateMs: 4250 },
      'gave up (The server did not answer.)', 123456, 12),
      '[reconnect] close 1006 (unclean: gone), nothing received on it; tab hidden, offline; '
      + 'page timers late at most 4.3 s in the 30 s before; gave up (The server did not answer.) after 123.5 s, 12 attempts');
    assert.match(connectionText({ ...facts, byPage: 'bad frame length' }, 'back in the arena (token)', 900, 2),
      /^\[reconnect\] closed by the page \(bad frame length\), the socket silent .*; back in the arena \(token\) after 0\.9 s, 2 attempts$/);
  });

  test('at most five per page load, cut to 480 characters', () => {
    const sent = [];
    const send = connectionReporter((endpoint, body) => sent.push({ endpoint, report: JSON.parse(body) }));
    for (let i = 0; i < 7; i++) send(`[reconnect] ${'z'.repeat(600)}`, i === 0 ? 'session:7' : null);
    assert.equal(sent.length, 5);
    assert.deepEqual(Object.keys(sent[0].report).sort(), ['account', 'kind', 'message', 'page', 'source', 'stack']);
    assert.deepEqual([sent[0].report.kind, sent[0].report.source, sent[0].report.page, sent[0].report.stack], ['other', 'reconnect-report', '/', '']);
    assert.equal(sent[0].report.message.length, 480);
    assert.equal(sent[1].report.account, undefined);
  });
});

describe('page timer lateness', () => {
  test('keeps the worst lateness of the last 30 seconds, the running tick included', async () => {
    const clock = new FakeClock();
    const monitor = new LatenessMonitor(clock);
    await clock.advance(3000);
    assert.equal(monitor.worst(), 0);
    // A long task holds the page: the next tick comes 2.5 s late.
    clock.time += 3500;
    monitor.tick();
    assert.equal(monitor.worst(), 2500);
    clock.time += 4000;
    assert.equal(monitor.worst(), 3000, 'the tick due now is later still');
    monitor.tick();
    clock.time += 31000;
    monitor.tick();
    assert.equal(monitor.worst(), 30000, 'older records are gone, the last gap counts');
    monitor.stop();
  });
});
