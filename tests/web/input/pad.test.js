import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  BUTTONS, DEFAULT_DEAD_ZONES, PadCalibration, PadCapture, PadFrames, PadMemory, bindPadButton, createInputSettings,
  defaultPadBindings, menuEdges, padActionButtons, padButtonName, padConflicts, padConnectedLine, padHelpRows, padInput,
  padKind, padLayoutLine, readPad, readStoredPadAxes, readStoredPadBindings, stickLayout, unbindPadButton,
} from '../../../web/input/index.js';
import { memoryPrefs, throwingPrefs } from './prefs.js';

/** A pad state with the left stick at an angle off straight ahead and some buttons down. */
function stateOf({ lx = 0, ly = 0, rx = 0, ry = 0, down = [], values = {} } = {}) {
  const buttons = Array.from({ length: 17 }, (_, index) => ({
    pressed: down.includes(index),
    value: values[index] ?? (down.includes(index) ? 1 : 0),
  }));
  return { axes: [lx, ly, rx, ry], buttons };
}

const atAngle = (degrees, magnitude) => {
  const radians = (degrees * Math.PI) / 180;
  return { lx: Math.sin(radians) * magnitude, ly: -Math.cos(radians) * magnitude };
};

const run = (state, previous = null, seconds = 0.016, inverted = false) =>
  padInput(state, previous, seconds, 1, inverted, defaultPadBindings(), DEFAULT_DEAD_ZONES);

describe('padInput', () => {
  const moves = [
    ['45 degrees to the front right presses forward and right', atAngle(45, 0.7), { forward: true, right: true, left: false, back: false, run: false }],
    ['20 degrees off straight ahead presses only forward', atAngle(20, 0.7), { forward: true, right: false, left: false, back: false }],
    ['straight back', atAngle(180, 0.7), { forward: false, back: true }],
    ['the edge (0.92 past the dead zone) runs without a button', atAngle(0, 0.2 + 0.92 * 0.8), { forward: true, run: true }],
    ['full over runs', atAngle(30, 1), { forward: true, run: true }],
    ['just short of the edge walks', atAngle(0, 0.93), { forward: true, run: false }],
    ['inside the dead zone nothing moves', atAngle(45, 0.15), { forward: false, right: false, active: false }],
    ['NaN axes move nothing', { lx: NaN, ly: NaN }, { forward: false, back: false, active: false }],
  ];
  for (const [name, stick, expected] of moves) {
    test(name, () => {
      const input = run(stateOf(stick));
      for (const [key, value] of Object.entries(expected)) assert.equal(input[key], value, key);
    });
  }

  test('the right stick turns by the square of its push, pitch follows the inversion', () => {
    assert.ok(Math.abs(run(stateOf({ rx: 1 }), null, 0.5).yaw - 1.5) < 1e-9);
    assert.ok(Math.abs(run(stateOf({ ry: -1 }), null, 0.5).pitch - 0.8) < 1e-9, 'pushing up looks up');
    assert.ok(Math.abs(run(stateOf({ rx: 0.6 }), null, 0.5).yaw - 0.375) < 1e-9, 'half past the zone turns a quarter');
    assert.ok(run(stateOf({ rx: 1, ry: -1 }), null, 0.5, true).pitch < 0);
    assert.ok(run(stateOf({ rx: -0.6 }), null, 0.5).yaw < 0);
  });

  test('edges fire once, held flags while down, triggers by their dead zone', () => {
    const rt = stateOf({ values: { [BUTTONS.RT]: 0.5 } });
    const first = run(rt);
    assert.equal(first.cast, true);
    assert.equal(first.castHeld, true);
    assert.equal(run(rt, rt).cast, false);
    assert.equal(run(stateOf({ values: { [BUTTONS.RT]: 0.3 } })).castHeld, false);
    const a = stateOf({ down: [BUTTONS.A, BUTTONS.RB] });
    assert.equal(run(a).jump, true);
    assert.equal(run(a).nextSlot, true);
    assert.equal(run(a, a).nextSlot, false);
    assert.equal(run(a).slot, null);
  });

  test('a slot button gives its slot on its edge', () => {
    const bindings = { ...defaultPadBindings(), slot3: [20] };
    const state = { axes: [0, 0, 0, 0], buttons: Array.from({ length: 21 }, (_, index) => ({ pressed: index === 20, value: 0 })) };
    assert.equal(padInput(state, null, 0.016, 1, false, bindings, DEFAULT_DEAD_ZONES).slot, 3);
  });

  test('a button held across a gate fires no edge when it lifts', () => {
    const frames = new PadFrames();
    const held = stateOf({ down: [BUTTONS.X] });
    const free = stateOf();
    assert.equal(run(free, frames.next(free, false)).use, false);
    assert.equal(run(held, frames.next(held, false)).use, true);
    assert.equal(frames.next(held, true), null);
    assert.equal(run(held, frames.next(held, false)).use, false);
    assert.equal(run(free, frames.next(free, false)).use, false);
    assert.equal(run(held, frames.next(held, false)).use, true);
  });
});

describe('menuEdges', () => {
  test('directions and buttons count on the frame they start only', () => {
    const down = stateOf({ ly: 0.95, down: [BUTTONS.A] });
    assert.deepEqual(menuEdges(down, null), { up: false, down: true, left: false, right: false, press: true, back: false, nextTab: false, prevTab: false, open: false });
    assert.equal(menuEdges(down, down).down, false);
    assert.equal(menuEdges(stateOf({ ly: 0.6 }), null).down, false, 'inside the menu zone');
    assert.equal(menuEdges(stateOf({ down: [BUTTONS.LEFT, BUTTONS.Y] }), null).left, true);
  });
});

describe('controller kinds and button names', () => {
  const kinds = [
    ['Sony Interactive Entertainment Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 09cc)', 'ps'],
    ['DualSense Wireless Controller', 'ps'],
    ['my ps4 pad', 'ps'],
    ['ps45 thing', 'neutral'],
    ['Xbox 360 Controller (XInput STANDARD GAMEPAD)', 'xbox'],
    ['045e-028e-Microsoft X-Box 360 pad', 'xbox'],
    ['Logitech Dual Action', 'neutral'],
    ['', 'neutral'],
    [undefined, 'neutral'],
    ['x'.repeat(10000), 'neutral'],
  ];
  for (const [id, kind] of kinds) test(`${String(id).slice(0, 40)} is ${kind}`, () => assert.equal(padKind(id), kind));

  test('names by kind, extra buttons by number', () => {
    assert.deepEqual([0, 6, 9, 16].map((button) => padButtonName(button, 'ps')), ['Cross', 'L2', 'Options', 'PS button']);
    assert.deepEqual([1, 8, 12].map((button) => padButtonName(button, 'xbox')), ['B', 'View', 'D-pad up']);
    assert.deepEqual([3, 9, 17, 31].map((button) => padButtonName(button, 'neutral')), ['Y / Triangle', 'Start / Menu', 'Button 17', 'Button 31']);
    assert.equal(padActionButtons(defaultPadBindings(), 'cast', 'xbox'), 'RT, LT');
    assert.equal(padActionButtons(defaultPadBindings(), 'torch', 'xbox'), '-');
    const rows = padHelpRows(defaultPadBindings(), 'xbox');
    assert.deepEqual(rows[0], ['Left stick', 'Move and step sideways (push to the edge to run)']);
    assert.deepEqual(rows[2], ['RT, LT', 'Cast the readied spell']);
    assert.ok(!rows.some(([, label]) => label.startsWith('Carry a light')));
  });

  test('the connected line names the cast buttons', () => {
    assert.equal(padConnectedLine('Xbox Wireless (STANDARD GAMEPAD)', defaultPadBindings(), 'xbox'),
      'Gamepad connected (Xbox Wireless): left stick moves, right stick looks, RT, LT casts. Controls in the Config menu.');
    assert.equal(padConnectedLine('', { ...defaultPadBindings(), cast: [] }, 'neutral'),
      'Gamepad connected: left stick moves, right stick looks, no button casts (Controls). Controls in the Config menu.');
  });
});

describe('binding edits', () => {
  test('a button moves from the action that had it', () => {
    const result = bindPadButton(defaultPadBindings(), 'torch', 0, BUTTONS.A, 'xbox');
    assert.equal(result.ok, true);
    assert.deepEqual(result.bindings.torch, [0]);
    assert.deepEqual(result.bindings.jump, []);
    assert.equal(result.takenFrom, 'jump');
  });

  test('the position replaces or appends, two kept', () => {
    const replaced = bindPadButton(defaultPadBindings(), 'cast', 1, 20, 'xbox');
    assert.deepEqual(replaced.bindings.cast, [7, 20]);
    assert.deepEqual(bindPadButton(defaultPadBindings(), 'jump', 1, 21, 'xbox').bindings.jump, [0, 21]);
  });

  const refusals = [
    ['-1', () => bindPadButton(defaultPadBindings(), 'cast', 0, -1, 'xbox'), 'That button cannot be bound.'],
    ['2.5', () => bindPadButton(defaultPadBindings(), 'cast', 0, 2.5, 'xbox'), 'That button cannot be bound.'],
    ['"9"', () => bindPadButton(defaultPadBindings(), 'cast', 0, '9', 'xbox'), 'That button cannot be bound.'],
    ['32', () => bindPadButton(defaultPadBindings(), 'cast', 0, 32, 'xbox'), 'That button cannot be bound.'],
    ['the menu\'s only button', () => bindPadButton(defaultPadBindings(), 'cast', 0, BUTTONS.START, 'ps'),
      'Options is the menu\'s only button - give "Config menu" a second one first.'],
    ['clearing the menu\'s last button', () => unbindPadButton(defaultPadBindings(), 'menu', 0),
      'Not cleared: the menu needs a button (a pad alone could not reach the settings otherwise).'],
  ];
  for (const [name, edit, reason] of refusals) test(`${name} is refused`, () => assert.deepEqual(edit(), { ok: false, reason }));

  test('the menu with two buttons can lose one, then gives Start away', () => {
    const two = bindPadButton(defaultPadBindings(), 'menu', 1, 16, 'xbox').bindings;
    const cleared = unbindPadButton(two, 'menu', 0);
    assert.deepEqual(cleared.bindings.menu, [16]);
    assert.deepEqual(bindPadButton(cleared.bindings, 'cast', 0, BUTTONS.START, 'xbox').bindings.cast, [9, 6]);
  });

  test('conflicts list buttons on several actions', () => {
    assert.deepEqual(padConflicts(defaultPadBindings()), []);
    assert.deepEqual(padConflicts({ ...defaultPadBindings(), torch: [0] }), [{ button: 0, actions: ['jump', 'torch'] }]);
  });
});

describe('stored "cv.pad"', () => {
  const defaults = defaultPadBindings();
  const reads = [
    ['not JSON', 'abc', {}],
    ['an array', '[1,2]', {}],
    ['null', 'null', {}],
    ['Start given to cast goes back to the menu', '{"cast":[9],"menu":[]}', { cast: [], menu: [9] }],
    ['bad buttons are dropped', '{"cast":[-1,2.5,"9",7,7,40,6,5]}', { cast: [7, 6] }],
    ['thousands of entries keep the first 2 valid ones', JSON.stringify({ jump: Array.from({ length: 5000 }, (_, i) => (i < 4000 ? 'x' : i % 32)) }), { jump: [0, 1], crouch: [] }],
    ['a shared button stays with the named action', '{"torch":[0]}', { torch: [0], jump: [] }],
    ['a member that is not a list is skipped', '{"jump":5}', {}],
  ];
  for (const [name, text, changes] of reads) {
    test(name, () => {
      const read = readStoredPadBindings(text);
      assert.deepEqual(read, { ...defaults, ...changes });
      assert.deepEqual(padConflicts(read), []);
    });
  }
});

describe('stored pad settings', () => {
  test('saving writes the differences, removes the key at the defaults and tells the listeners', () => {
    const { storage, prefs } = memoryPrefs();
    const settings = createInputSettings(prefs);
    const heard = [];
    const stop = settings.onPadBindingsChange((value) => heard.push(value.torch));
    settings.savePadBindings({ ...defaultPadBindings(), torch: [20] });
    assert.equal(storage.getItem('cv.pad'), '{"torch":[20]}');
    assert.deepEqual(settings.padBindings().torch, [20]);
    settings.resetPadBindings();
    assert.equal(storage.getItem('cv.pad'), null);
    stop();
    settings.savePadBindings(defaultPadBindings());
    assert.deepEqual(heard, [[20], []]);
  });

  test('invertY falls back on the mouse until stored', () => {
    const settings = createInputSettings(memoryPrefs({ 'cv.pad.invertY': 'x' }).prefs);
    assert.equal(settings.padInvertY(true), true);
    settings.savePadInvertY(false);
    assert.equal(settings.padInvertY(true), false);
    assert.equal(createInputSettings(memoryPrefs({ 'cv.pad.invertY': '1' }).prefs).padInvertY(false), true);
  });

  test('storage that cannot be written keeps the change for this run', () => {
    const settings = createInputSettings(throwingPrefs());
    settings.savePadBindings({ ...defaultPadBindings(), view: [3] });
    assert.deepEqual(settings.padBindings().view, [3]);
    settings.savePadCalibration('pad', { x: 3, y: 4, flipX: false, flipY: true });
    assert.deepEqual(settings.padCalibration('pad'), { x: 3, y: 4, flipX: false, flipY: true });
    settings.savePadInvertY(true);
    assert.equal(settings.padInvertY(false), true);
  });

  test('calibrations are stored by id and forgotten', () => {
    const { storage, prefs } = memoryPrefs();
    const settings = createInputSettings(prefs);
    settings.savePadCalibration('pad', { x: 3, y: 4, flipX: true, flipY: false });
    assert.equal(storage.getItem('cv.pad.axes'), '{"pad":{"x":3,"y":4,"flipX":true,"flipY":false}}');
    settings.savePadCalibration('pad', null);
    assert.equal(storage.getItem('cv.pad.axes'), null);
  });

  const axesReads = [
    ['not JSON', 'abc', []],
    ['an array', '[{"x":3,"y":4}]', []],
    ['the same axis twice', '{"a":{"x":3,"y":3}}', []],
    ['huge or fractional axes', '{"a":{"x":1e9,"y":4},"b":{"x":2.5,"y":4},"c":{"x":"3","y":4}}', []],
    ['a good entry', '{"a":{"x":5,"y":2,"flipY":true}}', [['a', { x: 5, y: 2, flipX: false, flipY: true }]]],
  ];
  for (const [name, text, entries] of axesReads) {
    test(`"cv.pad.axes" ${name}`, () => assert.deepEqual([...readStoredPadAxes(text)], entries));
  }

  test('"cv.pad.axes" with thousands of entries keeps the newest few', () => {
    const many = Object.fromEntries(Array.from({ length: 3000 }, (_, i) => [`pad ${i}`, { x: 3, y: 4 }]));
    const read = readStoredPadAxes(JSON.stringify(many));
    assert.ok(read.size <= 16);
    assert.ok(read.has('pad 2999'));
  });
});

/** A fake Gamepad interface over a changing list of pads. */
function fakePads(...pads) {
  const list = { pads };
  return { list, getGamepads: () => list.pads };
}

const pad = (overrides = {}) => ({
  id: 'Test pad', mapping: 'standard', connected: true,
  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), ...overrides,
});

describe('readPad', () => {
  const nothing = [
    ['no interface', undefined],
    ['an interface that throws', () => { throw new Error('denied'); }],
    ['only nulls', () => [null, null, null, null]],
    ['a non-list', () => 5],
  ];
  for (const [name, getGamepads] of nothing) test(`${name} reads as no controller`, () => assert.equal(readPad(getGamepads, new PadMemory()), null));

  test('the standard pad is preferred over the first', () => {
    const { getGamepads } = fakePads(null, pad({ id: 'odd', mapping: '' }), pad({ id: 'std' }));
    assert.equal(readPad(getGamepads, new PadMemory()).id, 'std');
  });

  test('NaN or missing axes, 40 buttons and a huge id stay bounded', () => {
    const buttons = Array.from({ length: 40 }, (_, index) => ({ pressed: index === 39, value: NaN }));
    const reading = readPad(() => [pad({ id: 'y'.repeat(10000), axes: [NaN, undefined, 0.5], buttons })], new PadMemory());
    assert.deepEqual(reading.state.axes, [0, 0, 0.5, 0]);
    assert.equal(reading.state.buttons.length, 32);
    assert.ok(reading.id.length <= 256);
    assert.ok(reading.state.buttons.every((button) => Number.isFinite(button.value)));
  });

  test('a half-released button stays pressed, triggers are taken as they are', () => {
    const memory = new PadMemory();
    const frame = (a, rt) => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      buttons[0] = a;
      buttons[7] = rt;
      return readPad(() => [pad({ buttons })], memory).state.buttons;
    };
    assert.equal(frame({ pressed: true, value: 1 }, { pressed: false, value: 0.9 })[7].pressed, false);
    const after = frame({ pressed: false, value: 0.4 }, { pressed: false, value: 0.4 });
    assert.equal(after[0].pressed, true);
    assert.equal(frame({ pressed: false, value: 0.2 }, { pressed: false, value: 0 })[0].pressed, false);
    assert.equal(frame({ pressed: false, value: 0.4 }, { pressed: false, value: 0 })[0].pressed, false);
  });

  test('a calibrated non-standard pad reads its right stick through it, flipped', () => {
    const memory = new PadMemory((id) => (id === 'odd' ? { x: 4, y: 2, flipX: true, flipY: false } : null));
    const reading = readPad(() => [pad({ id: 'odd', mapping: '', axes: [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] })], memory);
    assert.equal(reading.layout.source, 'calibrated');
    assert.deepEqual(reading.state.axes, [0.1, 0.2, -0.5, 0.3]);
  });
});

describe('stickLayout', () => {
  const layouts = [
    ['the standard mapping', { id: 'x', mapping: 'standard', axisCount: 4 }, [2, 3, 'standard']],
    ['4 axes without a mapping', { id: 'x', mapping: '', axisCount: 4 }, [2, 3, 'default']],
    ['a PlayStation pad', { id: '054c-05c4-Wireless Controller', mapping: '', axisCount: 6 }, [2, 5, 'known']],
    ['an Xbox pad', { id: 'Microsoft X-Box 360 pad (045e)', mapping: '', axisCount: 8 }, [3, 4, 'known']],
    ['an unknown 6-axis pad without history', { id: 'x', mapping: '', axisCount: 6 }, [2, 5, 'default']],
  ];
  for (const [name, padInfo, [x, y, source]] of layouts) {
    test(name, () => {
      const layout = stickLayout(padInfo, null, []);
      assert.deepEqual([layout.x, layout.y, layout.source], [x, y, source]);
    });
  }

  test('a calibration naming a missing axis is ignored', () => {
    assert.equal(stickLayout({ id: 'x', mapping: '', axisCount: 4 }, { x: 3, y: 5, flipX: false, flipY: false }, []).source, 'default');
  });

  test('a trigger resting at -1 on axis 5 of an unknown 6-axis pad moves the stick to axes 3 and 4', () => {
    const memory = new PadMemory();
    let reading = null;
    for (let frame = 0; frame < 5; frame += 1) {
      reading = readPad(() => [pad({ id: 'Generic USB', mapping: '', axes: [0, 0, 0, 0, 0, -1] })], memory);
    }
    assert.deepEqual([reading.layout.x, reading.layout.y, reading.layout.why], [3, 4, 'triggers on axes 2 / 5 (they rest at -1)']);
    assert.equal(padLayoutLine(reading),
      'Non-standard layout (the browser does not know this pad) · 6 axes · right stick on axes 3 and 4 (found: triggers on axes 2 / 5 (they rest at -1))');
  });

  test('axes that move pick the layout', () => {
    const memory = new PadMemory();
    let reading = null;
    for (const value of [0, 0.8, -0.8, 0]) {
      reading = readPad(() => [pad({ id: 'Generic USB', mapping: '', axes: [0, 0, 0, value, value, 0] })], memory);
    }
    assert.equal(reading.layout.why, 'axes 3 and 4 move');
  });
});

describe('calibration', () => {
  const reading = (axes, { id = 'odd', down = [] } = {}) => ({
    id, mapping: '', axisCount: axes.length, axes,
    layout: null, state: { axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: down.includes(i), value: 0 })) },
  });
  const rest = [0, 0, 0, 0, 0, -1];

  /** Plays frames of [ms, axes] and gives the messages and the saved layout. */
  function play(frames, start = rest) {
    const calibration = new PadCalibration();
    const messages = [calibration.start(reading(start), 0).message];
    let saved = null;
    for (const [now, axes, options] of frames) {
      const step = calibration.frame(axes === null ? null : reading(axes, options), now);
      if (step) {
        messages.push(step.message);
        saved = step.saved ?? saved;
      }
    }
    return { messages, saved, running: calibration.running };
  }

  test('right, then up, is saved', () => {
    const { messages, saved, running } = play([
      [100, [0, 0, 0, 0.9, 0, -1]],
      [600, [0, 0, 0, 0.9, 0, -1]],
      [700, [0, 0, 0, 0.5, 0, -1]],
      [800, rest],
      [900, [0, 0, 0, 0, -0.95, -1]],
      [1400, [0, 0, 0, 0, -0.95, -1]],
    ]);
    assert.deepEqual(messages, [
      'Calibrating: push the right stick fully RIGHT and hold it.',
      'Right: axis 3. Let go, then push the right stick fully UP and hold it.',
      'Saved for this pad in this browser: right stick on axes 3 and 4.',
    ]);
    assert.deepEqual(saved, { x: 3, y: 4, flipX: false, flipY: false });
    assert.equal(running, false);
  });

  test('a push left for right and down for up is saved reversed', () => {
    const { messages, saved } = play([[100, [0, 0, -1, 0, 0, -1]], [501, [0, 0, -1, 0, 0, -1]], [600, rest], [700, [0, 0, 0, 0.9, 0, -1]], [1101, [0, 0, 0, 0.9, 0, -1]]]);
    assert.equal(messages.at(-1), 'Saved for this pad in this browser: right stick on axes 2 and 3 (reversed where needed).');
    assert.deepEqual(saved, { x: 2, y: 3, flipX: true, flipY: true });
  });

  test('a hold shorter than 400 ms or a weak push does not count', () => {
    assert.equal(play([[100, [0, 0, 0, 0.9, 0, -1]], [450, [0, 0, 0, 0.9, 0, -1]]]).messages.length, 1);
    assert.equal(play([[100, [0, 0, 0, 0.5, 0, -1]], [900, [0, 0, 0, 0.5, 0, -1]]]).messages.length, 1);
  });

  const endings = [
    ['the same axis twice', [[100, [0, 0, 0, 0.9, 0, -1]], [600, [0, 0, 0, 0.9, 0, -1]], [700, rest], [800, [0, 0, 0, -0.9, 0, -1]], [1300, [0, 0, 0, -0.9, 0, -1]]],
      'The same axis moved both times - try again, pushing straight right, then straight up.'],
    ['no push for 10 s', [[5000, rest], [10001, rest]], 'No push on the right stick - calibration cancelled.'],
    ['no push for 10 s after the let go', [[100, [0, 0, 0, 0.9, 0, -1]], [600, [0, 0, 0, 0.9, 0, -1]], [15000, rest], [25001, rest]],
      'No push on the right stick - calibration cancelled.'],
    ['the pad gone', [[100, null]], 'No gamepad found - calibration cancelled.'],
    ['another pad', [[100, rest, { id: 'other' }]], 'The gamepad changed - calibration cancelled.'],
    ['B pressed', [[100, rest, { down: [1] }]], 'Calibration cancelled.'],
  ];
  for (const [name, frames, message] of endings) {
    test(`ends on ${name}`, () => {
      const result = play(frames);
      assert.equal(result.messages.at(-1), message);
      assert.equal(result.saved, null);
      assert.equal(result.running, false);
    });
  }

  test('without a controller it does not start', () => {
    const calibration = new PadCalibration();
    assert.equal(calibration.start(null, 0).message, 'No gamepad found.');
    assert.equal(calibration.running, false);
  });
});

describe('binding from the Controls panel', () => {
  const state = (down) => stateOf({ down });
  test('the first new button binds, naming the action that lost it', () => {
    const capture = new PadCapture('torch', 0, 0);
    assert.equal(capture.message, 'Press a gamepad button for "Carry a light (on / off)" - Escape cancels, Backspace clears.');
    assert.equal(capture.frame(state([2]), state([2]), 100, defaultPadBindings(), 'xbox', 0.35), null, 'held from before');
    const step = capture.frame(state([2, 0]), state([2]), 200, defaultPadBindings(), 'xbox', 0.35);
    assert.equal(step.message, 'A now does "Carry a light (on / off)" - it was on "Jump / fly up (hold)", which lost it.');
    assert.deepEqual(step.bindings.torch, [0]);
  });

  test('keys and the time-out', () => {
    const capture = new PadCapture('cast', 1, 0);
    assert.equal(capture.key('Escape', defaultPadBindings()).message, 'Cancelled.');
    const cleared = capture.key('Backspace', defaultPadBindings());
    assert.equal(cleared.message, '"Cast the readied spell" button 2 cleared.');
    assert.deepEqual(cleared.bindings.cast, [7]);
    assert.equal(capture.key('KeyA', defaultPadBindings()), null);
    assert.equal(capture.frame(state([]), null, 8001, defaultPadBindings(), 'xbox', 0.35).message, 'No button pressed - cancelled.');
  });
});
