import { makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';
import { matchClock, privateInfo } from './rules/private-match.js';

const TICK_MS = 500;

/**
 * The small clock of a private or player-made match, refreshed every 500 ms while it runs
 * (and placed again, where its holder places it).
 */
export class MatchClock {
  element = makeElement('div.match-clock', { hidden: true });
  #ends = 0;
  #isPublic = false;

  /**
   * @param {import('../hud/one-timer.js').TimerClock} [clock]
   * @param {(element: HTMLElement) => void} [place]
   */
  constructor(clock = pageClock, place = () => {}) {
    this.clock = clock;
    this.place = place;
    this.timer = new OneTimer(clock);
  }

  /**
   * @param {number} endsAt Unix seconds; 0 hides the clock
   * @param {boolean} isPublic
   */
  set(endsAt, isPublic) {
    this.#ends = endsAt;
    this.#isPublic = isPublic;
    this.#tick();
  }

  #tick() {
    this.timer.cancel();
    const shown = this.#ends > 0 ? matchClock(this.#isPublic, this.#ends - this.clock.now() / 1000) : null;
    this.element.hidden = shown === null;
    if (this.#ends > 0) this.timer.start(TICK_MS - (this.clock.now() % TICK_MS), () => this.#tick());
    if (!shown) return;
    this.element.textContent = shown.text;
    this.element.classList.toggle('soon', shown.soon);
    this.place(this.element);
  }

  dispose() {
    this.timer.cancel();
    this.element.remove();
  }
}

/**
 * The clock of the arena's match while the player's private or player-made match is this one.
 * @param {{ privateMatch?: any, onPrivate?: (listener: (state: any) => void) => () => void }} session
 * @param {number} arenaId the arena shown
 * @param {HTMLElement} parent
 * @param {import('../hud/one-timer.js').TimerClock} [timers]
 * @param {(element: HTMLElement) => void} [place] places the clock at each refresh
 * @returns {() => void} removes the clock
 */
export function watchMatchClock(session, arenaId, parent, timers = pageClock, place) {
  const clock = new MatchClock(timers, place);
  parent.append(clock.element);
  const show = (/** @type {any} */ state) => {
    const mine = state ? privateInfo(state).mine : null;
    if (mine && mine.arenaId === arenaId) clock.set(mine.endsAt, mine.public);
    else clock.set(0, false);
  };
  show(session.privateMatch);
  const stop = session.onPrivate?.(show);
  return () => {
    stop?.();
    clock.dispose();
  };
}
