/**
 * Where the chat box sits: "cv.hud.chatbox" {left, bottom, w, h} in CSS pixels at HUD scale 1,
 * clamped to the view with a 4 px margin.
 * @typedef {{ left: number, bottom: number, w: number, h: number }} BoxPlace
 * @typedef {import('./chat-settings.js').Prefs} Prefs
 */

const KEY = 'hud.chatbox';
const MARGIN = 4;
const MIN_W = 240;
const MAX_W = 960;
const MIN_H = 110;
const MAX_H = 800;

/** @type {Readonly<BoxPlace>} */
export const DEFAULT_BOX_PLACE = Object.freeze({ left: 12, bottom: 12, w: 420, h: 200 });

/**
 * The stored place, or null for the default: every field a finite number, the size positive.
 * @param {Prefs} prefs
 * @returns {BoxPlace | null}
 */
export function readBoxPlace(prefs) {
  let value;
  try {
    value = JSON.parse(prefs.get(KEY) || 'null');
  } catch {
    return null;
  }
  if (value === null || typeof value !== 'object') return null;
  const { left, bottom, w, h } = value;
  if (![left, bottom, w, h].every((n) => typeof n === 'number' && Number.isFinite(n))) return null;
  return w > 0 && h > 0 ? { left, bottom, w, h } : null;
}

/**
 * @param {Prefs} prefs
 * @param {BoxPlace} place
 */
export function saveBoxPlace(prefs, place) {
  prefs.set(KEY, JSON.stringify({ left: Math.round(place.left), bottom: Math.round(place.bottom), w: Math.round(place.w), h: Math.round(place.h) }));
}

/**
 * Back to the default size and place.
 * @param {Prefs} prefs
 */
export function forgetBoxPlace(prefs) {
  prefs.remove(KEY);
}

/**
 * @param {number} value
 * @param {number} low
 * @param {number} high
 */
const clamp = (value, low, high) => Math.min(Math.max(value, low), Math.max(low, high));

/**
 * The place kept inside a view of the given size (at HUD scale 1).
 * @param {BoxPlace} place
 * @param {{ width: number, height: number }} view
 * @returns {BoxPlace}
 */
export function clampBoxPlace(place, view) {
  const w = clamp(place.w, MIN_W, Math.min(MAX_W, view.width - 2 * MARGIN));
  const h = clamp(place.h, MIN_H, Math.min(MAX_H, view.height - 2 * MARGIN));
  return {
    w,
    h,
    left: clamp(place.left, MARGIN, view.width - MARGIN - w),
    bottom: clamp(place.bottom, MARGIN, view.height - MARGIN - h),
  };
}
