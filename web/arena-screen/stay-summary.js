import { openWrapUp } from '../hud/index.js';

/**
 * The stay that the results panel offers as "Your stay": the server's summary of the stay so
 * far, when it is for this arena, came while this screen runs and counts several matches.
 * @param {any} wrapup the session's latest stay summary
 * @param {number} arenaId
 * @param {number} since the session's time the screen started
 * @returns {any} the summary, or none
 */
export function staySummary(wrapup, arenaId, since) {
  if (!wrapup || typeof wrapup !== 'object') return null;
  if (wrapup.arenaId !== arenaId || !(wrapup.at >= since)) return null;
  return Number(wrapup.matches) > 1 ? wrapup : null;
}

/**
 * The "Arena wrap-up" of the stay so far, over the results.
 * @param {any} stay
 * @param {boolean} [classic]
 */
export function openStay(stay, classic = false) {
  if (!stay) return;
  const close = openWrapUp(stay, { buttons: [{ label: 'Close', primary: true, action: () => close() }], classic });
}
