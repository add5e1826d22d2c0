// Cost of the arena's input rules per call: mouse look, a wheel event, a stick's dead zone,
// and a key event through the stuck-key guard with 8 held codes.
// Run: node benchmarks/web/input.bench.js
import { InputRecovery, WheelSpells, applyDeadZone, mouseLook } from '../../web/input/index.js';

const ROUNDS = 5;
const SECONDS_PER_ROUND = 0.5;
const BATCH = 10000;

/** Repeats `work` (BATCH calls) for a while per round; the best round counts. */
function measure(label, unit, scale, work) {
  let best = Infinity;
  for (let round = 0; round < ROUNDS; round++) {
    let calls = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0;
    do {
      work();
      calls += BATCH;
      elapsed = Number(process.hrtime.bigint() - start);
    } while (elapsed < SECONDS_PER_ROUND * 1e9);
    best = Math.min(best, elapsed / calls);
  }
  console.log(`${label.padEnd(52)} ${(best / scale).toFixed(unit === 'ns' ? 1 : 3).padStart(10)} ${unit} per call`);
}

let sink = 0;
const settings = { sensitivity: 1.35, invertY: false, steepLook: false };
measure('mouseLook', 'ns', 1, () => {
  for (let i = 0; i < BATCH; i++) sink += mouseLook((i % 17) - 8, (i % 11) - 5, settings, i % 7 === 0).yaw;
});

const wheel = new WheelSpells();
const deltas = [{ deltaX: 0, deltaY: 10, deltaMode: 0 }, { deltaX: 1, deltaY: 4.000244140625, deltaMode: 0 }, { deltaX: 0, deltaY: -3, deltaMode: 1 }];
let now = 0;
measure('WheelSpells.handle', 'ns', 1, () => {
  for (let i = 0; i < BATCH; i++) {
    now += 4;
    const answer = wheel.handle(deltas[i % 3], { boardOpen: false, locked: true, enabled: true, now });
    if (answer) sink += 1;
  }
});

measure('applyDeadZone', 'ns', 1, () => {
  for (let i = 0; i < BATCH; i++) sink += applyDeadZone(((i % 21) - 10) / 10, ((i % 13) - 6) / 6, 0.2).magnitude;
});

const listeners = new Map();
const target = {
  addEventListener: (type, listener) => listeners.set(type, listener),
  removeEventListener: (type) => listeners.delete(type),
};
const document = { ...target, hasFocus: () => true, visibilityState: 'visible', pointerLockElement: null, fullscreenElement: null };
const held = new Set(['KeyW', 'KeyA', 'ShiftLeft', 'ControlLeft', 'AltRight', 'MetaLeft', 'Space', 'Mouse0']);
const recovery = new InputRecovery({
  window: target, document, clear() {}, release() {}, held: () => held, lockTarget: () => null,
});
const onKey = listeners.get('keydown');
const down = new Set(['Shift', 'Control', 'AltGraph', 'Meta']);
const events = ['KeyD', 'KeyS', 'Digit1'].map((code) => ({ code, repeat: false, getModifierState: (name) => down.has(name) }));
measure('InputRecovery key event, 8 held codes', 'µs', 1000, () => {
  for (let i = 0; i < BATCH; i++) onKey(events[i % 3]);
});
recovery.dispose();

if (Number.isNaN(sink)) console.log('');
