import { makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from './one-timer.js';

/**
 * Banners for private messages: "DM from <sender>" and the text cut to 80 characters, six
 * seconds each, at most two at a time.
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 */

const MOST_CHARACTERS = 80;
const CUT_BEFORE = 79;
const BLANK_PAST = 0.6 * MOST_CHARACTERS;
const BANNER_MS = 6000;
const MOST_BANNERS = 2;

/**
 * Blanks collapsed, trimmed; a longer text is cut at its last blank within the first 79
 * characters when that lies past 60 % of 80, else at 79, and ends with "…".
 * @param {string} text
 */
export function dmBannerText(text) {
  const plain = [...text.replace(/\s+/g, ' ').trim()];
  if (plain.length <= MOST_CHARACTERS) return plain.join('');
  const head = plain.slice(0, CUT_BEFORE);
  const blank = head.lastIndexOf(' ');
  return `${(blank > BLANK_PAST ? head.slice(0, blank) : head).join('')}…`;
}

export class DmBanners {
  /** @type {{ element: HTMLElement, until: number }[]} */
  #shown = [];
  /** @type {HTMLElement | null} */
  #holder = null;

  /**
   * @param {HTMLElement} parent where the holder goes while banners show
   * @param {{ enabled: () => boolean, clock?: TimerClock }} options "DM banners" on
   */
  constructor(parent, { enabled, clock = pageClock }) {
    this.parent = parent;
    this.enabled = enabled;
    this.clock = clock;
    this.timer = new OneTimer(clock);
  }

  /**
   * @param {string} sender
   * @param {string} text
   * @returns {HTMLElement | null} the banner, or none while banners are off
   */
  show(sender, text) {
    if (!this.enabled()) return null;
    if (!this.#holder) {
      this.#holder = makeElement('div.dm-banners', { role: 'status' });
      this.parent.appendChild(this.#holder);
    }
    const element = makeElement('div.dm-banner', makeElement('div.dm-from', `DM from ${sender}`), makeElement('div.dm-text', dmBannerText(text)));
    this.#holder.appendChild(element);
    this.#shown.push({ element, until: this.clock.now() + BANNER_MS });
    while (this.#shown.length > MOST_BANNERS) this.#shown.shift()?.element.remove();
    this.#expire();
    return element;
  }

  dispose() {
    this.timer.cancel();
    this.#shown = [];
    this.#holder?.remove();
    this.#holder = null;
  }

  #expire() {
    const now = this.clock.now();
    while (this.#shown.length && this.#shown[0].until <= now) this.#shown.shift()?.element.remove();
    if (this.#shown.length) {
      this.timer.start(this.#shown[0].until - now, () => this.#expire());
      return;
    }
    this.timer.cancel();
    this.#holder?.remove();
    this.#holder = null;
  }
}
