import { makeElement } from '../shell/dom.js';
import { OneTimer } from './one-timer.js';

/**
 * The kill and death banner: "You slew Bob" with its multi-kill line, or "Slain by Bob". A new
 * banner replaces the one showing and restarts its animation.
 * @typedef {import('./hit-feedback.js').KillBanner} KillBanner
 */

export class KillBannerView {
  /** @param {import('./page-clock.js').HudClock} clock */
  constructor(clock) {
    this.main = makeElement('div.kb-main');
    this.sub = makeElement('div.kb-sub');
    this.element = makeElement('div.kill-banner', { role: 'status', 'aria-live': 'polite', hidden: true }, this.main, this.sub);
    this.timer = new OneTimer(clock);
    this.hide = () => {
      this.element.classList.remove('kb-on');
      this.element.hidden = true;
    };
  }

  /** @param {KillBanner} banner */
  show(banner) {
    const { element } = this;
    element.className = `kill-banner kb-${banner.kind}${(banner.chain ?? 0) >= 5 ? ' kb-big' : ''}`;
    element.style.setProperty('--kb-life', `${banner.ms}ms`);
    this.main.textContent = banner.text;
    this.sub.textContent = banner.sub ?? '';
    this.sub.hidden = !banner.sub;
    element.hidden = false;
    // A forced layout between removing and adding the class restarts the animation.
    void element.offsetWidth;
    element.classList.add('kb-on');
    this.timer.start(banner.ms, this.hide);
  }

  dispose() {
    this.timer.cancel();
    this.element.remove();
  }
}
