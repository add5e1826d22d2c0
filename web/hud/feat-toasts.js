import { clearChildren, makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';
import { FeatQueue, featTiming } from './feat-queue.js';
import { OneTimer, pageClock } from './one-timer.js';

/**
 * The feat, level and ascension cards of the arena, a few at a time, for the time the server
 * suggests and the player's "cv.featPopups" allows.
 * @typedef {import('./feat-queue.js').EarnedFeat} EarnedFeat
 * @typedef {import('./feat-queue.js').ServerFeatTiming} ServerFeatTiming
 * @typedef {import('./feat-queue.js').FeatToast} FeatToast
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 * @typedef {(icon: string, px: number) => Node | null} FeatIconSource draws a feat icon at the given size
 *
 * @typedef {object} FeatToastOptions
 * @property {() => ServerFeatTiming} serverTiming the session's feat timing
 * @property {Pick<typeof prefStore, 'get'>} [prefs]
 * @property {FeatIconSource} [iconOf]
 * @property {TimerClock} [clock]
 */

const TICK_MS = 250;
const ICON_PX = 34;
const LEVEL_ICON_PX = 44;

export class FeatToasts {
  /** @param {FeatToastOptions} options */
  constructor({ serverTiming, prefs = prefStore, iconOf = () => null, clock = pageClock }) {
    this.serverTiming = serverTiming;
    this.prefs = prefs;
    this.iconOf = iconOf;
    this.clock = clock;
    this.timer = new OneTimer(clock);
    this.queue = new FeatQueue();
    this.element = makeElement('div.feat-toasts', { 'aria-live': 'polite' });
  }

  /** @param {EarnedFeat} feat */
  feat(feat) {
    this.queue.feat(feat, this.clock.now());
    this.#tick();
  }

  /** @param {number} level */
  level(level) {
    this.queue.level(level);
    this.#tick();
  }

  /** @param {number} ascension */
  ascension(ascension) {
    this.queue.ascension(ascension);
    this.#tick();
  }

  dispose() {
    this.timer.cancel();
    this.element.remove();
  }

  #tick() {
    this.queue.tick(this.clock.now(), featTiming(this.serverTiming(), this.prefs.get('featPopups')));
    if (this.queue.dirty) {
      this.queue.dirty = false;
      clearChildren(this.element);
      for (const card of this.queue.shown) this.element.appendChild(this.#card(card));
    }
    if (this.queue.shown.length || this.queue.waiting.length) this.timer.start(TICK_MS, () => this.#tick());
    else this.timer.cancel();
  }

  /** @param {FeatToast} card */
  #card(card) {
    const px = card.kind === 'level' ? LEVEL_ICON_PX : ICON_PX;
    const drawn = this.iconOf(card.icon, px * 2);
    const icon = makeElement('div.ft-icon', drawn ?? (card.icon === 'star' ? '★' : '✦'));
    icon.style.width = `${px}px`;
    icon.style.height = `${px}px`;
    const element = makeElement(`div.feat-toast.${card.kind}.tier${card.tier}`, icon,
      makeElement('div.ft-title', card.title), makeElement('div.ft-name', card.name),
      card.detail && makeElement('div.ft-detail', card.detail));
    element.style.setProperty('--ft-life', `${(card.until ?? 0) - (card.shown ?? 0)}ms`);
    element.dataset.key = String(card.key);
    return element;
  }
}
