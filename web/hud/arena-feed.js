import { clearChildren, makeElement } from '../shell/dom.js';
import { FEED_FADE_MS, FEED_LIFE_MS, FEED_SIZES, FeedModel, feedTakes, keepInChat } from './arena-feed-model.js';
import { OneTimer, pageClock } from './one-timer.js';

/**
 * The Modern arena feed: the latest arena lines on the side away from the chat, each fading
 * on its own clock. The arena screen offers every chat-log line and places the element.
 * @typedef {import('./arena-feed-model.js').FeedSettings} FeedSettings
 * @typedef {import('./arena-feed-model.js').FeedbackSettings} FeedbackSettings
 * @typedef {import('./arena-feed-model.js').LineSource} LineSource
 * @typedef {import('./chat-categories.js').Category} Category
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 */

export class ArenaFeed {
  placed = false;
  room = Infinity;

  /**
   * @param {FeedSettings} settings
   * @param {{ clock?: TimerClock }} [options]
   */
  constructor(settings, { clock = pageClock } = {}) {
    this.settings = settings;
    this.clock = clock;
    this.timer = new OneTimer(clock);
    this.model = new FeedModel();
    this.element = makeElement('div.arena-feed', { role: 'log', 'aria-label': 'Arena feed', 'aria-live': 'off' });
    this.element.style.setProperty('--af-life', `${FEED_LIFE_MS}ms`);
    this.element.style.setProperty('--af-fade', `${FEED_FADE_MS}ms`);
    this.configure(settings);
  }

  /**
   * @param {Category} category
   * @param {string} text
   * @param {Node} line the rendered line, without its time
   * @param {LineSource} source
   * @param {FeedbackSettings} feedback
   * @returns {boolean} whether the feed shows it
   */
  offer(category, text, line, source, feedback) {
    if (!feedTakes(this.settings, this.placed, category, source, feedback)) return false;
    this.model.add(text, category, line, this.clock.now());
    this.#draw();
    return true;
  }

  /** @param {boolean} shown what `offer` said */
  keepInChat(shown) {
    return keepInChat(shown, this.settings);
  }

  /** @param {FeedSettings} settings */
  configure(settings) {
    this.settings = settings;
    const size = FEED_SIZES[settings.size];
    this.element.dataset.size = settings.size;
    this.element.style.setProperty('--af-font', `${size.font}px`);
    this.element.style.setProperty('--af-lh', `${size.lineHeight}px`);
    if (settings.mode === 'off') this.model.clear();
    this.#fitCapacity();
  }

  /** @param {number} lines what the current placement allows */
  setRoom(lines) {
    this.room = lines;
    this.#fitCapacity();
  }

  /** @param {boolean} placed */
  setPlaceable(placed) {
    this.placed = placed;
    this.element.hidden = !placed;
    if (!placed) {
      this.model.clear();
      this.#draw();
    }
  }

  dispose() {
    this.timer.cancel();
    this.element.remove();
  }

  #fitCapacity() {
    this.model.capacity = Math.max(1, Math.min(FEED_SIZES[this.settings.size].lines, this.room));
    this.model.trim();
    this.#draw();
  }

  #draw() {
    const now = this.clock.now();
    this.model.prune(now);
    clearChildren(this.element);
    for (const row of this.model.rows) {
      const copy = makeElement('div.af-line', /** @type {Node} */ (row.data).cloneNode(true),
        row.n > 1 && makeElement('span.af-rep', ` x${row.n}`));
      copy.style.animationDelay = `${row.at - now}ms`;
      this.element.appendChild(copy);
    }
    const expiry = this.model.nextExpiry();
    if (expiry === null) this.timer.cancel();
    else this.timer.start(expiry - now + 1, () => this.#draw());
  }
}
