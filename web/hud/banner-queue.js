/**
 * The event banners that show: at most three, each with its running id and start time, each
 * fading over its last 600 milliseconds.
 * @typedef {import('./event-banner-texts.js').EventBanner} EventBanner
 * @typedef {{ id: number, banner: EventBanner, at: number, life: number }} QueuedBanner
 */

export const MOST_BANNERS = 3;
export const BANNER_LIFE_MS = 5000;
const FADE_MS = 600;

export class BannerQueue {
  /** @type {QueuedBanner[]} the oldest first */
  shown = [];
  #nextId = 1;

  /**
   * Drops the banners whose age reached their life.
   * @param {number} now
   * @returns {QueuedBanner[]} the dropped ones
   */
  expire(now) {
    const gone = this.shown.filter((entry) => now - entry.at >= entry.life);
    if (gone.length > 0) this.shown = this.shown.filter((entry) => now - entry.at < entry.life);
    return gone;
  }

  /**
   * @param {EventBanner} banner
   * @param {number} now
   * @returns {{ entry: QueuedBanner, dropped: QueuedBanner[] }} the new entry, and the oldest ones it pushed out
   */
  push(banner, now) {
    const dropped = this.expire(now);
    const entry = { id: this.#nextId++, banner, at: now, life: banner.lifeMs ?? BANNER_LIFE_MS };
    this.shown.push(entry);
    while (this.shown.length > MOST_BANNERS) dropped.push(/** @type {QueuedBanner} */ (this.shown.shift()));
    return { entry, dropped };
  }

  clear() {
    this.shown = [];
  }
}

/**
 * @param {QueuedBanner} entry
 * @param {number} now
 */
export function bannerOpacity(entry, now) {
  const left = entry.life - (now - entry.at);
  if (left <= 0) return 0;
  return left >= FADE_MS ? 1 : left / FADE_MS;
}
