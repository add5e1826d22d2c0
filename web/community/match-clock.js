import { makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';
import { matchClock, privateInfo } from './rules/private-match.js';

/**
 * The small clock of a private or player-made match, ticking each second while shown.
 */
export class MatchClock {
  element = makeElement('div.match-clock', { hidden: true });
  #ends = 0;
  #isPublic = false;

  /** @param {import('../hud/one-timer.js').TimerClock} [clock] */
  constructor(clock = pageClock) {
    this.clock = clock;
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
    if (this.#ends > 0) this.timer.start(1000 - (this.clock.now() % 1000), () => this.#tick());
    if (!shown) return;
    this.element.textContent = shown.text;
    this.element.classList.toggle('soon', shown.soon);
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
 * @returns {() => void} removes the clock
 */
export function watchMatchClock(session, arenaId, parent, timers = pageClock) {
  const clock = new MatchClock(timers);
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
