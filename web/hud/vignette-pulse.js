/**
 * The damage vignette's strength: the peak a hurt reaches, and the level a pulse still shows at
 * a time after it began.
 * @typedef {{ peak: number, rise: number, fade: number }} VignettePulse
 */

const CAP = 0.85;
const REDUCED_CAP = 0.4;

/** @param {number} value */
const thousandths = (value) => Math.round(value * 1000) / 1000;

/**
 * @param {number} damage
 * @param {number} maxHp
 * @param {boolean} reduced the page prefers reduced motion
 * @returns {VignettePulse}
 */
export function vignettePulse(damage, maxHp, reduced) {
  const fraction = Math.min(1, damage / Math.max(1, maxHp));
  const n = Math.min(1, fraction / 0.25);
  const peak = 0.25 + 0.6 * n;
  if (reduced) return { peak: thousandths(Math.min(REDUCED_CAP, peak)), rise: 150, fade: 1200 };
  return { peak: thousandths(peak), rise: 0, fade: Math.round(500 + 500 * n) };
}

/**
 * @param {VignettePulse} pulse
 * @param {number} elapsed milliseconds since the pulse began
 */
export function vignetteLevel(pulse, elapsed) {
  if (elapsed < 0) return 0;
  if (elapsed < pulse.rise) return pulse.peak * (elapsed / pulse.rise);
  const t = (elapsed - pulse.rise) / pulse.fade;
  if (t >= 1) return 0;
  return pulse.peak * (1 - t) ** 2;
}

/**
 * A new hurt over one still showing: the larger of the two, within the cap.
 * @param {VignettePulse} pulse the new one
 * @param {number} showing the level still showing
 * @param {boolean} reduced
 * @returns {VignettePulse}
 */
export function stackedPulse(pulse, showing, reduced) {
  // Rounded up, so the new flash never starts below what still shows.
  const still = Math.ceil(showing * 1000) / 1000;
  const peak = Math.min(reduced ? REDUCED_CAP : CAP, Math.max(pulse.peak, still));
  return { ...pulse, peak };
}
