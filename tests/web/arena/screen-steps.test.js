import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { crispCanvas, fieldOfView, frameSeconds, stepSlot } from '../../../web/arena/index.js';

describe('stepping the readied slot', () => {
  const cases = [
    ['forward from 3 of 6 skips the empty 4 and 5 and wraps to 0', 3, [11, 12, 13, 14, 0, 0], 1, 0],
    ['every slot empty: the next slot', 3, [0, 0, 0, 0, 0, 0], 1, 4],
    ['backward from 0 wraps to the last spell', 0, [11, 0, 13, 0, 0, 0], -1, 2],
    ['backward with every slot empty: the previous slot', 0, [0, 0, 0], -1, 2],
    ['a readied slot beyond the usable ones counts as the last', 9, [11, 12, 13], 1, 0],
    ['the only spell stays readied', 1, [0, 12, 0], 1, 1],
    ['no usable slots leaves the slot as it is', 2, [], 1, 2],
    ['no usable slots, backwards', 0, [], -1, 0],
  ];
  for (const [name, selected, slots, d, expected] of cases) {
    test(name, () => assert.equal(stepSlot(selected, slots, d), expected));
  }

  test('the result is always a usable slot once there is one', () => {
    for (let t = 1; t <= 8; t++) {
      for (let selected = -1; selected < 10; selected++) {
        const slot = stepSlot(selected, Array.from({ length: t }, (_, i) => (i % 3 === 1 ? 0 : i + 1)), 1);
        assert.ok(Number.isInteger(slot) && slot >= 0 && slot < t, `t ${t} selected ${selected}: ${slot}`);
      }
    }
  });
});

describe('view fitting', () => {
  test('the field of view follows the buffer aspect', () => {
    assert.ok(Math.abs(fieldOfView(320, 200) - 2 * Math.atan((320 / 200) * (156.5 / 225))) < 1e-12);
    assert.ok(fieldOfView(1920, 1080) > fieldOfView(1280, 1024));
    assert.ok(Number.isFinite(fieldOfView(0, 0)));
  });

  const crisp = [
    [1920, 1, 960, true],
    [1920, 1, 1000, false],
    [960, 2, 960, true],
    [960, 1, 960, false],
    [2890, 1, 960, true],
    [2950, 1, 960, false],
    [1920, 1, 0, false],
    [Number.NaN, 1, 960, false],
  ];
  for (const [windowW, dpr, bufferW, expected] of crisp) {
    test(`${windowW} × ${dpr} over a buffer ${bufferW} wide is ${expected ? '' : 'not '}crisp`, () => {
      assert.equal(crispCanvas(windowW, dpr, bufferW), expected);
    });
  }
});

describe('frame time', () => {
  const cases = [
    ['one 60 Hz frame', 1000, 1016.5, 0.0165],
    ['a 2-second pause moves by 0.1 s at most', 1000, 3000, 0.1],
    ['a repeated timestamp', 1000, 1000, 0],
    ['a timestamp going backwards', 1000, 900, 0],
    ['the first frame moves nothing', -Infinity, 1000, 0],
    ['a timestamp that is not a number', 1000, Number.NaN, 0],
  ];
  for (const [name, last, now, expected] of cases) {
    test(name, () => assert.ok(Math.abs(frameSeconds(last, now) - expected) < 1e-12, `${frameSeconds(last, now)}`));
  }
});
