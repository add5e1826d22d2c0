import { makeElement } from '../shell/dom.js';
import { BannerQueue } from './banner-queue.js';
import { hudSettings } from './hud-settings.js';
import { OneTimer } from './one-timer.js';
import { pageClock } from './one-timer.js';

/**
 * The match's event banners near the top centre: at most three, each fading out on its own,
 * kept below the panels there. While banners show, the page's root carries "--eb-bottom" (their
 * bottom edge + 8 px) so that other elements can keep clear. One pending sync at a time.
 * @typedef {import('./event-banner-texts.js').EventBanner} EventBanner
 */

const SYNC_MS = 250;
const CENTRE_REACH = 160;
const TOP_ZONE = 240;
const ABOVE = [".arena-buttons", ".match-banner", ".match-hud", ".hint-card", ".invuln-badge", ".orb-carry"];

/** @param {Element} element */
function showing(element) {
  const style = getComputedStyle(element);
  return style.display !== 'none' && style.visibility !== 'hidden' && Number(style.opacity || '1') >= 0.05 && element.getClientRects().length > 0;
}

function hudScale() {
  const value = Number.parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--hud-scale'));
  return Number.isFinite(value) && value > 0 ? value : 1;
}

export class EventBanners {
  /** @type {((banner: EventBanner) => boolean) | null} on phones the arena screen shows banners as notices */
  sink = null;
  /** @type {Map<number, HTMLElement>} */
  #elements = new Map();

  /**
   * @param {HTMLElement} box the element the banners fill
   * @param {{ clock?: import('./one-timer.js').TimerClock, settings?: import('./hud-settings.js').HudSettings }} [options]
   */
  constructor(box, { clock = pageClock, settings = hudSettings } = {}) {
    this.box = box;
    this.clock = clock;
    this.settings = settings;
    this.queue = new BannerQueue();
    this.timer = new OneTimer(clock);
    this.tick = () => this.sync();
  }

  /**
   * @param {EventBanner | null | undefined} banner
   * @param {number} now the time of the clock given at construction (the page clock's `Date.now()` by default)
   */
  show(banner, now) {
    if (!banner) return;
    if (!banner.admin && !this.settings.on('hud.banners')) return;
    if (this.sink?.(banner)) return;
    const { entry, dropped } = this.queue.push(banner, now);
    for (const gone of dropped) this.#remove(gone.id);
    const classes = ['event-banner', `t${banner.team}`];
    if (banner.mine) classes.push('mine');
    if (banner.admin) classes.push('admin');
    if (banner.finale) classes.push('finale');
    const element = makeElement('div', { class: classes.join(' '), role: 'status' }, banner.text);
    element.style.setProperty('--eb-life', `${entry.life}ms`);
    this.box.appendChild(element);
    this.#elements.set(entry.id, element);
    this.sync();
  }

  /** Removes the expired banners, places the rest and, while any remain, looks again in 250 ms. */
  sync() {
    for (const gone of this.queue.expire(this.clock.now())) this.#remove(gone.id);
    if (this.queue.shown.length === 0) {
      this.timer.cancel();
      document.documentElement.style.removeProperty('--eb-bottom');
      return;
    }
    this.#place();
    if (!this.timer.pending) this.timer.start(SYNC_MS, this.tick);
  }

  clear() {
    this.timer.cancel();
    this.queue.clear();
    for (const element of this.#elements.values()) element.remove();
    this.#elements.clear();
    document.documentElement.style.removeProperty('--eb-bottom');
  }

  dispose() {
    this.clear();
  }

  /** @param {number} id */
  #remove(id) {
    this.#elements.get(id)?.remove();
    this.#elements.delete(id);
  }

  #place() {
    const centre = window.innerWidth / 2;
    let lowest = -Infinity;
    for (const element of document.querySelectorAll(ABOVE.join(','))) {
      if (this.box.contains(element) || !showing(element)) continue;
      const box = element.getBoundingClientRect();
      if (box.right < centre - CENTRE_REACH || box.left > centre + CENTRE_REACH || box.top >= TOP_ZONE) continue;
      lowest = Math.max(lowest, box.bottom);
    }
    if (lowest > -Infinity) this.box.style.top = `${lowest + 6 * hudScale()}px`;
    else this.box.style.removeProperty('top');
    const bottom = this.box.getBoundingClientRect().bottom;
    document.documentElement.style.setProperty('--eb-bottom', `${Math.round(bottom + 8)}px`);
  }
}
