import { ALT_MODE_KEY, MODE_KEY, firstRunDecision } from './interface-modes.js';

/**
 * The decision of a player's very first visit: the interface mode a new player gets, and the
 * record "cv.firstRun" ("new", "new-touch" or "returning", a blank, the UTC day) that says it
 * was taken. Automated browsers take no decision unless "cv.firstRun.test" is "1".
 */

export const FIRST_RUN_KEY = 'cv.firstRun';
export const FIRST_RUN_TEST_KEY = 'cv.firstRun.test';
const LEAVE_CONFIRM_KEY = 'cv.leaveConfirm';

/**
 * A key that shows the browser was used to play before: any "cv." setting other than the
 * interface choice and the first-run keys.
 * @param {string} key
 */
export function isReturningKey(key) {
  return key.startsWith('cv.') && key !== MODE_KEY && !key.startsWith('cv.ui.') && !key.startsWith(FIRST_RUN_KEY);
}

/** @param {number} ms Unix milliseconds */
export function utcDay(ms) {
  return new Date(ms).toISOString().slice(0, 10);
}

/**
 * @typedef {object} Visit
 * @property {import('./page-storage.js').StorageSource} storage
 * @property {boolean} webdriver the browser says it is automated
 * @property {boolean} coarsePointer
 * @property {number} touchPoints
 * @property {number} now Unix milliseconds
 */

/**
 * Runs once when the settings load, before anything reads the mode. A failing storage ends it
 * silently, with whatever was written so far.
 * @param {Visit} visit
 */
export function applyFirstRun({ storage: source, webdriver, coarsePointer, touchPoints, now }) {
  try {
    const storage = source();
    if (!storage) return;
    const automated = webdriver && storage.getItem(FIRST_RUN_TEST_KEY) !== '1';
    if (automated || storage.getItem(FIRST_RUN_KEY) !== null) return;

    let returning = false;
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key !== null && isReturningKey(key)) returning = true;
    }
    const touch = coarsePointer && touchPoints >= 1;
    const mode = firstRunDecision({ stored: storage.getItem(MODE_KEY), returning, touch, automated: false });
    if (mode !== null) {
      storage.setItem(MODE_KEY, mode);
      if (mode !== 'modern' && storage.getItem(ALT_MODE_KEY) === null) storage.setItem(ALT_MODE_KEY, mode);
    }
    if (returning && storage.getItem(LEAVE_CONFIRM_KEY) === null) storage.setItem(LEAVE_CONFIRM_KEY, 'off');
    const kind = returning ? 'returning' : touch ? 'new-touch' : 'new';
    storage.setItem(FIRST_RUN_KEY, `${kind} ${utcDay(now)}`);
  } catch {
    // Blocked storage: the decision waits for a visit that can keep it.
  }
}
