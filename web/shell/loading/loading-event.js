/**
 * The page event "cv-loading": sent on the window on every change of the arena loading panel
 * and when it closes, with the panel's snapshot (and `closed: true` on closing).
 */

export const LOADING_EVENT = 'cv-loading';

/** @param {import('./loading-model.js').LoadingSnapshot & { closed?: true }} detail */
export function dispatchLoading(detail) {
  globalThis.dispatchEvent?.(new CustomEvent(LOADING_EVENT, { detail }));
}
