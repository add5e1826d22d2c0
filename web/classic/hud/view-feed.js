import { FEED_FADE_MS, FEED_LIFE_MS, FeedModel, feedTakes, keepInChat, readFeedSettings } from '../../hud/arena-feed-model.js';
import { classicFeedArea, classicFeedLayout } from '../../hud/arena-feed-place.js';

/**
 * The arena feed across the top of the Classic view: the feed's model and settings of the
 * Modern display, laid out in the view's band clear of the shrine bars, the status lines and
 * the effect icons.
 *
 * @typedef {import('../../hud/chat-categories.js').Category} Category
 * @typedef {import('../../hud/arena-feed-place.js').FeedPiece} FeedPiece
 * @typedef {import('../../hud/arena-feed-place.js').ClassicLine} ClassicLine
 * @typedef {{ left: number, top: number, right: number, bottom: number }} Box
 * @typedef {{ x: number, y: number, w: number, h: number }} Rect
 */

export class ClassicViewFeed {
  /** @param {{ get: (name: string) => string }} prefs */
  constructor(prefs) {
    this.prefs = prefs;
    this.model = new FeedModel();
    this.settings = readFeedSettings(prefs, false);
    /** whether the last layout gave the feed a band */
    this.placed = true;
  }

  /** The settings as stored now; turning the feed off empties it. */
  configure() {
    const next = readFeedSettings(this.prefs, false);
    if (next.mode === this.settings.mode && next.size === this.settings.size && next.keepInChat === this.settings.keepInChat) return;
    this.settings = next;
    if (next.mode === 'off') this.model.clear();
  }

  /**
   * Offers a chat-log line; true when the line stays in the chat.
   * @param {string} text @param {Category} category @param {() => FeedPiece[]} pieces the line's runs, asked for when the feed takes it
   * @param {{ hitText: boolean, killBanners: boolean }} feedback @param {number} now
   */
  offer(text, category, pieces, feedback, now) {
    this.configure();
    const shown = feedTakes(this.settings, this.placed, category, null, feedback);
    if (shown) this.model.add(text, category, pieces(), now);
    return keepInChat(shown, this.settings);
  }

  /**
   * The feed's screen lines in view coordinates, or none.
   * @param {Rect} view @param {number} top below the shrine bars @param {readonly Box[]} obstacles in view coordinates
   * @param {(text: string) => number} measure @param {number} now
   * @returns {ClassicLine[]}
   */
  lines(view, top, obstacles, measure, now) {
    this.configure();
    const area = classicFeedArea({ width: view.w, height: view.h }, top, this.settings.size);
    this.placed = area !== null;
    if (!area || this.settings.mode === 'off') return [];
    this.model.capacity = area.lines;
    this.model.trim();
    this.model.prune(now);
    if (this.model.rows.length === 0) return [];
    const rows = this.model.rows.map((row) => ({ pieces: /** @type {FeedPiece[]} */ (row.data), n: row.n, at: row.at }));
    return classicFeedLayout(area, rows, obstacles, measure, now);
  }

  /** Whether a row is fading out now. @param {number} now */
  fading(now) {
    return this.placed && this.model.rows.some((row) => now - row.at > FEED_LIFE_MS - FEED_FADE_MS);
  }

  /** The texts shown now, oldest first (for checks). */
  texts() {
    return this.model.rows.map((row) => (row.n > 1 ? `${row.text} x${row.n}` : row.text));
  }
}

/**
 * A line as runs of text, the names of the known mages among them in their team's colour
 * (the longest name first where names overlap).
 * @param {string} text @param {readonly { name: string, team: number }[]} mages
 * @returns {FeedPiece[]}
 */
export function feedPieces(text, mages) {
  const named = mages.filter((mage) => mage.name.length > 0).sort((a, b) => b.name.length - a.name.length);
  /** @type {FeedPiece[]} */
  const pieces = [];
  let plain = '';
  for (let at = 0; at < text.length;) {
    const mage = named.find((candidate) => text.startsWith(candidate.name, at) && !isWordChar(text[at - 1]) && !isWordChar(text[at + candidate.name.length]));
    if (mage) {
      if (plain) pieces.push({ text: plain });
      plain = '';
      pieces.push({ text: mage.name, team: mage.team });
      at += mage.name.length;
    } else {
      plain += text[at];
      at += 1;
    }
  }
  if (plain) pieces.push({ text: plain });
  return pieces;
}

/** @param {string | undefined} char */
const isWordChar = (char) => char !== undefined && /[\p{L}\p{N}_]/u.test(char);
