/**
 * Reading the texts that settings are stored as: a missing or blank text is no value at all.
 */

/**
 * @param {string} text
 * @returns {number} NaN when the text holds no finite number
 */
export function storedNumber(text) {
  if (typeof text !== 'string' || text.trim() === '') return NaN;
  const value = Number(text);
  return Number.isFinite(value) ? value : NaN;
}

/**
 * "1" is on, "0" is off, anything else the default.
 * @param {string} text
 * @param {boolean} fallback
 */
export function storedSwitch(text, fallback) {
  if (text === '1') return true;
  if (text === '0') return false;
  return fallback;
}

/** @param {boolean} on */
export const switchText = (on) => (on ? '1' : '0');

/**
 * @param {number} value
 * @param {number} low
 * @param {number} high
 */
export const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

/** @param {number} value */
export const hundredths = (value) => Math.round(value * 100) / 100;
