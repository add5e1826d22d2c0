import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DEFAULT_BACKOFF, PAGE_BACKOFF, reconnectDelay } from '../../../web/shell/backoff.js';
import { NO_ANSWER, ReconnectMachine } from '../../../web/shell/reconnect-machine.js';
import { FakeClock, settle } from '../session/fake-clock.js';

/** A random source that gives the values in turn, the last one again and again. */
const randoms = (...values) => {
  let i = 0;
  return () => values[Math.min(i++, values.length - 1)];
};

describe('back-off schedule', () => {
  test('delays after k attempts, with the smallest and the largest random parts', () => {
    const low = () => 0;
    const high = () => 0.999999;
    const page = [[0, 0, 50], [1, 1000, 1300], [2, 2000, 2550], [3, 4000, 5050], [4, 8000, 10050], [5, 15000, 18800], [11, 15000, 18800]];
    for (const [attempts, least, most] of page) {
      assert.equal(reconnectDelay(attempts, PAGE_BACKOFF, low), least, `page, after ${attempts}`);
      assert.equal(reconnectDelay(attempts, PAGE_BACKOFF, high), most, `page, after ${attempts}`);
    }
    assert.equal(reconnectDelay(0, DEFAULT_BACKOFF, low), 1000);
    assert.equal(reconnectDelay(9, DEFAULT_BACKOFF, high), 18750);
    assert.equal(reconnectDelay(3, { table: [], jitter: 0, jitterMs: 0 }, high), 1000);
  });

  test('the two random parts are drawn separately', () => {
    assert.equal(reconnectDelay(1, PAGE_BACKOFF, randoms(0, 1)), 1050);
    assert.equal(reconnectDelay(1, PAGE_BACKOFF, randoms(1, 0)), 1250);
  });
});

/** A machine on a fake clock whose attempts fail until `healAt`, recording what it shows. */
function harness({ healAt = Infinity, fatalAt = Infinity, quietMs = 2500 } = {}) {
  const clock = new FakeClock();
  const shown = [];
  const ends = [];
  let hidden = 0;
  const overlay = { show: (view) => shown.push({ ...view, at: clock.now() }), hide: () => { hidden += 1; } };
  const calls = [];
  const machine = new ReconnectMachine({
    clock,
    random: () => 0.5,
    backoff: PAGE_BACKOFF,
    maxAttempts: 12,
    quietMs,
    overlay,
    attempt: async (n) => {
      calls.push({ n, at: clock.now() });
      if (n >= fatalAt) throw Object.assign(new Error('Your sign-in expired; sign in again.'), { fatal: true });
      if (calls.length < healAt) throw new Error('not yet');
    },
    onResumed: (end) => ends.push({ resumed: end }),
    onGiveUp: (reason, end) => ends.push({ gaveUp: reason, ...end }),
  });
  return { clock, machine, shown, ends, calls, hidden: () => hidden };
}

describe('ReconnectMachine', () => {
  test('a drop that heals at the first attempt never shows the overlay', async () => {
    const { clock, machine, shown, ends, calls } = harness({ healAt: 1 });
    machine.lost();
    assert.equal(machine.state, 'waiting');
    await clock.advance(100);
    assert.equal(machine.state, 'idle');
    assert.deepEqual(calls.map((c) => c.n), [1]);
    assert.equal(ends.length, 1);
    assert.equal(ends[0].resumed.attempts, 1);
    await clock.advance(5000);
    assert.deepEqual(shown, [], 'the quiet time was not over');
  });

  test('attempts follow the schedule; the overlay shows after the quiet time with the last view', async () => {
    const { clock, machine, shown, calls, ends } = harness({ healAt: 4 });
    const lostAt = clock.now();
    machine.lost();
    await clock.advance(60000);
    // Delays with the random parts at 0.5: 25, 1150, 2275, 4525; the fourth attempt heals.
    assert.deepEqual(calls.map((c) => c.at - lostAt), [25, 25 + 1150, 25 + 1150 + 2275, 25 + 1150 + 2275 + 4525]);
    assert.equal(shown[0].at - lostAt, 2500, 'first shown when the quiet time ends');
    assert.deepEqual([shown[0].state, shown[0].attempt, shown[0].nextAt - lostAt], ['waiting', 3, 25 + 1150 + 2275]);
    assert.deepEqual(shown.slice(1).map((v) => `${v.state} ${v.attempt}`), ['trying 3', 'waiting 4', 'trying 4']);
    assert.equal(ends[0].resumed.attempts, 4);
    assert.equal(machine.state, 'idle');
  });

  test('twelve failed attempts give up; Reconnect starts a new series of twelve', async () => {
    const { clock, machine, shown, ends, calls } = harness();
    machine.lost();
    await clock.advance(10 * 60000);
    assert.equal(calls.length, 12);
    assert.equal(machine.state, 'gaveup');
    assert.deepEqual(ends, [{ gaveUp: NO_ANSWER, attempts: 12, elapsedMs: ends[0].elapsedMs }]);
    const last = shown.at(-1);
    assert.deepEqual([last.state, last.reason, last.attempt], ['gaveup', NO_ANSWER, 12]);

    last.retry();
    assert.equal(machine.state, 'trying');
    await clock.advance(10 * 60000);
    assert.equal(calls.length, 24);
    assert.equal(calls[12].n, 1, 'counted from one again');
    assert.equal(machine.state, 'gaveup');
  });

  test('a fatal error gives up at once with its text, shown even within the quiet time', async () => {
    const { clock, machine, shown, ends } = harness({ fatalAt: 1 });
    machine.lost();
    await clock.advance(100);
    assert.equal(machine.state, 'gaveup');
    assert.equal(ends[0].gaveUp, 'Your sign-in expired; sign in again.');
    assert.deepEqual(shown.map((v) => v.state), ['gaveup']);
  });

  test('a loss while a series runs is absorbed; now() is ignored while trying', async () => {
    const { clock, machine, calls } = harness({ healAt: 3 });
    machine.lost();
    await clock.advance(30);
    machine.lost();
    assert.equal(machine.attempts, 1);
    await clock.advance(1200);
    assert.equal(calls.length, 2);
    machine.now();
    await settle();
    assert.equal(calls.length, 3, 'the waiting attempt ran at once');
    assert.equal(machine.state, 'idle');
  });

  test('a cancel during an attempt makes its result count for nothing', async () => {
    const clock = new FakeClock();
    let finish;
    const ends = [];
    let hidden = 0;
    const machine = new ReconnectMachine({
      clock,
      overlay: { show() {}, hide: () => { hidden += 1; } },
      attempt: () => new Promise((resolve) => { finish = resolve; }),
      onResumed: () => ends.push('resumed'),
    });
    machine.lost();
    await clock.advance(2000);
    assert.equal(machine.state, 'trying');
    machine.cancel();
    assert.equal(machine.state, 'idle');
    machine.lost();
    finish();
    await settle();
    assert.deepEqual(ends, []);
    assert.equal(machine.state, 'waiting', 'the new series goes on');
    assert.equal(hidden, 1);
  });
});
