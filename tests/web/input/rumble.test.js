import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Rumble, createInputSettings } from '../../../web/input/index.js';
import { FakeClock, settle } from '../session/fake-clock.js';
import { memoryPrefs } from './prefs.js';

/** A controller's two motors that note every effect asked for and finish it at once. */
class RecordingActuator {
  type = 'dual-rumble';
  effects = ['dual-rumble'];
  played = [];

  constructor(clock, result = 'complete') {
    this.clock = clock;
    this.result = result;
  }

  playEffect(type, params) {
    this.played.push({ at: this.clock.now(), type, ...params });
    return Promise.resolve(this.result);
  }
}

const pad = (actuator, more = {}) => ({ connected: true, mapping: 'standard', vibrationActuator: actuator, ...more });

function rig(options = {}) {
  const { settings = { on: true, strength: 'strong' }, vibrate } = options;
  const clock = new FakeClock();
  const actuator = new RecordingActuator(clock);
  const pads = 'pads' in options ? options.pads : [pad(actuator)];
  const rumble = new Rumble({
    now: () => clock.now(),
    getGamepads: () => pads,
    vibrate,
    settings: () => settings,
  });
  return { clock, actuator, rumble };
}

const magnitudes = (played) => played.map(({ strongMagnitude, weakMagnitude }) => [+strongMagnitude.toFixed(4), +weakMagnitude.toFixed(4)]);

describe('Rumble', () => {
  test('each event waits its own gap, or the end of its own pulses, before it plays again', () => {
    const { clock, rumble } = rig();
    // hurt's 140 ms pulse outlasts its 90 ms gap; the others end within theirs.
    const again = { hurt: 140, death: 800, hit: 70, kill: 250, refused: 500, lowHealth: 1400, ult: 600 };
    for (const [event, wait] of Object.entries(again)) {
      clock.time += 5000;
      assert.equal(rumble.play(event, 1), true, event);
      clock.time += wait - 1;
      assert.equal(rumble.play(event, 1), false, `${event} within its gap`);
      clock.time += 1;
      assert.equal(rumble.play(event, 1), true, `${event} after its gap`);
    }
  });

  test('two hits 50 milliseconds apart vibrate once', () => {
    const { clock, actuator, rumble } = rig();
    assert.equal(rumble.play('hit'), true);
    clock.time += 50;
    assert.equal(rumble.play('hit'), false);
    assert.equal(actuator.played.length, 1);
  });

  test('a playing effect gives way only to a higher priority', () => {
    const { clock, rumble } = rig();
    assert.equal(rumble.play('hurt', 1), true);
    clock.time += 70;
    assert.equal(rumble.play('refused'), false, 'lower, while the hurt pulse plays');
    assert.equal(rumble.play('death'), true, 'a death during a hurt pulse');
    clock.time += 100;
    assert.equal(rumble.play('kill'), false, 'lower than the death that still plays');
    clock.time += 500;
    assert.equal(rumble.play('kill'), true, 'after the death ended');
  });

  test('any event within 60 milliseconds of the last needs a higher priority', () => {
    const { clock, rumble } = rig();
    assert.equal(rumble.play('hit'), true);
    clock.time += 50;
    assert.equal(rumble.play('refused'), false, 'same priority, after the 45 ms pulse but within 60 ms');
    assert.equal(rumble.play('lowHealth'), false, 'lower priority');
    assert.equal(rumble.play('hurt', 0.5), true, 'higher priority');
    clock.time += 200;
    assert.equal(rumble.play('refused'), true);
  });

  test('pulses play one after the other, each asked for when the one before finished', async () => {
    const { actuator, rumble } = rig({ settings: { on: true, strength: 'medium' } });
    assert.equal(rumble.play('kill'), true);
    assert.equal(actuator.played.length, 1);
    await settle();
    assert.deepEqual(actuator.played.map(({ type, startDelay, duration }) => [type, startDelay, duration]), [
      ['dual-rumble', 0, 70], ['dual-rumble', 110, 70],
    ]);
    assert.deepEqual(magnitudes(actuator.played), [[0.45, 0.675], [0.45, 0.675]]);
  });

  test('an effect cut short ends its chain', async () => {
    const clock = new FakeClock();
    const actuator = new RecordingActuator(clock, 'preempted');
    const rumble = new Rumble({ now: () => clock.now(), getGamepads: () => [pad(actuator)], vibrate: undefined, settings: () => ({ on: true, strength: 'strong' }) });
    rumble.play('ult');
    await settle();
    assert.equal(actuator.played.length, 1);
  });

  test('strength and amount scale the motors, capped at 1', () => {
    const strengths = [['light', 0.45], ['medium', 0.75], ['strong', 1], ['loud', 0.75], ['toString', 0.75]];
    for (const [strength, factor] of strengths) {
      const { actuator, rumble } = rig({ settings: { on: true, strength } });
      rumble.play('death');
      assert.deepEqual(magnitudes(actuator.played), [[+(1 * factor).toFixed(4), +(0.7 * factor).toFixed(4)]], strength);
    }
    const amounts = [[1, 1], [0, 0.35], [0.5, 0.675], [3, 1], [-2, 0.35], [undefined, 0.35], [NaN, 0.35], ['big', 0.35]];
    for (const [amount, share] of amounts) {
      const { actuator, rumble } = rig({ settings: { on: true, strength: 'strong' } });
      rumble.play('hurt', amount);
      assert.deepEqual(magnitudes(actuator.played), [[+(0.75 * share).toFixed(4), +(0.5 * share).toFixed(4)]], String(amount));
    }
  });

  test('off, unknown events, or no actuator play nothing', () => {
    assert.equal(rig({ settings: { on: false, strength: 'strong' } }).rumble.play('death'), false);
    assert.equal(rig().rumble.play('sneeze'), false);
    assert.equal(rig().rumble.play('constructor'), false);
    const noMotors = [
      [null, undefined, { connected: false, mapping: 'standard', vibrationActuator: new RecordingActuator(new FakeClock()) }],
      [pad({ type: 'dual-rumble' })],
      [pad(null)],
      [pad({ type: 'vibration', playEffect() {} })],
      null,
      [],
    ];
    for (const pads of noMotors) assert.equal(rig({ pads }).rumble.play('death'), false, JSON.stringify(pads));
    const throwing = new Rumble({ now: () => 0, getGamepads: () => { throw new Error('blocked'); }, vibrate: undefined, settings: () => ({ on: true, strength: 'medium' }) });
    assert.equal(throwing.play('death'), false);
  });

  test('the standard-mapped controller is chosen, else the first connected one with two motors', () => {
    const clock = new FakeClock();
    const other = new RecordingActuator(clock);
    const standard = new RecordingActuator(clock);
    const later = new RecordingActuator(clock);
    const settings = () => ({ on: true, strength: 'strong' });
    new Rumble({ now: () => clock.now(), getGamepads: () => [null, pad(other, { mapping: '' }), pad(standard), pad(later)], vibrate: undefined, settings }).play('hit');
    assert.deepEqual([other.played.length, standard.played.length, later.played.length], [0, 1, 0]);
    new Rumble({ now: () => clock.now(), getGamepads: () => [pad(other, { mapping: '' }), pad(later, { mapping: '' })], vibrate: undefined, settings }).play('hit');
    assert.deepEqual([other.played.length, later.played.length], [1, 0]);
  });

  test('an actuator that throws or rejects never throws nor leaves a rejection', async () => {
    const clock = new FakeClock();
    const rejections = [];
    const onRejection = (reason) => rejections.push(reason);
    process.on('unhandledRejection', onRejection);
    try {
      const throwing = { type: 'dual-rumble', playEffect() { throw new Error('no motor'); } };
      const rejecting = { type: 'dual-rumble', playEffect: () => Promise.reject(new Error('not allowed')) };
      const settings = () => ({ on: true, strength: 'strong' });
      assert.equal(new Rumble({ now: () => clock.now(), getGamepads: () => [pad(throwing)], vibrate: undefined, settings }).play('kill'), false);
      assert.equal(new Rumble({ now: () => clock.now(), getGamepads: () => [pad(rejecting)], vibrate: undefined, settings }).play('kill'), true);
      await settle();
      assert.deepEqual(rejections, []);
    } finally {
      process.off('unhandledRejection', onRejection);
    }
  });

  test('a phone without a controller vibrates for lengths that follow the strength', () => {
    const cases = [
      // the weak motor counts at 0.8: 45 × (0.35 + 0.65 × 0.28)
      ['hit', 'strong', [24]],
      ['hurt', 'strong', [117]],
      // the second pulse starts 70 + 110 milliseconds after the first
      ['kill', 'medium', [49, 131, 49]],
      ['lowHealth', 'medium', [46, 214, 40]],
      ['lowHealth', 'light', [39, 221, 35]],
      ['refused', 'light', [37]],
    ];
    for (const [event, strength, pattern] of cases) {
      const calls = [];
      const { rumble } = rig({ pads: [], settings: { on: true, strength }, vibrate: (p) => calls.push(p) });
      assert.equal(rumble.play(event, 1), true, event);
      assert.deepEqual(calls, [pattern], `${event} ${strength}`);
    }
  });

  test('a phone scales a hurt by its amount, and a refused or failing vibration did not play', () => {
    const calls = [];
    const clock = new FakeClock();
    const settings = { on: true, strength: 'light' };
    const rumble = new Rumble({ now: () => clock.now(), getGamepads: () => [], vibrate: (p) => { calls.push(p); return true; }, settings: () => settings });
    // hurt at amount 0 with light strength: 0.45 × 0.35 scales the strong motor to 0.118, still felt.
    assert.equal(rumble.play('hurt', 0), true);
    assert.deepEqual(calls, [[max8(140 * (0.35 + 0.65 * 0.75 * 0.1575))]]);
    const refusing = new Rumble({ now: () => clock.now(), getGamepads: () => [], vibrate: () => false, settings: () => settings });
    assert.equal(refusing.play('death'), false);
    const throwing = new Rumble({ now: () => clock.now(), getGamepads: () => [], vibrate: () => { throw new Error('blocked'); }, settings: () => settings });
    assert.equal(throwing.play('death'), false);
    assert.equal(throwing.play('death'), false, 'nothing played, so no gap started');
  });
});

function max8(length) {
  return Math.max(8, Math.round(length));
}

describe('vibration settings', () => {
  test('"cv.haptics" read with its defaults and saved as JSON', () => {
    const reads = [
      [{}, { on: true, strength: 'medium' }],
      [{ 'cv.haptics': '{"on":false,"strength":"strong"}' }, { on: false, strength: 'strong' }],
      [{ 'cv.haptics': '{"on":"no","strength":"max"}' }, { on: true, strength: 'medium' }],
      [{ 'cv.haptics': 'on' }, { on: true, strength: 'medium' }],
      [{ 'cv.haptics': 'null' }, { on: true, strength: 'medium' }],
      [{ 'cv.haptics': '{"strength":"toString"}' }, { on: true, strength: 'medium' }],
    ];
    for (const [entries, settings] of reads) {
      assert.deepEqual(createInputSettings(memoryPrefs(entries).prefs).vibrationSettings(), settings, JSON.stringify(entries));
    }
    const { storage, prefs } = memoryPrefs();
    const input = createInputSettings(prefs);
    input.saveVibrationSettings({ strength: 'light' });
    input.saveVibrationSettings({ on: false, strength: 'max' });
    assert.equal(storage.getItem('cv.haptics'), '{"on":false,"strength":"light"}');
  });
});
