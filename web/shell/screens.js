import { byId, clearChildren } from './dom.js';

/**
 * One screen at a time in `appRoot`. A screen pushes its clean-ups (timers, listeners,
 * subscriptions) to `screenCleanups`; they run once when the next screen replaces it.
 */

/** @type {(() => void)[]} */
export const screenCleanups = [];

// Clean-ups of parts built for the screen that the next `mountScreen` shows: they must not run
// with the clean-ups of the screen it replaces.
/** @type {(() => void)[]} */
const buildingCleanups = [];

/**
 * For builders of screen parts (menus, toggles): runs `cleanup` when the screen that shows
 * the part is replaced.
 * @param {() => void} cleanup
 */
export function cleanUpWithScreen(cleanup) {
  buildingCleanups.push(cleanup);
}

/** @type {HTMLElement | null} */
export let appRoot = null;

let navigations = 0;

/**
 * What the page does around each change of screen: `before` runs before the old screen's
 * clean-ups, `after` once the new nodes are in.
 * @type {{ before: (() => void)[], after: (() => void)[] }}
 */
export const screenHooks = { before: [], after: [] };

export function findAppRoot() {
  appRoot = byId('app');
  return appRoot;
}

/** @param {...Node} nodes */
export function mountScreen(...nodes) {
  const root = appRoot ?? findAppRoot();
  if (!root) throw new Error('the page has no element "app"');
  for (const hook of screenHooks.before) hook();
  navigations += 1;
  root.dataset.navkey = String(navigations);
  for (const cleanup of screenCleanups.splice(0)) {
    try {
      cleanup();
    } catch (error) {
      // One broken clean-up must not keep the next screen out; the reporter still sees it.
      queueMicrotask(() => {
        throw error;
      });
    }
  }
  screenCleanups.push(...buildingCleanups.splice(0));
  clearChildren(root);
  root.append(...nodes);
  for (const hook of screenHooks.after) hook();
}
