import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DecodeWorkerClient, REPLY_TIMEOUT_MS } from '../../../web/art/decode-worker-client.js';

/** A worker that keeps what it is sent, and a clock whose one timer the test fires. */
function setUp({ failPost = false } = {}) {
  const sent = [];
  let terminated = 0;
  let made = 0;
  const worker = {
    onmessage: null,
    onerror: null,
    postMessage(message, transfer) {
      if (failPost) throw new Error('DataCloneError');
      sent.push({ message, transfer });
    },
    terminate() {
      terminated += 1;
    },
  };
  let now = 0;
  /** @type {{ run: () => void, at: number } | undefined} */
  let timer;
  const clock = {
    now: () => now,
    setTimer: (run, ms) => (timer = { run, at: now + ms }),
    clearTimer: (t) => {
      if (timer === t) timer = undefined;
    },
  };
  const client = new DecodeWorkerClient(() => {
    made += 1;
    return worker;
  }, clock);
  const job = (low = false) => ({ atlas: { bytes: new Uint8Array([1, 2, 3]), codec: 'png', width: 1, height: 1 }, jobs: [], low });
  const reply = (data) => worker.onmessage({ data });
  const advance = (ms) => {
    now += ms;
    while (timer && timer.at <= now) {
      const due = timer;
      timer = undefined;
      due.run();
    }
  };
  return { client, sent, job, reply, advance, worker, made: () => made, terminated: () => terminated, timer: () => timer };
}

const outcome = (promise) => promise.then((frames) => ({ frames }), (error) => ({ error: error.message }));

describe('DecodeWorkerClient', () => {
  test('at most 3 in flight, urgent before low, a low job only when none is in flight', async () => {
    const { client, sent, job, reply, made } = setUp();
    const results = [job(true), job(), job(), job(), job(), job(true)].map((req) => outcome(client.cut(req)));
    assert.equal(made(), 1, 'one worker, made on first use');
    assert.deepEqual(sent.map(({ message }) => message.id), [1, 2, 3], 'the first job (low) went while nothing was in flight');
    reply({ id: 1, frames: ['a'] });
    reply({ id: 2, frames: ['b'] });
    assert.deepEqual(sent.map(({ message }) => message.id), [1, 2, 3, 4, 5], 'urgent jobs fill the free places');
    reply({ id: 3, error: 'decoded size differs' });
    reply({ id: 4, frames: [] });
    assert.equal(sent.length, 5, 'the low job waits while anything is in flight');
    reply({ id: 5, frames: [] });
    assert.deepEqual(sent.map(({ message }) => message.id), [1, 2, 3, 4, 5, 6]);
    reply({ id: 6 });
    assert.deepEqual(await Promise.all(results), [
      { frames: ['a'] }, { frames: ['b'] }, { error: 'decoded size differs' }, { frames: [] }, { frames: [] }, { error: 'decode failed' },
    ]);
    assert.deepEqual(client.stats, { done: 4, failed: 2, lost: 0 });
  });

  test('the atlas bytes are copied and their buffers handed over', () => {
    const { client, sent, job } = setUp();
    const req = job();
    client.cut(req);
    const { message, transfer } = sent[0];
    assert.notEqual(message.req.atlas.bytes, req.atlas.bytes);
    assert.deepEqual([...message.req.atlas.bytes], [1, 2, 3]);
    assert.deepEqual(transfer, [message.req.atlas.bytes.buffer]);
  });

  const losses = [
    ['a worker error', ({ worker }) => worker.onerror(new Event('error'))],
    ['a reply that says lost', ({ reply }) => reply({ id: 1, lost: true })],
    ['no reply for 15 s', ({ advance }) => advance(REPLY_TIMEOUT_MS)],
  ];
  for (const [what, lose] of losses) {
    test(`lost by ${what}: every job rejected, later ones refused, the worker ended`, async () => {
      const harness = setUp();
      const { client, job, terminated } = harness;
      const results = [job(), job(), job(), job(), job(true)].map((req) => outcome(client.cut(req)));
      lose(harness);
      assert.equal(client.alive, false);
      assert.equal(terminated(), 1);
      assert.deepEqual((await Promise.all(results)).map((r) => r.error), new Array(5).fill('the decode worker was lost'));
      assert.deepEqual(await outcome(client.cut(job())), { error: 'no decode worker' });
      assert.equal(client.stats.lost, 5);
      assert.equal(harness.timer(), undefined, 'no timer left');
    });
  }

  test('the time-out counts from each job\'s own send; answered jobs keep the worker', async () => {
    const { client, job, reply, advance } = setUp();
    const first = outcome(client.cut(job()));
    advance(10000);
    const second = outcome(client.cut(job()));
    reply({ id: 1, frames: [] });
    advance(REPLY_TIMEOUT_MS - 1);
    assert.equal(client.alive, true, 'the second job has waited 14999 ms');
    reply({ id: 2, frames: [] });
    advance(REPLY_TIMEOUT_MS * 2);
    assert.equal(client.alive, true, 'nothing in flight, nothing to time out');
    assert.deepEqual(await Promise.all([first, second]), [{ frames: [] }, { frames: [] }]);
  });

  test('a failed post loses the worker', async () => {
    const { client, job } = setUp({ failPost: true });
    assert.deepEqual(await outcome(client.cut(job())), { error: 'the decode worker was lost' });
    assert.equal(client.alive, false);
  });
});
