// The gamepad on the Classic looks and skins panels, as the keys it stands for: B Escape,
// A Enter, the d-pad and the left stick the arrows; only presses that start count, and a
// button held while the panel takes the controller counts only once let go and pressed again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PanelPad } from '../../../web/classic/panels/panel-pad.js';

/** A standard controller with some buttons down and the left stick at x, y. */
function controller({ down = [], x = 0, y = 0 } = {}) {
  const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: down.includes(i), value: down.includes(i) ? 1 : 0 }));
  return { id: 'Test pad', mapping: 'standard', connected: true, axes: [x, y, 0, 0], buttons };
}

/** Readings of one controller, one per call of `keys`. @param {ReturnType<typeof controller>[]} states */
function padOver(states) {
  let at = 0;
  const pad = new PanelPad(() => [states[Math.min(at++, states.length - 1)]]);
  return pad;
}

test('each button and stick push gives its key once, when it starts', () => {
  const pad = padOver([
    controller(), controller({ down: [1] }), controller({ down: [1] }), controller({ down: [0] }), controller({ down: [12] }),
    controller({ down: [13] }), controller({ down: [14] }), controller({ down: [15] }), controller(), controller({ x: 0.95 }), controller({ x: 0.95 }),
    controller({ y: -0.95 }), controller({ x: 0.3 }),
  ]);
  const given = Array.from({ length: 13 }, () => pad.keys(true));
  assert.deepEqual(given, [[], ['Escape'], [], ['Enter'], ['ArrowUp'], ['ArrowDown'], ['ArrowLeft'], ['ArrowRight'], [], ['ArrowRight'], [], ['ArrowUp'], []]);
});

test('a button held when the panel takes the controller does nothing until pressed again', () => {
  const pad = padOver([controller({ down: [0] }), controller({ down: [0] }), controller(), controller({ down: [0] })]);
  assert.deepEqual([pad.keys(true), pad.keys(true), pad.keys(true), pad.keys(true)], [[], [], [], ['Enter']]);
});

test('nothing while the panel does not hold the controller, nor without a controller', () => {
  const pad = padOver([controller(), controller({ down: [1] })]);
  assert.deepEqual(pad.keys(false), []);
  assert.deepEqual(pad.keys(false), []);
  assert.deepEqual(new PanelPad(() => []).keys(true), []);
  assert.deepEqual(new PanelPad(() => null).keys(true), []);
});
