/**
 * Which two axes are the right stick: the browser's standard mapping says so; otherwise a
 * calibration, a known controller, or a guess from how each axis has moved so far.
 * @typedef {'standard' | 'calibrated' | 'known' | 'guessed' | 'default'} LayoutSource
 * @typedef {{ x: number, y: number, flipX: boolean, flipY: boolean, source: LayoutSource, why: string }} StickLayout
 * @typedef {{ first: number, min: number, max: number, nearRest: number, low: number, centred: number }} AxisStat
 */

const REST = 0.15;
const LOW = -0.9;
const MOVED_RANGE = 0.6;
const PS_IDS = /054c|sony|playstation|dualshock|dualsense|wireless controller/;
const XBOX_IDS = /045e|xinput|xbox/;

/**
 * @param {number} x
 * @param {number} y
 * @param {LayoutSource} source
 * @param {string} why
 * @returns {StickLayout}
 */
const layout = (x, y, source, why) => ({ x, y, flipX: false, flipY: false, source, why });

/**
 * Counts one reading into each axis's statistics.
 * @param {AxisStat[]} stats changed in place
 * @param {ArrayLike<number>} axes
 * @param {number} count how many axes to count
 */
export function countAxes(stats, axes, count) {
  for (let index = 0; index < count; index += 1) {
    const raw = axes[index];
    const value = typeof raw === 'number' && Number.isFinite(raw) ? raw : 0;
    let stat = stats[index];
    if (!stat) {
      stat = { first: value, min: value, max: value, nearRest: 0, low: 0, centred: 0 };
      stats[index] = stat;
    }
    stat.min = Math.min(stat.min, value);
    stat.max = Math.max(stat.max, value);
    if (Math.abs(value) < REST) stat.nearRest += 1;
    if (stat.max - stat.min >= MOVED_RANGE) {
      if (value <= LOW) stat.low += 1;
      if (Math.abs(value) < REST) stat.centred += 1;
    }
  }
}

/** @param {AxisStat | undefined} stat */
function restsLow(stat) {
  if (!stat) return false;
  return (stat.first <= LOW && stat.nearRest === 0) || (stat.low >= 30 && stat.low > 3 * stat.centred);
}

/** @param {AxisStat | undefined} stat */
const moves = (stat) => stat !== undefined && !restsLow(stat) && stat.max - stat.min >= MOVED_RANGE;

/**
 * @param {{ id: string, mapping: string, axisCount: number }} pad
 * @param {{ x: number, y: number, flipX: boolean, flipY: boolean } | null | undefined} calibration this id's, if any
 * @param {readonly (AxisStat | undefined)[]} stats this id's axis statistics
 * @returns {StickLayout}
 */
export function stickLayout(pad, calibration, stats) {
  if (pad.mapping === 'standard') return layout(2, 3, 'standard', 'standard layout');
  const count = pad.axisCount;
  if (calibration && calibration.x < count && calibration.y < count && calibration.x !== calibration.y) {
    return { ...layout(calibration.x, calibration.y, 'calibrated', 'calibrated in this browser'), flipX: calibration.flipX, flipY: calibration.flipY };
  }
  const id = pad.id.toLowerCase();
  if (count >= 6 && PS_IDS.test(id)) return layout(2, 5, 'known', 'PlayStation pad (HID order)');
  if (count >= 6 && XBOX_IDS.test(id)) return layout(3, 4, 'known', 'Xbox pad (evdev order)');
  if (count < 6) return layout(2, 3, 'default', `${count} axes: the usual 2 and 3`);
  const triggers = (/** @type {number[]} */ axes) => axes.filter((axis) => restsLow(stats[axis])).length;
  const outer = triggers([2, 5]);
  const inner = triggers([3, 4]);
  if (outer > inner) return layout(3, 4, 'guessed', 'triggers on axes 2 / 5 (they rest at -1)');
  if (inner > outer) return layout(2, 5, 'guessed', 'triggers on axes 3 / 4 (they rest at -1)');
  if (moves(stats[5]) && !moves(stats[3])) return layout(2, 5, 'guessed', 'axes 2 and 5 move');
  if (moves(stats[3]) && moves(stats[4]) && !moves(stats[5])) return layout(3, 4, 'guessed', 'axes 3 and 4 move');
  return layout(2, 5, 'default', 'the usual non-standard layout (Z / Rz)');
}
