import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { iniInt, iniInts, numberedSections, parseIni, pollUntil } from '../../../web/gamefiles/index.js';

describe('parseIni', () => {
  test('sections, keys in lower case, comments, carriage returns and replaced sections', () => {
    const text = 'ignored = 1\r\n[arena1]: the first\r\nName = Castle ; comment\r\n\r\n  ; only a comment\n[ Light ]\nAmbient= 12 \nno equals here\n[arena1]\nother=2\n';
    const ini = parseIni(text);
    assert.deepEqual(ini.order, ['arena1', 'Light']);
    assert.deepEqual({ ...ini.sections.get('arena1') }, { other: '2' });
    assert.deepEqual({ ...ini.sections.get('Light') }, { ambient: '12' });
    assert.deepEqual({ ...parseIni('[arena1]: the first\nName = Castle ; comment').sections.get('arena1') }, { name: 'Castle' });
    assert.equal(parseIni('[x]\n__proto__ = 5').sections.get('x').__proto__, '5');
  });

  test('iniInt and iniInts', () => {
    const section = parseIni('[s]\na = 42\nb = -7x\nc = abc\nd = 1, 2 3,,x 4\ne =').sections.get('s');
    assert.deepEqual([iniInt(section, 'a'), iniInt(section, 'b'), iniInt(section, 'c'), iniInt(section, 'c', -1), iniInt(section, 'z', 9), iniInt(undefined, 'a', 3)], [42, -7, 0, -1, 9, 3]);
    assert.deepEqual(iniInts(section, 'd'), [1, 2, 3, 4]);
    assert.deepEqual(iniInts(section, 'e'), []);
    assert.deepEqual(iniInts(section, 'none'), []);
  });

  test('numbered sections match the whole name, in file order', () => {
    const ini = parseIni('[shrine2]\n[Shrine3]\n[shrine1]\n[shrinedefs]\n[shrine1x]\n');
    assert.deepEqual(numberedSections(ini, 'shrine').map((s) => s.index), [2, 1]);
    assert.deepEqual(numberedSections(ini, 'shrine', true).map((s) => s.name), ['shrine2', 'Shrine3', 'shrine1']);
  });
});

describe('pollUntil', () => {
  /** Timers run by hand: `run()` fires the next one. */
  function manualTimers() {
    const pending = [];
    return {
      pending,
      setTimer: (run, ms) => {
        const timer = { run, ms };
        pending.push(timer);
        return timer;
      },
      clearTimer: (timer) => pending.splice(pending.indexOf(timer), 1),
      async run() {
        const timer = pending.shift();
        timer.run();
        await new Promise((resolve) => setImmediate(resolve));
        return timer.ms;
      },
    };
  }
  const settle = () => new Promise((resolve) => setImmediate(resolve));

  test('calls at once, then after each delay in turn, the last repeating, up to the tries', async () => {
    const timers = manualTimers();
    let calls = 0;
    const poll = pollUntil(async () => {
      calls += 1;
      if (calls === 2) throw new Error('counts as false');
      return false;
    }, { delaysMs: [10, 20, 30], tries: 5, ...timers });
    await settle();
    const waits = [];
    while (timers.pending.length) waits.push(await timers.run());
    assert.deepEqual(waits, [10, 20, 30, 30]);
    assert.equal(poll.attempts, 5);
  });

  test('with wait it starts after the first delay and stays one step ahead; stop ends it; true ends it', async () => {
    const timers = manualTimers();
    let calls = 0;
    const poll = pollUntil(async () => ++calls === 3, { delaysMs: [10, 20, 30], wait: true, ...timers });
    assert.equal(poll.attempts, 0);
    const waits = [];
    while (timers.pending.length) waits.push(await timers.run());
    assert.deepEqual(waits, [10, 20, 30]);
    assert.equal(poll.attempts, 3);

    const stopped = pollUntil(async () => false, { delaysMs: [10], ...timers });
    await settle();
    assert.equal(timers.pending.length, 1);
    stopped.stop();
    assert.equal(timers.pending.length, 0);
    assert.equal(stopped.attempts, 1);
  });
});
