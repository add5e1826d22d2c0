/**
 * The arena view's drawing size from the window, the resolution mode and the learnt scale.
 *
 * @typedef {'auto' | '100' | '75' | '50' | 'retail'} ViewScaleMode
 * @typedef {{ kind: 'cpu' } | { kind: 'gpu', pixelRatio?: number, coarse?: boolean, maxSide?: number }} ViewDevice
 */

export const VIEW_SCALE_MODES = Object.freeze([
  { value: 'auto', label: 'Auto (55+ fps)' },
  { value: '100', label: '100%' },
  { value: '75', label: '75%' },
  { value: '50', label: '50%' },
  { value: 'retail', label: 'Retail (313 lines)' },
]);

const RETAIL_LINES = 313;
const LEAST_LINES = 200;
const CPU_PIXELS = 1600 * 900;
const GPU_LIMITS = { coarse: { side: 2560, pixels: 3000000 }, fine: { side: 3840, pixels: 3840 * 2160 } };

/** @param {string | null | undefined} text @returns {ViewScaleMode} */
export function viewScaleMode(text) {
  return text === '100' || text === '75' || text === '50' || text === 'retail' ? text : 'auto';
}

/** @param {unknown} ratio */
function pixelRatio(ratio) {
  return typeof ratio === 'number' && ratio > 0 ? Math.max(0.5, Math.min(4, ratio)) : 1;
}

/** @param {number} W @param {number} H @param {ViewDevice} device */
export function baseScale(W, H, device) {
  if (device.kind !== 'gpu') return Math.min(1, 1600 / W, Math.sqrt(CPU_PIXELS / (W * H)));
  const limits = device.coarse ? GPU_LIMITS.coarse : GPU_LIMITS.fine;
  const side = typeof device.maxSide === 'number' && device.maxSide > 0 ? Math.min(limits.side, device.maxSide) : limits.side;
  return Math.min(pixelRatio(device.pixelRatio), side / Math.max(W, H), Math.sqrt(limits.pixels / (W * H)));
}

/**
 * @param {string} mode
 * @param {number} W window width
 * @param {number} H window height
 * @param {number} learnt the learnt scale (auto mode)
 * @param {ViewDevice} device
 * @returns {{ width: number, height: number, scale: number }}
 */
export function viewSize(mode, W, H, learnt, device) {
  const width = Number.isFinite(W) && W >= 1 ? W : 1;
  const height = Number.isFinite(H) && H >= 1 ? H : 1;
  const b = baseScale(width, height, device);
  const retail = Math.min(b, RETAIL_LINES / height);
  let r;
  switch (viewScaleMode(mode)) {
    case '100': r = b; break;
    case '75': r = 0.75 * b; break;
    case '50': r = 0.5 * b; break;
    case 'retail': r = retail; break;
    default: {
      const floor = Math.min(1, Math.max(0.3, retail / b));
      r = b * Math.max(floor, Math.min(1, Number.isFinite(learnt) ? learnt : 1));
    }
  }
  r = Math.max(r, Math.min(1, LEAST_LINES / height));
  return { width: Math.max(64, Math.round(width * r)), height: Math.max(48, Math.round(height * r)), scale: r };
}
