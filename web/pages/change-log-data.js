import log from '../static/whats-new.json' with { type: 'json' };

/**
 * The change log the client carries, compiled in from "static/whats-new.json" by the build,
 * which refuses a log that breaks the format.
 * @typedef {import('./change-log.js').LogDay} LogDay
 */

/** @template T @param {T} value @returns {T} */
function deepFrozen(value) {
  if (value !== null && typeof value === 'object') {
    for (const inner of Object.values(value)) deepFrozen(inner);
    Object.freeze(value);
  }
  return value;
}

/** @type {string} */
export const intro = log.intro;
/** @type {readonly LogDay[]} */
export const days = deepFrozen(log.days);
