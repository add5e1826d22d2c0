import { prefStore } from '../shell/pref-store.js';
import { readFriends, starFriend } from './rules/index.js';

/** The page's friends list in "cv.friends", and the screens told of its changes. */

const KEY = 'friends';
/** @type {Set<() => void>} */
const listeners = new Set();

export const friends = Object.freeze({
  list: () => readFriends(prefStore.get(KEY)),
  /** @param {string} name */
  star(name) {
    prefStore.set(KEY, JSON.stringify(starFriend(friends.list(), name)));
    for (const listener of [...listeners]) listener();
  },
  /** @param {() => void} listener @returns {() => void} */
  onChange(listener) {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
});
