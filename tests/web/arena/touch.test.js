import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  AimPress, DEFAULT_TOUCH_LAYOUT, HOLD_MS, TOUCH_PRESETS, defaultTouchLayout, edgePan, freshAim, readTouchLayout, touchAim,
  touchHeldCodes, touchLayoutText, touchMetrics, touchPlacement, touchStick,
} from '../../../web/arena/index.js';

const R = 68;
const held = (hold) => Object.entries(hold).filter(([, on]) => on).map(([key]) => key).sort();

describe('touchStick', () => {
  const cases = [
    ['10 pixels holds nothing', [10, 0, false], []],
    ['20 pixels straight up holds forward', [0, -20, false], ['forward']],
    ['100 pixels up also runs', [0, -100, false], ['fast', 'forward']],
    ['100 pixels up with the RUN toggle does not run by itself', [0, -100, true], ['forward']],
    ['a diagonal holds two directions', [30, 30, false], ['back', 'right']],
    ['just off straight left holds only left', [-40, 10, false], ['left']],
    ['NaN holds nothing', [NaN, 5, false], []],
    ['at rest holds nothing', [0, 0, false], []],
  ];
  for (const [name, [dx, dy, runToggle], expected] of cases) {
    test(name, () => assert.deepEqual(held(touchStick(dx, dy, R, runToggle)), expected));
  }
});

describe('touch held codes', () => {
  const cases = [
    ['RUN on with the stick at rest does not run', ['Space'], { runToggle: true, runOn: true, moving: false, fast: false }, ['Space']],
    ['RUN on and the stick moving runs', ['KeyW'], { runToggle: true, runOn: true, moving: true, fast: false }, ['KeyW', 'ShiftLeft']],
    ['a far push runs without the toggle', ['KeyW'], { runToggle: false, runOn: false, moving: true, fast: true }, ['KeyW', 'ShiftLeft']],
    ['never while casting', ['KeyW', 'TouchCast'], { runToggle: false, runOn: false, moving: true, fast: true }, ['KeyW', 'TouchCast']],
    ['a held run code is dropped', ['ShiftLeft'], { runToggle: true, runOn: false, moving: true, fast: false }, []],
  ];
  for (const [name, codes, stick, expected] of cases) {
    test(name, () => assert.deepEqual([...touchHeldCodes(codes, stick)].sort(), expected));
  }
});

describe('touchAim', () => {
  const context = { enemyUnder: false, assist: false, accel: 0, sensX: 1, sensY: 1, fromButton: false };

  test('a plain drag turns by its pixels', () => {
    const turn = touchAim(freshAim(), 100, -40, 0, context);
    assert.ok(Math.abs(turn.yaw - 100 * 0.00325) < 1e-12);
    assert.ok(Math.abs(turn.pitch - 40 * 0.00325) < 1e-12);
  });

  test('an enemy under the crosshair slows the aim towards 0.6, assist halves it instead', () => {
    const memory = freshAim();
    let yaw = 0;
    for (let now = 0; now <= 1000; now += 16) yaw = touchAim(memory, 10, 0, now, { ...context, enemyUnder: true }).yaw;
    assert.ok(Math.abs(memory.friction - 0.6) < 1e-3);
    assert.ok(Math.abs(yaw - 10 * 0.00325 * 0.6) < 1e-4);
    const assisted = touchAim(freshAim(), 10, 0, 0, { ...context, enemyUnder: true, assist: true });
    assert.ok(Math.abs(assisted.yaw - 10 * 0.00325 * 0.5) < 1e-12);
  });

  test('acceleration and a button drag scale the turn', () => {
    const fast = touchAim(freshAim(), 100, 0, 0, { ...context, accel: 1 }).yaw;
    assert.ok(Math.abs(fast - 100 * 0.00325 * 2.2) < 1e-9, 'capped at 2.2');
    assert.ok(Math.abs(touchAim(freshAim(), 10, 0, 0, { ...context, fromButton: true }).yaw - 10 * 0.00325 * 1.8) < 1e-12);
  });

  test('bad input turns nothing', () => {
    assert.deepEqual(touchAim(freshAim(), NaN, Infinity, 0, context), { yaw: 0, pitch: 0 });
    const memory = freshAim();
    const turn = touchAim(memory, 5, 5, NaN, context);
    assert.ok(Number.isFinite(turn.yaw) && Number.isFinite(memory.friction));
  });
});

describe('edgePan', () => {
  test('a finger at the right edge turns right, one near the press point does not', () => {
    const pan = edgePan({ x: 1280, y: 400, x0: 1100, y0: 400 }, 1280, 720, 0.1, 1, 1);
    assert.ok(Math.abs(pan.yaw - 0.24) < 1e-12);
    assert.equal(pan.pitch, 0);
    assert.equal(edgePan({ x: 1260, y: 400, x0: 1255, y0: 400 }, 1280, 720, 0.1, 1, 1).yaw, 0);
    assert.ok(edgePan({ x: 640, y: 0, x0: 640, y0: 300 }, 1280, 720, 0.5, 1, 1).pitch > 0, 'the top looks up');
  });
});

describe('AimPress', () => {
  /** Plays a press with a 250 ms timer against a fake clock: [ms, event, argument]. */
  function play(events) {
    const press = new AimPress(100, 100);
    const out = [];
    let timerAt = HOLD_MS;
    for (const [at, event, x, y] of events) {
      if (timerAt !== null && at >= timerAt) {
        if (press.timer()) out.push('hold');
        timerAt = null;
      }
      if (event === 'move' && press.move(x, y)) out.push('aim');
      if (event === 'up') out.push(press.release(x));
      if (event === 'cancel') out.push(press.cancel());
    }
    return out;
  }

  const cases = [
    ['a tap', [[80, 'up', true]], ['tap']],
    ['a 300 ms hold', [[300, 'up', true]], ['hold', 'holdEnd']],
    ['a drag off and back on', [[50, 'move', 140, 100], [150, 'move', 101, 100], [200, 'up', true]], ['aim', 'cancel']],
    ['a drag off and let go outside', [[50, 'move', 140, 100], [200, 'up', false]], ['aim', 'aimed']],
    ['a small wobble stays a tap', [[50, 'move', 108, 106], [100, 'up', true]], ['tap']],
    ['a cancelled hold ends', [[400, 'cancel']], ['hold', 'holdEnd']],
    ['a cancelled tap does nothing', [[40, 'cancel']], [null]],
  ];
  for (const [name, events, expected] of cases) test(name, () => assert.deepEqual(play(events), expected));
});

describe('stored touch layout', () => {
  const defaults = defaultTouchLayout();
  const cases = [
    ['not JSON', 'nope', {}],
    ['an array', '[1,2,3]', {}],
    ['a stick anchored "tr" keeps the default stick', '{"v":1,"controls":{"stick":{"at":"tr","x":0.4,"y":0,"scale":1,"opacity":1}}}', {}],
    ['a non-number scale keeps the default scale', '{"controls":{"jump":{"at":"bl","x":2,"y":3,"scale":"big","opacity":0.5}}}',
      { jump: { at: 'bl', x: 2, y: 3, scale: 1, opacity: 0.5, hidden: false } }],
    ['a stored object without "controls" is the controls', '{"use":{"at":"tl","x":1,"y":1,"scale":9,"opacity":0,"hidden":true}}',
      { use: { at: 'tl', x: 1, y: 1, scale: 1.6, opacity: 0.25, hidden: true } }],
    ['x or y of 1e9 keeps the default', '{"controls":{"cast":{"at":"br","x":1e9,"y":1,"scale":1,"opacity":1}}}', {}],
    ['a stick share out of range keeps the default', '{"controls":{"stick":{"at":"bl","x":0.9,"y":0,"scale":1,"opacity":1}}}', {}],
    ['an unknown anchor keeps the default', '{"controls":{"duck":{"at":"mid","x":1,"y":1}}}', {}],
    ['ULT stays hidden', '{"controls":{"ult":{"at":"br","x":1,"y":1,"scale":1,"opacity":1,"hidden":false}}}',
      { ult: { at: 'br', x: 1, y: 1, scale: 1, opacity: 1, hidden: true } }],
  ];
  for (const [name, text, changes] of cases) {
    test(name, () => assert.deepEqual(readTouchLayout(text), { ...defaults, ...changes }));
  }

  test('thousands of entries read in bounded time and keep the defaults', () => {
    const many = Object.fromEntries(Array.from({ length: 5000 }, (_, i) => [`c${i}`, { at: 'bl', x: 1, y: 1 }]));
    assert.deepEqual(readTouchLayout(JSON.stringify({ controls: many })), defaults);
  });

  test('the stored text reads back the same', () => {
    const layout = TOUCH_PRESETS[0].apply(defaultTouchLayout());
    assert.deepEqual(readTouchLayout(touchLayoutText(layout)), layout);
  });

  test('the default quick spells sit on the arc around CAST', () => {
    assert.deepEqual(['q0', 'q1', 'q2', 'q3'].map((id) => [DEFAULT_TOUCH_LAYOUT[id].x, DEFAULT_TOUCH_LAYOUT[id].y]),
      [[0.7, 3.25], [1.818, 2.992], [2.992, 1.818], [3.25, 0.7]]);
  });
});

describe('presets', () => {
  test('Left-handed mirrors every anchor but the top row', () => {
    const mirrored = TOUCH_PRESETS.find((preset) => preset.label === 'Left-handed').apply(defaultTouchLayout());
    assert.equal(mirrored.stick.at, 'br');
    assert.equal(mirrored.cast.at, 'bl');
    assert.equal(mirrored.top.at, 'tr');
  });

  test('Big buttons grows places and scales, the stick only its scale, clamped', () => {
    const big = TOUCH_PRESETS.find((preset) => preset.label === 'Big buttons');
    const once = big.apply(defaultTouchLayout());
    assert.deepEqual([once.cast.x, once.cast.y, once.cast.scale], [0.7 * 1.3, 0.7 * 1.3, 1.3]);
    assert.deepEqual([once.stick.x, once.stick.scale], [0.42, 1.3]);
    assert.equal(big.apply(once).cast.scale, 1.6);
  });
});

describe('touch sizes', () => {
  const cases = [
    ['a phone', [800, 400], { phone: true, unit: 44, margin: 8 }],
    ['a tablet', [1024, 768], { phone: false, unit: 64, margin: 12 }],
    ['a small laptop', [1000, 600], { phone: false, unit: 64, margin: 12 }],
    ['just above a phone', [900, 561], { phone: false, unit: 61.71, margin: 12 }],
  ];
  for (const [name, [width, height], expected] of cases) {
    test(name, () => {
      const metrics = touchMetrics(width, height);
      assert.equal(metrics.phone, expected.phone);
      assert.ok(Math.abs(metrics.unit - expected.unit) < 0.01);
      assert.equal(metrics.margin, expected.margin);
    });
  }

  test('placement puts CAST at its corner and reserves what the shown controls cover', () => {
    const prefs = { runToggle: false, leftCast: false };
    const placed = touchPlacement(defaultTouchLayout(), 1280, 720, prefs);
    assert.deepEqual(placed.boxes.cast, { x: 1280 - (12 + 0.7 * 64), y: 720 - (12 + 0.7 * 64), size: 1.4 * 64 });
    assert.equal(placed.reserveLeft, 0, 'RUN and left CAST are off');
    assert.ok(placed.reserveRight > 0);
    assert.ok(touchPlacement(defaultTouchLayout(), 1280, 720, { runToggle: true, leftCast: false }).reserveLeft > 0);
    assert.ok(touchPlacement({ ...defaultTouchLayout(), jump: { ...DEFAULT_TOUCH_LAYOUT.jump, scale: 0.1 } }, 800, 400, prefs).boxes.jump.size >= 44);
  });
});

describe('touch preferences', async () => {
  const { readTouchPrefs, readTouchSetting, touchWanted } = await import('../../../web/arena/index.js');
  const cases = [
    ['nothing stored', null, {}],
    ['not JSON', '{', {}],
    ['an array', '[1]', {}],
    ['clamped sensitivities', '{"sensX":9,"sensY":0.01,"accel":"x"}', { sensX: 3, sensY: 0.3 }],
    ['flags', '{"tapCasts":true,"runToggle":1,"leftCast":true}', { tapCasts: true, leftCast: true }],
    ['quick slots, bad ones keep their default', '{"quick":[5,64,-1,"2",9]}', { quick: [5, 1, 2, 3] }],
  ];
  const defaults = { sensX: 1, sensY: 1, accel: 0, tapCasts: false, runToggle: false, leftCast: false, quick: [0, 1, 2, 3] };
  for (const [name, text, changes] of cases) test(name, () => assert.deepEqual(readTouchPrefs(text), { ...defaults, ...changes }));

  test('the touch setting and when the controls show', () => {
    assert.deepEqual(['on', 'off', 'auto', null, 'yes'].map(readTouchSetting), ['on', 'off', 'auto', 'auto', 'auto']);
    const page = { touchScreen: false, address: 'http://x/', classic: false };
    assert.equal(touchWanted('auto', page), false);
    assert.equal(touchWanted('auto', { ...page, touchScreen: true }), true);
    assert.equal(touchWanted('auto', { ...page, address: 'http://x/?touch' }), true);
    assert.equal(touchWanted('on', { ...page, classic: true }), false);
    assert.equal(touchWanted('off', { ...page, touchScreen: true }), false);
  });
});
