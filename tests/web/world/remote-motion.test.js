import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { RemoteMotion } from '../../../web/world/index.js';

const STAMP = 0x8000;
const HELD = 0x2000;
const EPOCH = 0x4000;
/** A stamp word for a server time. @param {number} serverMs @param {number} [flags] */
const word = (serverMs, flags = 0) => STAMP | flags | (serverMs & 0x1fff);
/** Page time runs this far ahead of the server's clock in these tests. */
const AHEAD = 50000;

function enabled() {
  const motion = new RemoteMotion();
  motion.configure(true);
  return motion;
}

/** Pushes samples of player 1 on time: [server ms, x, y?, flags?]. */
function pushAll(motion, samples, cut = 256) {
  for (const [server, x, y = 0, flags = 0, late = 0] of samples) motion.push(1, x, y, 0, word(server, flags), server + AHEAD + late, cut);
}

describe('RemoteMotion', () => {
  /**
   * Each row: samples on time, then the page time drawn (as server time + AHEAD + the
   * starting delay of 100 ms), and the mode and position expected.
   */
  const draws = [
    { name: 'a single sample is drawn where it is', samples: [[1000, 10]], at: 1500, expect: ['interp', 10] },
    { name: 'between two samples, linearly', samples: [[1000, 0], [1066, 66]], at: 1033, expect: ['interp', 33] },
    { name: 'before the oldest, at the oldest', samples: [[1000, 0], [1066, 66]], at: 900, expect: ['interp', 0] },
    { name: '20 ms past the newest: extrapolated', samples: [[1000, 0], [1066, 66]], at: 1086, expect: ['extrap', 86] },
    { name: '40 ms past the newest at a 66 ms cadence: hold, extrapolated 33 ms', samples: [[1000, 0], [1066, 66], [1132, 132]], at: 1172, expect: ['hold', 165] },
    { name: 'long past the newest: settled on it', samples: [[1000, 0], [1066, 66]], at: 1300, expect: ['settle', 66] },
    { name: 'a gap of 2 s and 40 units: still until 100 ms before the second', samples: [[1000, 0], [3000, 40]], at: 2850, expect: ['interp', 0] },
    { name: 'and moving in the last 100 ms', samples: [[1000, 0], [3000, 40]], at: 2950, expect: ['interp', 20] },
    { name: 'an extrapolation over a gap of more than 500 ms stands on the newest', samples: [[1000, 0], [1600, 60]], at: 1620, expect: ['extrap', 60] },
  ];
  for (const { name, samples, at, expect } of draws) {
    test(name, () => {
      const motion = enabled();
      pushAll(motion, samples);
      const drawn = motion.sample(1, at + AHEAD + 100);
      assert.equal(motion.tracks.get(1).mode, expect[0]);
      assert.ok(Math.abs(drawn.x - expect[1]) < 1e-9, `x ${drawn.x}, expected ${expect[1]}`);
    });
  }

  test('a stamp just below the wrap followed by a small one unwraps above 8192', () => {
    const motion = enabled();
    motion.push(1, 0, 0, 0, word(8191), 10000, 256);
    motion.push(1, 1, 0, 0, word(4), 10005, 256);
    assert.deepEqual(motion.tracks.get(1).snaps.map((snap) => snap.t), [8191, 8196]);
  });

  test('a held first sample does not sync; a live one does', () => {
    const motion = enabled();
    assert.equal(motion.push(1, 0, 0, 0, word(100, HELD), 5000, 256), false);
    assert.equal(motion.synced, false);
    assert.equal(motion.push(1, 0, 0, 0, word(100), 5000, 256), true);
    assert.deepEqual([motion.synced, motion.offset], [true, 4900]);
    assert.equal(motion.push(1, 5, 0, 0, word(150, HELD), 5300, 256), true, 'a held sample moves the player');
    assert.equal(motion.tracks.get(1).snaps.length, 2);
  });

  test('8 samples 1.6 s late over more than a second reset once; a single late one is a misfit', () => {
    const single = enabled();
    pushAll(single, [[1000, 0], [1050, 1, 0, 0, 1600], [1100, 2]]);
    assert.deepEqual([single.misfits, single.resets, single.tracks.get(1).snaps.length], [1, 0, 2]);
    const run = enabled();
    pushAll(run, [[1000, 0]]);
    for (let i = 1; i <= 8; i++) pushAll(run, [[1000 + i * 150, i, 0, 0, 1600]]);
    assert.deepEqual([run.misfits, run.resets, run.tracks.get(1).snaps.length], [8, 1, 1]);
    assert.equal(run.offset, 1000 + 8 * 150 + AHEAD + 1600 - ((1000 + 8 * 150) & 0x1fff), 'synced again on the late clock');
  });

  test('a sample 300 units away cuts the track; for the goblin it does not', () => {
    const motion = enabled();
    pushAll(motion, [[1000, 0], [1066, 300]]);
    assert.deepEqual([motion.cuts, motion.tracks.get(1).snaps.length], [1, 1]);
    const goblin = enabled();
    pushAll(goblin, [[1000, 0], [1066, 300]], 1024);
    assert.deepEqual([goblin.cuts, goblin.tracks.get(1).snaps.length], [0, 2]);
    const epoch = enabled();
    pushAll(epoch, [[1000, 0], [1066, 5, 0, EPOCH], [1030, 2]]);
    assert.deepEqual([epoch.cuts, epoch.tracks.get(1).snaps.map((snap) => snap.x)], [1, [5]], 'an older sample of the other epoch is ignored');
  });

  test('the delay settles at 80 with no jitter and at the maximum 150 with jitter of 100', () => {
    for (const [late, expected] of [[0, 80], [100, 150]]) {
      const motion = enabled();
      for (let server = 0; server < 4000; server += 50) {
        motion.push(1, server, 0, 0, word(server), server + AHEAD + (server % 100 === 50 ? late : 0), 256);
        for (let t = server; t < server + 50; t += 10) motion.frame(t + AHEAD);
      }
      assert.equal(motion.delay, expected, `late ${late}: jitter ${motion.jitter}`);
    }
  });

  test('blending: a correction eases out instead of jumping', () => {
    const motion = enabled();
    pushAll(motion, [[1000, 0], [1066, 66]]);
    const t = 1086 + AHEAD + 100;
    assert.equal(motion.sample(1, t).x, 86);
    pushAll(motion, [[1100, 50]]);
    assert.equal(motion.sample(1, t + 16).x, 86, 'a new newest sample while extrapolating: the output goes on from where it was');
    const later = motion.sample(1, t + 16 + 70).x;
    const baseThen = 50 - 16 * (2 / 34);
    const baseLater = 50 - 16 * (33 / 34);
    assert.ok(Math.abs(later - (baseLater + (86 - baseThen) * Math.exp(-1))) < 1e-9, `the correction decays over 70 ms: ${later}`);
    const drawn = new RemoteMotion();
    drawn.configure(true);
    pushAll(drawn, [[1000, 0]]);
    assert.equal(drawn.sample(1, 2000 + AHEAD, { x: 10, y: 0, z: 0 }).x, 10, 'the first output continues from the last drawn position');
    assert.equal(drawn.sample(1, 2000 + AHEAD + 700).x < 10, true);
  });

  test('reportDelay is 0 with no tracks; the delay less the median lateness with one', () => {
    const motion = enabled();
    assert.equal(motion.reportDelay(), 0);
    pushAll(motion, [[1000, 0]]);
    assert.equal(motion.reportDelay(), 100);
    motion.remove(1);
    assert.equal(motion.reportDelay(), 0);
    assert.equal(new RemoteMotion().reportDelay(), 0);
  });

  test('configuration: clamped delays, disabled buffers smooth nobody, switching drops the tracks', () => {
    const motion = new RemoteMotion();
    assert.equal(motion.push(1, 0, 0, 0, word(1), 1, 256), false);
    motion.configure(true, 10, 1000);
    assert.deepEqual([motion.minDelay, motion.maxDelay], [40, 300]);
    motion.configure(true, 200, 100);
    assert.deepEqual([motion.minDelay, motion.maxDelay, motion.delay], [200, 200, 200]);
    motion.configure(true, undefined, 'x');
    assert.deepEqual([motion.minDelay, motion.maxDelay], [80, 150]);
    pushAll(motion, [[1000, 0]]);
    motion.configure(true);
    assert.equal(motion.tracks.size, 1);
    motion.configure(false);
    assert.deepEqual([motion.tracks.size, motion.sample(1, 0)], [0, null]);
    motion.configure(true);
    pushAll(motion, [[1000, 0]]);
    assert.equal(motion.push(1, 0, 0, 0, 0x1234, 70000, 256), false, 'a move without a stamp ends the smoothing');
    assert.equal(motion.tracks.size, 0);
    motion.reset();
    assert.equal(motion.synced, false);
    assert.deepEqual(Object.keys(motion.stats()), ['enabled', 'synced', 'delay', 'jitter', 'tracks', 'frames', 'cuts', 'misfits', 'resets']);
  });

  test('every stamp word, NaN positions and times: bounded, finite, no exception', () => {
    const motion = enabled();
    for (let w = 0; w < 65536; w++) {
      motion.push(w & 63, (w * 7) % 1000, (w * 13) % 1000, w % 50, w, 1000 + w * 3, 256);
      if (w % 97 === 0) motion.push(w & 63, NaN, Infinity, 0, w, NaN, NaN);
      if (w % 16 === 0) {
        motion.frame(1000 + w * 3);
        const point = motion.sample(w & 63, 1000 + w * 3, { x: NaN, y: 0, z: 0 });
        if (point) assert.ok([point.x, point.y, point.z].every(Number.isFinite), `word ${w}`);
      }
    }
    for (const track of motion.tracks.values()) assert.ok(track.snaps.length >= 1 && track.snaps.length <= 32);
    assert.ok(Number.isFinite(motion.delay) && motion.reportDelay() >= 0 && motion.reportDelay() <= 32767);
  });
});
