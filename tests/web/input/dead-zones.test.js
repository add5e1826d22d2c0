import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { applyDeadZone, createInputSettings } from '../../../web/input/index.js';
import { memoryPrefs, throwingPrefs } from './prefs.js';

const near = (actual, expected) => Object.keys(expected).every((key) => Math.abs(actual[key] - expected[key]) < 1e-12);

describe('applyDeadZone', () => {
  const cases = [
    ['15 % with the default zone gives nothing', [0.15, 0, 0.2], { x: 0, y: 0, magnitude: 0 }],
    ['the zone itself gives nothing', [0, -0.2, 0.2], { x: 0, y: 0, magnitude: 0 }],
    ['60 % gives 0.5', [0.6, 0, 0.2], { x: 0.5, y: 0, magnitude: 0.5 }],
    ['the direction is kept', [0.36, -0.48, 0.2], { x: 0.3, y: -0.4, magnitude: 0.5 }],
    ['beyond the edge is capped at 1', [1, 1, 0.2], { x: Math.SQRT1_2, y: Math.SQRT1_2, magnitude: 1 }],
    ['a zone of 0 passes everything', [0.1, 0, 0], { x: 0.1, y: 0, magnitude: 0.1 }],
    ['a stick at rest', [0, 0, 0], { x: 0, y: 0, magnitude: 0 }],
    ['NaN axes give nothing', [NaN, 0.9, 0.2], { x: 0, y: 0, magnitude: 0 }],
  ];
  for (const [name, args, expected] of cases) {
    test(name, () => {
      const result = applyDeadZone(...args);
      assert.ok(near(result, expected), `${JSON.stringify(result)} for ${JSON.stringify(expected)}`);
    });
  }
});

describe('stored dead zones', () => {
  const reads = [
    [undefined, { left: 0.2, right: 0.2, trigger: 0.35 }],
    ['{"left":10,"right":50,"trigger":0}', { left: 0.1, right: 0.5, trigger: 0 }],
    ['abc', { left: 0.2, right: 0.2, trigger: 0.35 }],
    ['"abc"', { left: 0.2, right: 0.2, trigger: 0.35 }],
    ['[10,10,10]', { left: 0.2, right: 0.2, trigger: 0.35 }],
    ['{"left":-5,"right":80,"trigger":"abc"}', { left: 0.2, right: 0.2, trigger: 0.35 }],
    ['{"left":12.5,"right":null}', { left: 0.125, right: 0.2, trigger: 0.35 }],
  ];
  for (const [text, zones] of reads) {
    test(`read from ${text}`, () => {
      const entries = text === undefined ? {} : { 'cv.pad.deadzones': text };
      assert.deepEqual(createInputSettings(memoryPrefs(entries).prefs).deadZones(), zones);
    });
  }

  test('saving clamps into 0 to 0.5 in hundredths, stores whole percent, and removes the defaults', () => {
    const { storage, prefs } = memoryPrefs();
    const input = createInputSettings(prefs);
    assert.deepEqual(input.saveDeadZones({ left: 0.123, right: 0.9, trigger: -1 }), { left: 0.12, right: 0.5, trigger: 0 });
    assert.equal(storage.getItem('cv.pad.deadzones'), '{"left":12,"right":50,"trigger":0}');
    assert.deepEqual(input.saveDeadZones({ left: 'abc', right: NaN, trigger: 0.35 }), { left: 0.12, right: 0.5, trigger: 0.35 });
    input.saveDeadZones({ left: 0.2, right: 0.2 });
    assert.equal(storage.getItem('cv.pad.deadzones'), null);
    input.saveDeadZones({ trigger: 0.07 });
    assert.deepEqual(createInputSettings(prefs).deadZones(), { left: 0.2, right: 0.2, trigger: 0.07 });
    input.resetDeadZones();
    assert.equal(storage.getItem('cv.pad.deadzones'), null);
    assert.deepEqual(input.deadZones(), { left: 0.2, right: 0.2, trigger: 0.35 });
  });

  test('a storage that throws gives the defaults and keeps a change for the page', () => {
    const input = createInputSettings(throwingPrefs());
    assert.deepEqual(input.deadZones(), { left: 0.2, right: 0.2, trigger: 0.35 });
    input.saveDeadZones({ left: 0.3 });
    assert.equal(input.deadZones().left, 0.3);
  });
});
