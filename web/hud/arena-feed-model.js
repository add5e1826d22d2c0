/**
 * The arena feed as data: which lines it takes, its rows (6000 ms each, the same text merged
 * with a count) and its settings.
 * @typedef {import('./chat-categories.js').Category} Category
 * @typedef {import('./chat-settings.js').Prefs} Prefs
 * @typedef {'off' | 'kills' | 'combat' | 'all'} FeedMode
 * @typedef {'small' | 'medium' | 'large'} FeedSize
 * @typedef {{ mode: FeedMode, size: FeedSize, keepInChat: boolean }} FeedSettings
 * @typedef {{ hitText: boolean, killBanners: boolean }} FeedbackSettings the hit feedback that already shows a line
 * @typedef {'hitText' | 'killBanner' | null} LineSource
 *
 * @typedef {object} FeedRow
 * @property {number} id
 * @property {string} text
 * @property {Category} cat
 * @property {unknown} data the rendered line
 * @property {number} n
 * @property {number} at
 */

export const FEED_LIFE_MS = 6000;
export const FEED_FADE_MS = 900;
export const FEED_LINE_GAP_PX = 2;

/** @type {Readonly<Record<FeedMode, readonly Category[]>>} */
export const FEED_MODES = Object.freeze({
  off: Object.freeze([]),
  kills: Object.freeze(['kills']),
  combat: Object.freeze(['kills', 'combat', 'healing']),
  all: Object.freeze(['kills', 'combat', 'healing', 'objectives', 'feats', 'system']),
});

/** @type {Readonly<Record<FeedSize, Readonly<{ font: number, lineHeight: number, lines: number, width: number }>>>} */
export const FEED_SIZES = Object.freeze({
  small: Object.freeze({ font: 12, lineHeight: 18, lines: 4, width: 300 }),
  medium: Object.freeze({ font: 13, lineHeight: 20, lines: 6, width: 360 }),
  large: Object.freeze({ font: 15, lineHeight: 23, lines: 7, width: 420 }),
});

/**
 * "cv.hud.arenaFeed", "cv.hud.arenaFeedSize" and "cv.hud.arenaFeedChat"; the feed is on for
 * kills by default in the new Modern layout.
 * @param {Pick<Prefs, 'get'>} prefs
 * @param {boolean} beta
 * @returns {FeedSettings}
 */
export function readFeedSettings(prefs, beta) {
  const mode = prefs.get('hud.arenaFeed');
  const size = prefs.get('hud.arenaFeedSize');
  return {
    mode: Object.hasOwn(FEED_MODES, mode) ? /** @type {FeedMode} */ (mode) : beta ? 'kills' : 'off',
    size: Object.hasOwn(FEED_SIZES, size) ? /** @type {FeedSize} */ (size) : 'medium',
    keepInChat: prefs.get('hud.arenaFeedChat') !== '0',
  };
}

/**
 * Whether the feed takes a line: its mode lists the category, it has a place, and no other
 * signal the player sees already says it.
 * @param {FeedSettings} settings
 * @param {boolean} placed
 * @param {Category} category
 * @param {LineSource} source
 * @param {FeedbackSettings} feedback
 */
export function feedTakes(settings, placed, category, source, feedback) {
  if (settings.mode === 'off' || !placed) return false;
  if (!FEED_MODES[settings.mode].includes(category)) return false;
  if (source === 'hitText' && feedback.hitText) return false;
  return !(source === 'killBanner' && feedback.killBanners);
}

/**
 * A line stays in the chat unless the feed showed it and the player keeps such lines out.
 * @param {boolean} shown
 * @param {FeedSettings} settings
 */
export const keepInChat = (shown, settings) => !shown || settings.keepInChat;

export class FeedModel {
  /** @type {FeedRow[]} the oldest first */
  rows = [];
  capacity = 1;
  #nextId = 1;

  /** @param {number} now */
  prune(now) {
    const kept = this.rows.filter((row) => now - row.at < FEED_LIFE_MS);
    const changed = kept.length !== this.rows.length;
    this.rows = kept;
    return changed;
  }

  /**
   * @param {string} text
   * @param {Category} cat
   * @param {unknown} data
   * @param {number} now
   */
  add(text, cat, data, now) {
    this.prune(now);
    const same = this.rows.findIndex((row) => row.text === text);
    if (same >= 0) {
      const [row] = this.rows.splice(same, 1);
      this.rows.push({ ...row, n: row.n + 1, at: now, data, id: this.#nextId++ });
    } else {
      this.rows.push({ id: this.#nextId++, text, cat, data, n: 1, at: now });
    }
    this.trim();
  }

  /** Keeps the newest rows that the capacity allows. */
  trim() {
    if (this.rows.length > this.capacity) this.rows.splice(0, this.rows.length - this.capacity);
  }

  /** When the oldest row's life ends, or null. */
  nextExpiry() {
    return this.rows.length ? Math.min(...this.rows.map((row) => row.at)) + FEED_LIFE_MS : null;
  }

  clear() {
    this.rows = [];
  }
}
