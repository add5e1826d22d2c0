import { makeElement } from '../shell/dom.js';
import { setHidden, setText } from './dom-writes.js';
import { TimedListView } from './timed-list-view.js';
import { grouped } from './vitals-texts.js';

/**
 * The Arch Magus Arena's line of experience earned just for fun, with a "+<amount>" pop beside
 * it for each gain.
 */

const POP_MS = 1200;
const JOIN_MS = 150;
const MOST_POPS = 3;

export class FunExpLine {
  /** @type {number | null} */
  #total = null;
  /** @type {{ element: HTMLElement, amount: number, at: number } | null} */
  #lastPop = null;

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {import('./hud-settings.js').HudSettings} settings
   */
  constructor(clock, settings) {
    this.clock = clock;
    this.settings = settings;
    this.amount = makeElement('span.fx-amount');
    this.pops = makeElement('span.fx-pops', { 'aria-hidden': 'true' });
    this.element = makeElement('div.fun-exp', {
      hidden: true,
      title: 'Just for fun: the experience you would have earned here under the normal rules. Nothing an Arch Magus does counts - none of it is kept.',
    }, this.amount, makeElement('span.fx-note', 'just for fun'), this.pops);
    this.popList = new TimedListView(clock, this.pops);
  }

  /** @param {number | null} total the fun experience so far, none outside that arena */
  update(total) {
    if (total === null) {
      this.#total = null;
      setHidden(this.element, true);
      return;
    }
    setText(this.amount, `Fun exp: ${grouped(total)}`);
    setHidden(this.element, false);
    const gain = this.#total === null ? 0 : total - this.#total;
    this.#total = total;
    if (gain > 0 && this.settings.on('hud.funExpPops')) this.#pop(gain);
  }

  dispose() {
    this.popList.clear();
  }

  /** @param {number} gain */
  #pop(gain) {
    const now = this.clock.now();
    const last = this.#lastPop;
    if (last && now - last.at < JOIN_MS && last.element.isConnected) {
      last.amount += gain;
      last.at = now;
      setText(last.element, `+${grouped(last.amount)}`);
      return;
    }
    const element = makeElement('span.fx-pop', `+${grouped(gain)}`);
    this.#lastPop = { element, amount: gain, at: now };
    this.popList.add(element, POP_MS);
    this.popList.keep(MOST_POPS);
  }
}
