import { prefStore } from '../../shell/pref-store.js';

/**
 * The Classic font style, "cv.classic.font": the retail glyphs, the smooth HD glyphs or the
 * readable web faces. Anything else reads as "readable".
 * @typedef {'original' | 'smooth' | 'readable'} ClassicFontStyle
 */

export const CLASSIC_FONT_STYLES = [
  { value: 'original', label: 'Original' },
  { value: 'smooth', label: 'Smooth' },
  { value: 'readable', label: 'Readable' },
];

/** @type {Set<(style: ClassicFontStyle) => void>} */
const listeners = new Set();

/** @returns {ClassicFontStyle} */
export function classicFontStyle() {
  const stored = prefStore.get('classic.font');
  return stored === 'original' || stored === 'smooth' ? stored : 'readable';
}

/** Stores the style and tells every kit and stage. @param {ClassicFontStyle} style */
export function setClassicFontStyle(style) {
  prefStore.set('classic.font', style);
  const now = classicFontStyle();
  for (const listener of [...listeners]) listener(now);
}

/** @param {(style: ClassicFontStyle) => void} listener @returns {() => void} */
export function onClassicFontStyle(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Told when a style's data became ready: the window event "cv-classic-fonts". */
export function announceFontsReady() {
  globalThis.dispatchEvent?.(new Event('cv-classic-fonts'));
}
