import { makeElement } from '../dom.js';

const REFRESH_MS = 250;

/**
 * The server's inactivity warning with its countdown.
 * @typedef {import('../../session/clock.js').Clock} Clock
 */
export class IdleWarning {
  /** @type {unknown} */
  #refresh = null;
  #deadline = 0;

  /** @param {Clock} clock */
  constructor(clock) {
    this.clock = clock;
    this.text = makeElement('div.idle-warning-text');
    this.element = makeElement(
      'div.idle-warning',
      { role: 'alert', 'aria-live': 'assertive' },
      makeElement('div.idle-warning-title', 'Are you still there?'),
      this.text,
    );
  }

  get showing() {
    return this.#refresh !== null;
  }

  /** @param {number} seconds until the sign-out */
  show(seconds) {
    this.#deadline = this.clock.now() + seconds * 1000;
    if (!this.element.isConnected) document.body.appendChild(this.element);
    this.#write();
    this.#refresh ??= this.clock.setInterval(() => this.#write(), REFRESH_MS);
  }

  hide() {
    if (this.#refresh !== null) this.clock.clearInterval(this.#refresh);
    this.#refresh = null;
    this.element.remove();
  }

  #write() {
    const left = Math.max(0, Math.ceil((this.#deadline - this.clock.now()) / 1000));
    const text = `You'll be signed out for inactivity in ${left} s - move the mouse or press a key to stay.`;
    if (this.text.textContent !== text) this.text.textContent = text;
  }
}
