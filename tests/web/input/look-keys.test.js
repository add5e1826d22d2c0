import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { LookKeys } from '../../../web/input/index.js';
import { FakeClock } from '../session/fake-clock.js';

const DEG = Math.PI / 180;
const close = (actual, expected, message) => assert.ok(Math.abs(actual - expected) < 1e-9, `${message}: ${actual / DEG}° for ${expected / DEG}°`);

/**
 * Runs frames at the given offsets from the start and answers the pitch after each.
 * @param {LookKeys} look
 * @param {FakeClock} clock
 * @param {Array<number | [number, (now: number, pitch: number) => void]>} frames
 */
function run(look, clock, frames, start = clock.now()) {
  let pitch = 0;
  const pitches = [];
  for (const frame of frames) {
    const [at, act] = Array.isArray(frame) ? frame : [frame, null];
    clock.time = start + at;
    act?.(clock.now(), pitch);
    pitch += look.update(clock.now());
    pitches.push(pitch);
  }
  return pitches;
}

describe('LookKeys', () => {
  test('a press eases a 3° step over 80 milliseconds', () => {
    const clock = new FakeClock();
    const look = new LookKeys({ rate: 60, step: 3 });
    const t0 = clock.now();
    look.press('up', t0);
    look.release('up', t0 + 30);
    const pitches = run(look, clock, [0, 20, 40, 60, 80, 100], t0);
    const eased = [0, 0.25, 0.5, 0.75, 1, 1].map((p) => 3 * DEG * (1 - (1 - p) ** 3));
    pitches.forEach((pitch, i) => close(pitch, eased[i], `frame ${i}`));
  });

  test('looking down steps the other way, and a held key does not step again', () => {
    const clock = new FakeClock();
    const look = new LookKeys({ rate: 60, step: 2 });
    look.press('down', clock.now());
    look.press('down', clock.now() + 10);
    const [pitch] = run(look, clock, [100]);
    close(pitch, -2 * DEG, 'after the ease');
  });

  test('holding on turns at the rate after 0.25 s with a soft start, and a release adds its last part', () => {
    const clock = new FakeClock();
    const look = new LookKeys({ rate: 60, step: 3 });
    const t0 = clock.now();
    look.press('up', t0);
    const pitches = run(look, clock, [100, 250, 300, 350, 450, [475, (now) => look.release('up', now)], 600], t0);
    // Beyond the 3° step: h seconds past 0.25 cover h² / 0.2 for h < 0.1, then h - 0.05, at 60° a second.
    const held = [0, 0, 0.05 ** 2 / 0.2, 0.1 ** 2 / 0.2, 0.2 - 0.05, 0.225 - 0.05, 0.225 - 0.05].map((s) => 3 * DEG + s * 60 * DEG);
    pitches.forEach((pitch, i) => close(pitch, held[i], `frame ${i}`));
  });

  test('a step of 0 turns at the rate for as long as the key is held', () => {
    const clock = new FakeClock();
    const look = new LookKeys({ rate: 90, step: 0 });
    const t0 = clock.now();
    const pitches = run(look, clock, [0, [10, (now) => look.press('down', now)], 110, [150, (now) => look.press('up', now)], 250, [300, (now) => look.release('down', now)], 400], t0);
    const expected = [0, 0, -9, -12.6, -12.6, -12.6, -3.6].map((d) => d * DEG);
    pitches.forEach((pitch, i) => close(pitch, expected[i], `frame ${i}`));
  });

  test('levelling stops the eased presses and turns the pitch back to 0 over 120 milliseconds', () => {
    const clock = new FakeClock();
    const look = new LookKeys({ rate: 60, step: 3 });
    const t0 = clock.now();
    let pitch = 10 * DEG;
    look.press('up', t0);
    clock.time = t0 + 40;
    pitch += look.update(clock.now());
    look.level(pitch, clock.now());
    const from = pitch;
    const after = [];
    for (const at of [70, 100, 160, 200]) {
      clock.time = t0 + at;
      pitch += look.update(clock.now());
      after.push(pitch);
    }
    const curve = [30 / 120, 60 / 120, 1, 1].map((p) => from * (1 - p) ** 3);
    after.forEach((value, i) => close(value, curve[i], `frame ${i}`));
  });

  test('new settings apply from the next press', () => {
    const clock = new FakeClock();
    const look = new LookKeys();
    look.configure({ rate: 60, step: 5 });
    look.press('up', clock.now());
    look.release('up', clock.now());
    const [pitch] = run(look, clock, [200]);
    close(pitch, 5 * DEG, 'the new step');
  });
});
