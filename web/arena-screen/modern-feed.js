import { ArenaFeed, FEED_OBSTACLES, feedPlacement, hudSettings, readFeedSettings } from '../hud/index.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The Modern arena feed on the arena screen: every chat-log line is offered to it (a line it
 * shows leaves the chat box when "Also keep these in chat" is off), and with the first line and
 * then every half second it takes its settings again and finds its place on the right, clear
 * of the other panels.
 *
 * @typedef {object} FeedScreen what the feed reads of the arena screen
 * @property {HTMLElement} root
 * @property {() => boolean} beta the new Modern layout is on
 * @property {() => boolean} classic the Classic display shows its own feed
 */

const PLACE_EVERY_MS = 500;

/** @param {Element} element */
function visibleRect(element) {
  const style = getComputedStyle(element);
  if (style.display === 'none' || style.visibility === 'hidden' || Number(style.opacity) < 0.05) return null;
  const rect = element.getBoundingClientRect();
  return rect.width > 0 && rect.height > 0 ? { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom } : null;
}

export class ModernFeed {
  #settingsText = '';
  #placedOnce = false;

  /** @param {FeedScreen} screen */
  constructor(screen) {
    this.screen = screen;
    const settings = readFeedSettings(prefStore, screen.beta());
    this.#settingsText = JSON.stringify(settings);
    this.feed = new ArenaFeed(settings);
    this.feed.setPlaceable(false);
    screen.root.append(this.feed.element);
    this.timer = setInterval(() => this.place(), PLACE_EVERY_MS);
  }

  /**
   * Offers a line of the chat log; answers whether the chat box keeps it too.
   * @param {import('../hud/chat-categories.js').Category} category @param {Node | string} line
   */
  offer(category, line) {
    if (this.screen.classic()) return true;
    // The first line (the entry line) comes before the first half-second placing.
    if (!this.#placedOnce) this.place();
    const node = typeof line === 'string' ? document.createTextNode(line) : line.cloneNode(true);
    const feedback = { hitText: hudSettings.on('hud.hitText'), killBanners: hudSettings.on('hud.killBanners') };
    const shown = this.feed.offer(category, node.textContent ?? '', node, null, feedback);
    return this.feed.keepInChat(shown);
  }

  /** Takes the settings again and lays the feed out on the right, or hides it where there is no room. */
  place() {
    this.#placedOnce = true;
    const settings = readFeedSettings(prefStore, this.screen.beta());
    const text = JSON.stringify(settings);
    if (text !== this.#settingsText) {
      this.#settingsText = text;
      this.feed.configure(settings);
    }
    if (this.screen.classic() || settings.mode === 'off') {
      this.feed.setPlaceable(false);
      return;
    }
    const obstacles = [];
    for (const element of document.querySelectorAll(FEED_OBSTACLES.join(', '))) {
      if (element === this.feed.element) continue;
      const rect = visibleRect(element);
      if (rect) obstacles.push(rect);
    }
    const view = { width: globalThis.innerWidth || 0, height: globalThis.innerHeight || 0 };
    const spot = feedPlacement({ view, side: 'right', anchor: null, obstacles, scale: 1, size: settings.size });
    this.feed.setPlaceable(spot !== null);
    if (!spot) return;
    Object.assign(this.feed.element.style, { left: `${spot.left}px`, top: `${spot.top}px`, width: `${spot.width}px` });
    this.feed.setRoom(spot.lines);
  }

  dispose() {
    clearInterval(this.timer);
    this.feed.dispose();
  }
}
