// Cost of one controller frame: reading a 17-button, 6-axis pad (standard and unmapped), and
// turning its state into the arena's input, and controller mode's extras per frame; then the touch controls' placement (a relayout's
// arithmetic) at three window sizes.
// Run: node benchmarks/web/pad-touch.bench.js
import { TOUCH_PRESETS, defaultTouchLayout, touchPlacement } from '../../web/arena/index.js';
import {
  DEFAULT_DEAD_ZONES, PadMemory, boardScroll, defaultPadBindings, lowHealth, padInput, readPad, tipCardButton,
} from '../../web/input/index.js';
import { rate } from './rate.js';

const pads = (mapping) => {
  const pad = {
    id: 'Bench pad (Vendor: 045e)', mapping, connected: true,
    axes: [0.3, -0.8, 0.5, 0.1, -1, -1],
    buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: i % 5 === 0, value: i % 5 === 0 ? 1 : 0.2 })),
  };
  const list = [pad, null, null, null];
  return () => list;
};

let sink = 0;
for (const mapping of ['standard', '']) {
  const memory = new PadMemory();
  const getGamepads = pads(mapping);
  const perSecond = rate(() => { sink += readPad(getGamepads, memory).state.axes[2]; });
  console.log(`readPad, 17 buttons, 6 axes, ${mapping || 'unmapped'}`.padEnd(48), `${(1e6 / perSecond).toFixed(3)} µs per call`);
}

const memory = new PadMemory();
const reading = readPad(pads('standard'), memory);
const bindings = defaultPadBindings();
const perSecond = rate(() => {
  sink += padInput(reading.state, reading.state, 1 / 60, 1.2, false, bindings, DEFAULT_DEAD_ZONES).yaw;
});
console.log('padInput'.padEnd(48), `${(1e6 / perSecond).toFixed(3)} µs per call`);

const vitals = { hp: 20, maxHp: 100, dead: false };
const extras = rate(() => {
  sink += (tipCardButton(bindings) ?? 0) + boardScroll(reading.state.axes[3], 1 / 60) + (lowHealth(vitals) ? 1 : 0);
});
console.log('controller mode: tip button, scroll, low health'.padEnd(48), `${(1e6 / extras).toFixed(3)} µs per frame`);

const layout = TOUCH_PRESETS[1].apply(defaultTouchLayout());
const prefs = { runToggle: true, leftCast: true };
for (const [width, height] of [[812, 375], [1280, 800], [2560, 1440]]) {
  const relayouts = rate(() => { sink += touchPlacement(layout, width, height, prefs).reserveRight; });
  console.log(`touch relayout at ${width} x ${height}`.padEnd(48), `${(1000 / relayouts).toFixed(5)} ms per call`);
}
if (sink === 0.123) console.log(sink);
