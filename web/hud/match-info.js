/**
 * The match information mode ("cv.hud.matchInfo"): full, compact or minimal, cycled by its key
 * and the touch menu, stored; a missing or unknown value is full.
 * @typedef {'full' | 'compact' | 'minimal'} MatchInfoMode
 * @typedef {{ get: (name: string) => string, set: (name: string, text: string) => void }} SettingStore
 */

/** @type {readonly MatchInfoMode[]} */
export const MATCH_INFO_MODES = Object.freeze(['full', 'compact', 'minimal']);
const KEY = 'hud.matchInfo';

/** @param {string} setting @returns {MatchInfoMode} */
export function matchInfoMode(setting) {
  return MATCH_INFO_MODES.includes(/** @type {MatchInfoMode} */ (setting)) ? /** @type {MatchInfoMode} */ (setting) : 'full';
}

/** @param {MatchInfoMode} mode @returns {MatchInfoMode} */
export const nextMatchInfoMode = (mode) => MATCH_INFO_MODES[(MATCH_INFO_MODES.indexOf(mode) + 1) % MATCH_INFO_MODES.length];

/** @param {MatchInfoMode} mode */
export const matchInfoNotice = (mode) => `Match info: ${mode}`;

/** The touch menu's entry. @param {MatchInfoMode} mode */
export const matchInfoMenuLabel = (mode) => `Match info: ${mode} (tap for ${nextMatchInfoMode(mode)})`;

/** The mode of one arena screen: read at entry, kept for the run when the storage fails. */
export class MatchInfoSetting {
  /** @param {SettingStore} store */
  constructor(store) {
    this.store = store;
    /** @type {MatchInfoMode} */
    this.mode = matchInfoMode(store.get(KEY));
  }

  /** The next mode, stored; gives its notice. */
  cycle() {
    this.mode = nextMatchInfoMode(this.mode);
    this.store.set(KEY, this.mode);
    return matchInfoNotice(this.mode);
  }
}
