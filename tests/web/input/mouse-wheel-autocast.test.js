import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Autocast, WheelSpells, createInputSettings, mouseLook, steepLookInfo } from '../../../web/input/index.js';
import { FakeClock } from '../session/fake-clock.js';
import { memoryPrefs, throwingPrefs } from './prefs.js';

describe('mouse look', () => {
  const plain = { sensitivity: 1, invertY: false, steepLook: false };
  const cases = [
    ['a plain turn', [100, 40, plain, false], { yaw: 0.25, pitch: -0.1 }],
    ['inverted vertical', [100, 40, { ...plain, invertY: true }, false], { yaw: 0.25, pitch: 0.1 }],
    ['the vertical locked', [100, 40, plain, true], { yaw: 0.25, pitch: 0 }],
    ['sensitivity 2', [10, -10, { ...plain, sensitivity: 2 }, false], { yaw: 0.05, pitch: 0.05 }],
    ['sensitivity clamped to 4', [10, 0, { ...plain, sensitivity: 12 }, false], { yaw: 0.1, pitch: 0 }],
    ['sensitivity clamped to 0.2', [100, 0, { ...plain, sensitivity: 0.01 }, false], { yaw: 0.05, pitch: 0 }],
    ['sensitivity rounded to hundredths', [1000, 0, { ...plain, sensitivity: 1.004 }, false], { yaw: 2.5, pitch: 0 }],
    ['a sensitivity that is not a number', [100, 0, { ...plain, sensitivity: 'fast' }, false], { yaw: 0.25, pitch: 0 }],
    ['a NaN sensitivity', [100, 0, { ...plain, sensitivity: NaN }, false], { yaw: 0.25, pitch: 0 }],
  ];
  for (const [name, args, expected] of cases) {
    test(name, () => {
      const { yaw, pitch } = mouseLook(...args);
      assert.ok(Math.abs(yaw - expected.yaw) < 1e-12 && Math.abs(pitch - expected.pitch) < 1e-12, `${yaw}, ${pitch}`);
    });
  }

  test('steep look tells what an arena allows', () => {
    const kept = {
      label: 'Steep look (experimental): this arena keeps the original\'s 30°',
      shortLabel: '30° here',
      usable: false,
      reason: 'This arena\'s look limit is the original\'s 30° (set by an admin), so there is no steeper look to unlock here.',
    };
    const upTo = (limit) => ({ label: `Steep look (experimental): look up and down up to ${limit}°`, shortLabel: `up to ${limit}°`, usable: true, reason: null });
    assert.deepEqual(steepLookInfo(30), kept);
    assert.deepEqual(steepLookInfo(20), kept);
    assert.deepEqual(steepLookInfo(45), upTo(45));
    assert.deepEqual(steepLookInfo(80), upTo(65));
    assert.deepEqual(steepLookInfo(undefined), upTo(65));
    assert.deepEqual(steepLookInfo(null), upTo(65));
  });

  test('settings are read with their defaults, saved whole and told to the listeners', () => {
    const cases = [
      [{}, { sensitivity: 1, invertY: false, steepLook: false }],
      [{ 'cv.mouse.sensitivity': '2.345', 'cv.mouse.invertY': '1', 'cv.mouse.steepLook': '1' }, { sensitivity: 2.35, invertY: true, steepLook: true }],
      [{ 'cv.mouse.sensitivity': '9' }, { sensitivity: 4, invertY: false, steepLook: false }],
      [{ 'cv.mouse.sensitivity': 'abc', 'cv.mouse.invertY': 'true' }, { sensitivity: 1, invertY: false, steepLook: false }],
      [{ 'cv.mouse.sensitivity': '' }, { sensitivity: 1, invertY: false, steepLook: false }],
    ];
    for (const [entries, settings] of cases) {
      assert.deepEqual(createInputSettings(memoryPrefs(entries).prefs).mouseSettings(), settings, JSON.stringify(entries));
    }

    const { storage, prefs } = memoryPrefs();
    const input = createInputSettings(prefs);
    const heard = [];
    input.onMouseSettingsChange((settings) => heard.push(settings));
    const saved = input.saveMouseSettings({ sensitivity: 0.123 });
    assert.deepEqual(saved, { sensitivity: 0.2, invertY: false, steepLook: false });
    assert.deepEqual(storage.entries(), { 'cv.mouse.sensitivity': '0.2', 'cv.mouse.invertY': '0', 'cv.mouse.steepLook': '0' });
    input.saveMouseSettings({ invertY: true, sensitivity: 'x' });
    assert.deepEqual(input.mouseSettings(), { sensitivity: 1, invertY: true, steepLook: false });
    assert.deepEqual(heard, [saved, input.mouseSettings()]);
  });
});

describe('WheelSpells', () => {
  const facts = (now, more = {}) => ({ boardOpen: false, locked: true, enabled: true, now, ...more });
  const pixels = (deltaY, deltaX = 0) => ({ deltaY, deltaX, deltaMode: 0 });

  test('a classic notch reported as 4.000244140625 pixels steps at once', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    assert.deepEqual(wheel.handle(pixels(4.000244140625), facts(clock.now())), { step: 1 });
    clock.time += 100;
    assert.deepEqual(wheel.handle(pixels(-8.00048828125), facts(clock.now())), { step: -1 });
  });

  test('notches of lines and pages, and deltas of 30 pixels or more, step at once', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    for (const event of [{ deltaY: 1, deltaMode: 1 }, { deltaY: 0.1, deltaMode: 2 }, pixels(30), pixels(-120)]) {
      clock.time += 100;
      assert.deepEqual(wheel.handle(event, facts(clock.now())), { step: Math.sign(event.deltaY) }, JSON.stringify(event));
    }
  });

  test('10-pixel touchpad deltas step once per 100 pixels and never within 60 milliseconds', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    const steps = [];
    for (let i = 0; i < 40; i++) {
      clock.time += 4;
      const answer = wheel.handle(pixels(10), facts(clock.now()));
      if (answer) steps.push([i, answer.step]);
    }
    // 100 pixels after the 10th event; the next 100 arrive 40 ms later, so wait for the 60 ms.
    assert.deepEqual(steps, [[9, 1], [24, 1], [39, 1]]);
  });

  test('a change of direction or 250 milliseconds of quiet starts the count again', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    const feed = (deltas, gap) => deltas.map((delta) => {
      clock.time += gap;
      return wheel.handle(pixels(delta), facts(clock.now()));
    });
    assert.deepEqual(feed([20, 20, 20, 20, -20, -20, -20, -20, -20], 10), [null, null, null, null, null, null, null, null, { step: -1 }]);
    assert.deepEqual(feed([25, 25, 25], 20), [null, null, null]);
    clock.time += 251;
    assert.deepEqual(feed([25, 25, 25], 20), [null, null, null], 'the quiet dropped the first 75');
    assert.deepEqual(feed([25], 20), [{ step: 1 }]);
  });

  test('with the scoreboard open the wheel scrolls it, lines counting 20 pixels', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    for (let i = 0; i < 3; i++) assert.equal(wheel.handle(pixels(25), facts(clock.now())), null);
    assert.deepEqual(wheel.handle(pixels(-53), facts(clock.now(), { boardOpen: true })), { board: -53 });
    assert.deepEqual(wheel.handle({ deltaY: 3, deltaMode: 1 }, facts(clock.now(), { boardOpen: true, locked: false })), { board: 60 });
    assert.equal(wheel.handle(pixels(NaN), facts(clock.now(), { boardOpen: true })), null);
    assert.equal(wheel.handle(pixels(25), facts(clock.now())), null, 'the board forgot the 75 pixels');
  });

  test('without pointer lock or with the setting off nothing steps and the count is forgotten', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    for (const more of [{ locked: false }, { enabled: false }]) {
      for (let i = 0; i < 3; i++) assert.equal(wheel.handle(pixels(25), facts(clock.now())), null);
      assert.equal(wheel.handle(pixels(200), facts(clock.now(), more)), null, JSON.stringify(more));
      assert.equal(wheel.handle(pixels(25), facts(clock.now())), null, 'starts from 0 again');
      wheel.reset();
    }
  });

  test('deltas that are not numbers, 0, infinite or sideways are ignored', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    const events = [pixels(NaN), pixels(Infinity), pixels(-Infinity), pixels(0), pixels(50, 80), pixels(50, -50),
      pixels(50, NaN), { deltaY: '120', deltaMode: 0 }, {}];
    for (const event of events) {
      clock.time += 100;
      assert.equal(wheel.handle(event, facts(clock.now())), null, JSON.stringify(event));
    }
    assert.deepEqual(wheel.handle({ deltaY: 120 }, facts(clock.now())), { step: 1 }, 'no deltaX is no sideways movement');
  });

  test('reset forgets the count and the last step', () => {
    const clock = new FakeClock();
    const wheel = new WheelSpells();
    assert.deepEqual(wheel.handle(pixels(120), facts(clock.now())), { step: 1 });
    assert.equal(wheel.handle(pixels(120), facts(clock.now())), null, 'within 60 milliseconds');
    wheel.reset();
    assert.deepEqual(wheel.handle(pixels(120), facts(clock.now())), { step: 1 }, 'the last step is forgotten');
    clock.time += 100;
    for (let i = 0; i < 3; i++) wheel.handle(pixels(25), facts(clock.now()));
    wheel.reset();
    assert.equal(wheel.handle(pixels(25), facts(clock.now())), null, 'the count is forgotten');
  });
});

describe('Autocast', () => {
  const holding = (now, more = {}) => ({
    enabled: true, held: true, dead: false, chatOpen: false, menuOpen: false, locked: true,
    readied: 12, now, lastCast: 0, delay: 500, affordable: true, ...more,
  });

  test('a wall spell casts once', () => {
    const cast = new Autocast({ enabled: () => true });
    cast.start(30, 'wall', true);
    assert.equal(cast.active, false);
    assert.equal(cast.stopped, 'once');
    assert.equal(cast.due(holding(5000, { readied: 30 })), false);
  });

  test('every kind but projectile, bolt, target and healing casts once', () => {
    const repeats = ['projectile', 'bolt', 'target', 'healing', 'wall', 'effect', 'dispell', 'teleport', 'rune', 'called']
      .filter((kind) => {
        const cast = new Autocast({ enabled: () => true });
        cast.start(1, kind, true);
        return cast.active;
      });
    assert.deepEqual(repeats, ['projectile', 'bolt', 'target', 'healing']);
  });

  test('with the setting off nothing repeats', () => {
    const cast = new Autocast({ enabled: () => false });
    cast.start(12, 'bolt', true);
    assert.equal(cast.stopped, 'once');
  });

  test('a bolt repeats at its cast delay plus 40 milliseconds while affordable', () => {
    const clock = new FakeClock(0);
    const cast = new Autocast({ enabled: () => true });
    cast.start(12, 'bolt', true);
    let lastCast = 0;
    const casts = [];
    for (clock.time = 0; clock.time <= 2000; clock.time += 10) {
      const affordable = clock.time < 1500;
      if (cast.due(holding(clock.now(), { lastCast, affordable }))) {
        casts.push(clock.now());
        lastCast = clock.now();
      }
    }
    assert.deepEqual(casts, [540, 1080]);
    assert.equal(cast.active, true);
  });

  const stops = [
    ['off', { enabled: false }],
    ['release', { held: false }],
    ['dead', { dead: true }],
    ['chat', { chatOpen: true }],
    ['menu', { menuOpen: true }],
    ['pointer', { locked: false }],
    ['switch', { readied: 13 }],
    ['off', { enabled: false, held: false, dead: true }],
  ];
  for (const [reason, change] of stops) {
    test(`stops with "${reason}" for ${JSON.stringify(change)}`, () => {
      const cast = new Autocast({ enabled: () => true });
      cast.start(12, 'projectile', true);
      assert.equal(cast.due(holding(5000, change)), false);
      assert.equal(cast.stopped, reason);
      assert.equal(cast.due(holding(6000)), false, 'stays stopped');
    });
  }

  test('a cast begun without pointer lock does not stop for the lock', () => {
    const cast = new Autocast({ enabled: () => true });
    cast.start(12, 'healing', false);
    assert.equal(cast.due(holding(5000, { locked: false })), true);
    cast.stop('release');
    assert.equal(cast.due(holding(6000)), false);
  });
});

describe('spell switches', () => {
  test('autocast and wheel spells are on unless stored "0"', () => {
    const read = (entries) => createInputSettings(memoryPrefs(entries).prefs).spellSwitches();
    assert.deepEqual(read({}), { autocast: true, wheelSpells: true });
    assert.deepEqual(read({ 'cv.autocast': '0', 'cv.wheelSpells': 'off' }), { autocast: false, wheelSpells: true });
    assert.deepEqual(createInputSettings(throwingPrefs()).spellSwitches(), { autocast: true, wheelSpells: true });

    const { storage, prefs } = memoryPrefs();
    createInputSettings(prefs).saveSpellSwitches({ wheelSpells: false });
    assert.deepEqual(storage.entries(), { 'cv.autocast': '1', 'cv.wheelSpells': '0' });
  });
});
