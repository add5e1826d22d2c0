/**
 * What a handler of the dispatch gives back: the callbacks to raise, in order, each as its
 * name and arguments. The session raises them through its `events` record and listener sets.
 * @typedef {[string, ...unknown[]]} Raise
 * @typedef {readonly Raise[]} Raised
 */

/** @type {Raised} */
export const NONE = Object.freeze([]);
