/**
 * Where the touch controls sit: each control's anchor corner, its centre in layout units from
 * that corner, its scale, opacity and hidden flag. Stored in "cv.touch.layout" as
 * {"v": 1, "controls": {id: {at, x, y, scale, opacity, hidden}}}.
 * @typedef {'bl' | 'br' | 'tl' | 'tr'} Anchor
 * @typedef {{ at: Anchor, x: number, y: number, scale: number, opacity: number, hidden: boolean }} ControlPlace
 * @typedef {Record<string, ControlPlace>} TouchLayout
 * @typedef {{ id: string, label: string, size: number | null }} TouchControl size factor, null for the stick and top row
 */

const ARC_DEGREES = [0, 26, 64, 90];
const thousandths = (/** @type {number} */ value) => Math.round(value * 1000) / 1000;
const place = (at, x, y, scale, opacity, hidden = false) => Object.freeze({ at, x, y, scale, opacity, hidden });

/** [id, label, size factor, default place] */
const CONTROL_ROWS = [
  ['stick', 'Move stick', null, place('bl', 0.42, 0, 1, 1)],
  ['cast', 'CAST', 1.4, place('br', 0.7, 0.7, 1, 0.9)],
  ['castL', 'Left CAST', 1.2, place('bl', 0.75, 4.4, 1, 0.9)],
  ...ARC_DEGREES.map((degrees, index) => {
    const a = (degrees * Math.PI) / 180;
    return [`q${index}`, `Quick spell ${index + 1}`, 1, place('br', thousandths(0.7 + 2.55 * Math.sin(a)), thousandths(0.7 + 2.55 * Math.cos(a)), 1, 0.85)];
  }),
  ['jump', 'JUMP', 1, place('br', 0.7, 4.35, 1, 0.85)],
  ['duck', 'DUCK', 1, place('br', 1.85, 4.35, 1, 0.85)],
  ['use', 'USE', 1, place('br', 3, 4.35, 1, 0.85)],
  ['run', 'RUN', 1, place('bl', 0.6, 3.1, 1, 0.85)],
  ['ult', 'ULT', 1.1, place('br', 0.7, 5.6, 1, 0.9, true)],
  ['top', 'Top buttons', null, place('tr', 0, 0, 1, 1)],
];

/** @type {readonly TouchControl[]} */
export const TOUCH_CONTROLS = Object.freeze(CONTROL_ROWS.map(([id, label, size]) => Object.freeze({ id, label, size })));
/** @type {Readonly<TouchLayout>} */
export const DEFAULT_TOUCH_LAYOUT = Object.freeze(Object.fromEntries(CONTROL_ROWS.map(([id, , , at]) => [id, at])));

const ANCHORS = new Set(['bl', 'br', 'tl', 'tr']);
export const SCALE_RANGE = Object.freeze([0.8, 1.6]);
export const OPACITY_RANGE = Object.freeze([0.25, 1]);
export const STICK_SHARE_RANGE = Object.freeze([0.3, 0.55]);
const UNIT_RANGE = [-1, 40];

/** @param {number} value @param {readonly number[]} range */
const clampTo = (value, [low, high]) => Math.min(high, Math.max(low, value));
/** @param {unknown} value */
const isNumber = (value) => typeof value === 'number' && Number.isFinite(value);
/** @param {unknown} value @param {readonly number[]} range */
const within = (value, [low, high]) => isNumber(value) && /** @type {number} */ (value) >= low && /** @type {number} */ (value) <= high;

/** @returns {TouchLayout} a fresh copy of the default layout */
export const defaultTouchLayout = () => Object.fromEntries(TOUCH_CONTROLS.map(({ id }) => [id, { ...DEFAULT_TOUCH_LAYOUT[id] }]));

/**
 * One stored control, or null when it breaks a rule; scale and opacity are clamped and keep the
 * default's when they are not numbers.
 * @param {string} id
 * @param {unknown} stored
 * @returns {ControlPlace | null}
 */
function readControl(id, stored) {
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return null;
  const record = /** @type {Record<string, unknown>} */ (stored);
  const fallback = DEFAULT_TOUCH_LAYOUT[id];
  const at = record.at;
  if (typeof at !== 'string' || !ANCHORS.has(at)) return null;
  if (!within(record.x, UNIT_RANGE) || !within(record.y, UNIT_RANGE)) return null;
  if (id === 'stick' && (at.startsWith('t') || !within(record.x, STICK_SHARE_RANGE))) return null;
  return {
    at: /** @type {Anchor} */ (at),
    x: /** @type {number} */ (record.x),
    y: /** @type {number} */ (record.y),
    scale: isNumber(record.scale) ? clampTo(/** @type {number} */ (record.scale), SCALE_RANGE) : fallback.scale,
    opacity: isNumber(record.opacity) ? clampTo(/** @type {number} */ (record.opacity), OPACITY_RANGE) : fallback.opacity,
    hidden: id === 'ult' || record.hidden === true,
  };
}

/**
 * Reads a stored "cv.touch.layout"; unreadable text gives the default layout, and each control
 * whose record breaks a rule keeps its default place.
 * @param {string | null} text
 * @returns {TouchLayout}
 */
export function readTouchLayout(text) {
  const layout = defaultTouchLayout();
  let stored = null;
  try {
    stored = typeof text === 'string' ? JSON.parse(text) : null;
  } catch {
    return layout;
  }
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return layout;
  const controls = Object.hasOwn(stored, 'controls') ? stored.controls : stored;
  if (controls === null || typeof controls !== 'object' || Array.isArray(controls)) return layout;
  for (const { id } of TOUCH_CONTROLS) {
    const read = Object.hasOwn(controls, id) ? readControl(id, controls[id]) : null;
    if (read) layout[id] = read;
  }
  return layout;
}

/**
 * @param {TouchLayout} layout
 * @returns {string}
 */
export function touchLayoutText(layout) {
  const controls = Object.fromEntries(TOUCH_CONTROLS.map(({ id }) => [id, readControl(id, layout[id]) ?? DEFAULT_TOUCH_LAYOUT[id]]));
  return JSON.stringify({ v: 1, controls });
}

const MIRRORED = { bl: 'br', br: 'bl', tl: 'tr', tr: 'tl' };

/**
 * The presets: "Left-handed" mirrors every anchor but the top row's, "Big buttons" makes every
 * control 1.3 times larger and further out (the stick only larger).
 * @type {readonly { id: string, label: string, apply: (layout: TouchLayout) => TouchLayout }[]}
 */
export const TOUCH_PRESETS = Object.freeze([
  Object.freeze({
    id: 'leftHanded',
    label: 'Left-handed',
    apply: (layout) => Object.fromEntries(TOUCH_CONTROLS.map(({ id }) => {
      const control = layout[id];
      return [id, id === 'top' ? { ...control } : { ...control, at: MIRRORED[control.at] }];
    })),
  }),
  Object.freeze({
    id: 'bigButtons',
    label: 'Big buttons',
    apply: (layout) => Object.fromEntries(TOUCH_CONTROLS.map(({ id }) => {
      const control = layout[id];
      const scale = clampTo(control.scale * 1.3, SCALE_RANGE);
      if (id === 'stick') return [id, { ...control, scale }];
      return [id, { ...control, x: clampTo(control.x * 1.3, UNIT_RANGE), y: clampTo(control.y * 1.3, UNIT_RANGE), scale }];
    })),
  }),
]);

/**
 * The touch sizes of a window: a phone (at most 560 pixels high or wide) uses 44-pixel units
 * and 8-pixel margins, a larger screen 0.11 of its smaller side (44 to 64) and 12.
 * @param {number} width
 * @param {number} height
 */
export function touchMetrics(width, height) {
  const phone = Math.min(width, height) <= 560;
  const unit = phone ? 44 : clampTo(0.11 * Math.min(width, height), [44, 64]);
  return { phone, unit, margin: phone ? 8 : 12 };
}

const STICK_RADIUS = 68;
const KNOB_SHARE = 0.78;
const LEAST_SIZE = 44;

/**
 * Whether a control shows: not hidden, RUN only with the RUN toggle, left CAST only when chosen.
 * @param {string} id
 * @param {TouchLayout} layout
 * @param {{ runToggle: boolean, leftCast: boolean }} prefs
 */
export function controlShown(id, layout, prefs) {
  if (layout[id]?.hidden) return false;
  if (id === 'run') return prefs.runToggle;
  if (id === 'castL') return prefs.leftCast;
  return true;
}

/**
 * Each control's box in pixels (its centre and size; for the stick its radius around the
 * middle of its move zone) and what the shown bottom controls cover at each side.
 * @param {TouchLayout} layout
 * @param {number} width
 * @param {number} height
 * @param {{ runToggle: boolean, leftCast: boolean }} prefs
 */
export function touchPlacement(layout, width, height, prefs) {
  const { phone, unit, margin } = touchMetrics(width, height);
  /** @type {Record<string, { x: number, y: number, size: number }>} */
  const boxes = {};
  let reserveLeft = 0;
  let reserveRight = 0;
  let clusterHeight = 0;
  for (const { id, size: factor } of TOUCH_CONTROLS) {
    const control = layout[id] ?? DEFAULT_TOUCH_LAYOUT[id];
    if (id === 'stick') {
      const radius = STICK_RADIUS * control.scale;
      const zone = control.x * width;
      boxes.stick = { x: control.at === 'br' ? width - zone / 2 : zone / 2, y: height - margin - radius, size: radius * 2 };
      continue;
    }
    const size = factor === null ? 0 : Math.max(LEAST_SIZE, factor * control.scale * unit);
    const fromX = id === 'top' ? (phone ? 6 : 12) : margin;
    const fromY = id === 'top' ? (phone ? 5 : 12) : margin;
    const dx = fromX + control.x * unit;
    const dy = fromY + control.y * unit;
    const x = control.at.endsWith('l') ? dx : width - dx;
    const y = control.at.startsWith('t') ? dy : height - dy;
    boxes[id] = { x, y, size };
    if (!controlShown(id, layout, prefs) || factor === null || control.at.startsWith('t')) continue;
    if (control.at.endsWith('l')) reserveLeft = Math.max(reserveLeft, x + size / 2);
    else reserveRight = Math.max(reserveRight, width - x + size / 2);
    clusterHeight = Math.max(clusterHeight, height - y + size / 2);
  }
  return { phone, unit, margin, boxes, knob: KNOB_SHARE, reserveLeft, reserveRight, clusterHeight };
}
