import { systemClock } from '../../session/clock.js';
import { makeElement } from '../dom.js';

const SHOWN_MS = 300000;
const MOST_SHOWN = 3;

/** @param {number} at milliseconds since 1970 */
function timeOfDay(at) {
  const time = new Date(at);
  return `${String(time.getHours()).padStart(2, '0')}:${String(time.getMinutes()).padStart(2, '0')}`;
}

/**
 * The server's announcements outside the arena: at most three at once, each for five
 * minutes unless dismissed. The text goes in as text.
 */
export class AnnouncementList {
  /** @type {Map<HTMLElement, unknown>} each shown announcement and its timer, oldest first */
  #shown = new Map();

  /** @param {{ clock?: import('../../session/clock.js').Clock }} [options] */
  constructor({ clock = systemClock } = {}) {
    this.clock = clock;
    /** @type {HTMLElement | null} */
    this.list = null;
  }

  count() {
    return this.#shown.size;
  }

  /**
   * @param {string} text
   * @param {number} [at] the server's time, milliseconds since 1970
   */
  show(text, at = this.clock.now()) {
    this.list ??= makeElement('div.announcements', { role: 'status', 'aria-live': 'assertive' });
    if (!this.list.isConnected) document.body.appendChild(this.list);
    /** @type {HTMLElement} */
    const element = makeElement(
      'div.announcement',
      makeElement('button.an-close', {
        type: 'button', title: 'Dismiss', 'aria-label': 'Dismiss the announcement', onclick: () => this.dismiss(element),
      }, '×'),
      makeElement('div.an-head', makeElement('span.an-title', 'Server announcement'), makeElement('span.an-time', timeOfDay(at))),
      makeElement('div.an-text', String(text)),
    );
    this.list.appendChild(element);
    this.#shown.set(element, this.clock.setTimeout(() => this.dismiss(element), SHOWN_MS));
    while (this.#shown.size > MOST_SHOWN) this.dismiss(this.#shown.keys().next().value);
    return element;
  }

  /** @param {HTMLElement} element */
  dismiss(element) {
    if (!this.#shown.has(element)) return;
    this.clock.clearTimeout(this.#shown.get(element));
    this.#shown.delete(element);
    element.remove();
    if (this.#shown.size === 0) this.list?.remove();
  }
}
