import { grouped } from '../../menus/rules/levels.js';

/** How the boards write kills per death, big numbers and shares. */

const MILLION = 1e6;

/**
 * Kills per death with two decimals; without deaths the kills and "*", or "-" without kills.
 * @param {number} kills
 * @param {number} deaths
 */
export function kdText(kills, deaths) {
  if (deaths > 0) return (kills / deaths).toFixed(2);
  return kills > 0 ? `${kills.toFixed(2)}*` : '-';
}

/**
 * Below a million written out with separators; above, millions with two decimals below ten
 * million, else one, and "M".
 * @param {number} n
 */
export function bigNumberText(n) {
  const value = Number.isFinite(n) ? n : 0;
  if (Math.abs(value) < MILLION) return grouped(value);
  const millions = value / MILLION;
  return `${millions.toFixed(Math.abs(millions) < 10 ? 2 : 1)}M`;
}

/**
 * Wins of the matches as a whole percentage, "-" without matches.
 * @param {number} wins
 * @param {number} matches
 */
export function winPercentText(wins, matches) {
  return matches > 0 ? `${Math.round((wins / matches) * 100)}%` : '-';
}

/** @param {number} n @param {string} one @param {string} [many] */
export const countText = (n, one, many = `${one}s`) => `${grouped(n)} ${n === 1 ? one : many}`;

/** "s" after a count other than 1. @param {number} n */
export const plural = (n) => (n === 1 ? '' : 's');

export { ordinal } from '../../hud/number-words.js';
