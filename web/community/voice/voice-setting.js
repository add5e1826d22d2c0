import { prefStore } from '../../shell/pref-store.js';

/**
 * The local "Voice button" setting: "cv.voice.hidden" is "1" while the button is hidden and
 * absent while it shows. Read once, then kept; listeners hear every change.
 */

/** @type {boolean | null} */
let hidden = null;
/** @type {Set<(hidden: boolean) => void>} */
const listeners = new Set();

/** @param {{ get: (name: string) => string }} [store] */
export function isVoiceHidden(store = prefStore) {
  if (hidden === null) hidden = store.get('voice.hidden') === '1';
  return hidden;
}

/**
 * @param {boolean} hide
 * @param {{ set: (name: string, text: string) => void, remove: (name: string) => void }} [store]
 */
export function setVoiceHidden(hide, store = prefStore) {
  if (hide) store.set('voice.hidden', '1');
  else store.remove('voice.hidden');
  hidden = hide;
  for (const listener of [...listeners]) listener(hide);
}

/** @param {(hidden: boolean) => void} listener @returns {() => void} */
export function onVoiceHidden(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
