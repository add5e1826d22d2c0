// The synthesiser's instruments and drums: presets by program, the drum recipes, the noise
// generator and the normalised biquad.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { biquadCoefficients, drumNoise, drumRecipe, presetFor, renderDrum } from '../../../web/audio/index.js';

test('presets by program family, and the programs with a sound of their own', () => {
  assert.deepEqual([presetFor(88).vibrato, presetFor(88).attack, presetFor(88).harmonics.length], [3, 0.4, 8], 'program 88 is family 11');
  assert.equal(presetFor(91), presetFor(95), 'one family, one preset');
  assert.deepEqual([presetFor(24).decay, presetFor(26).decay], [1.1, 0.7]);
  assert.deepEqual([presetFor(46).harmonics, presetFor(46).sustain, presetFor(46).decay], [[1, 0.3, 0.1], 0, 0.8]);
  assert.deepEqual([presetFor(47).gain, presetFor(47).attack], [0.8, 0.002], 'program 47 starts from family 14');
  assert.equal(presetFor(64).harmonics[1], 0, 'odd harmonics only');
  assert.equal(presetFor(40).harmonics.length, 14);
  assert.ok(Math.abs(presetFor(40).harmonics[2] - 1 / 3 ** 1.15) < 1e-12);
});

test('drum recipes by note', () => {
  assert.deepEqual(drumRecipe(36), [{ tone: 'sine', f0: 150, f1: 45, length: 0.3, level: 1.2 }]);
  assert.deepEqual(drumRecipe(45)[0], { tone: 'sine', f0: 1.6 * 152, f1: 152, length: 0.35, level: 0.9 });
  assert.deepEqual(drumRecipe(60)[0].f1, 180 + 8 * 40);
  assert.deepEqual(drumRecipe(75)[0], { tone: 'triangle', f0: 1500, f1: 1000, length: 0.08, level: 0.3 });
  assert.deepEqual(drumRecipe(51).map((part) => part.tone ?? part.noise), ['bandpass', 'square']);
  assert.deepEqual(drumRecipe(100), [{ noise: 'bandpass', f: 2000, q: 0.8, length: 0.1, level: 0.4 }]);
});

test('the noise generator is the 32-bit one as written', () => {
  const next = drumNoise(42);
  let state = (625341585 ^ 42) >>> 0;
  for (let i = 0; i < 1000; i++) {
    state = Number((BigInt(state) * 1103515245n + 12345n) % 4294967296n);
    assert.equal(next(), state / 2 ** 31 - 1, `sample ${i}`);
  }
});

test('the biquad coefficients are divided by a0: a high-pass stops DC, a band-pass passes its centre at 1', () => {
  const rate = 44100;
  const high = biquadCoefficients('highpass', 1500, 0.8, rate);
  assert.ok(Math.abs((high.b0 + high.b1 + high.b2) / (1 + high.a1 + high.a2)) < 1e-12);
  const band = biquadCoefficients('bandpass', 2000, 1.5, rate);
  const w = (2 * Math.PI * 2000) / rate;
  const z = (k) => ({ re: Math.cos(-k * w), im: Math.sin(-k * w) });
  const sum = (c) => [0, 1, 2].reduce((acc, k) => ({ re: acc.re + c[k] * z(k).re, im: acc.im + c[k] * z(k).im }), { re: 0, im: 0 });
  const top = sum([band.b0, band.b1, band.b2]);
  const bottom = sum([1, band.a1, band.a2]);
  assert.ok(Math.abs(Math.hypot(top.re, top.im) / Math.hypot(bottom.re, bottom.im) - 1) < 1e-9);
  assert.deepEqual(biquadCoefficients('highpass', 30000, 0.8, rate), biquadCoefficients('highpass', 0.45 * rate, 0.8, rate), 'held below 0.45 of the rate');
});

test('a drum buffer is as long as its longest part, and dies away', () => {
  const snare = renderDrum(38, 22050);
  assert.equal(snare.length, Math.ceil(0.2 * 22050) + 1);
  const peak = (from, to) => snare.subarray(from, to).reduce((max, v) => Math.max(max, Math.abs(v)), 0);
  assert.ok(peak(0, 500) > 0.2);
  assert.ok(peak(snare.length - 200, snare.length) < 0.01);
  assert.ok(snare.every(Number.isFinite));
});
