import { setStyle } from './dom-writes.js';

const EVERY_MS = 500;
const GAP_PX = 8;

/**
 * Keeps a panel at the top right clear of the player list ("hud-players"): where the two
 * overlap, the panel's right edge moves to 8 px left of the list. It measures at most every
 * 500 milliseconds, or at once when asked.
 */
export class PlayerListClearance {
  #checkedAt = -Infinity;

  /** @param {HTMLElement} element the panel */
  constructor(element) {
    this.element = element;
  }

  /** @param {number} now @param {boolean} [atOnce] */
  keep(now, atOnce = false) {
    if (!atOnce && now - this.#checkedAt < EVERY_MS) return;
    this.#checkedAt = now;
    const players = document.getElementById('hud-players');
    if (!players || this.element.hidden) return;
    setStyle(this.element, 'right', '');
    const panel = this.element.getBoundingClientRect();
    const list = players.getBoundingClientRect();
    const overlap = panel.left < list.right && list.left < panel.right && panel.top < list.bottom && list.top < panel.bottom;
    if (overlap) setStyle(this.element, 'right', `${Math.max(0, window.innerWidth - list.left + GAP_PX)}px`);
  }
}
