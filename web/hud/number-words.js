/** How the arena writes numbers in words: places, counted nouns, thousands, clock times. */

/**
 * 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th.
 * @param {number} n
 */
export function ordinal(n) {
  const lastTwo = Math.abs(n) % 100;
  if (lastTwo >= 11 && lastTwo <= 13) return `${n}th`;
  const suffix = ['th', 'st', 'nd', 'rd'][Math.abs(n) % 10] ?? 'th';
  return `${n}${suffix}`;
}

/**
 * "1 bot", "2 bots"; the plural is given where it is not the noun and "s".
 * @param {number} count
 * @param {string} noun
 * @param {string} [plural]
 */
export function counted(count, noun, plural = `${noun}s`) {
  return `${count} ${count === 1 ? noun : plural}`;
}

const WHOLE = new Intl.NumberFormat(undefined, { maximumFractionDigits: 0 });

/**
 * A whole number with the page's thousands separator.
 * @param {number} n
 */
export function thousands(n) {
  return WHOLE.format(Math.round(n));
}

/** @param {number} n */
export const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * Seconds as hh:mm:ss.
 * @param {number} seconds
 */
export function clockText(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  return `${twoDigits(Math.floor(whole / 3600))}:${twoDigits(Math.floor(whole / 60) % 60)}:${twoDigits(whole % 60)}`;
}

/**
 * A stay's length: "<h>h <mm>m" from an hour on, else "<m>m <ss>s".
 * @param {number} seconds
 */
export function stayDuration(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  if (whole >= 3600) return `${Math.floor(whole / 3600)}h ${twoDigits(Math.floor(whole / 60) % 60)}m`;
  return `${Math.floor(whole / 60)}m ${twoDigits(whole % 60)}s`;
}
