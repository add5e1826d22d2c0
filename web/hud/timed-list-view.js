import { OneTimer } from './one-timer.js';

/**
 * Elements that each leave after their own time, with one pending timer for the next to leave.
 */
export class TimedListView {
  /** @type {{ element: HTMLElement, until: number }[]} */
  entries = [];

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {HTMLElement} box where the elements go, in arrival order
   * @param {() => void} [onChange] after elements left
   */
  constructor(clock, box, onChange = () => {}) {
    this.clock = clock;
    this.box = box;
    this.onChange = onChange;
    this.timer = new OneTimer(clock);
    this.expire = () => this.#expire();
  }

  /**
   * @param {HTMLElement} element
   * @param {number} ms
   */
  add(element, ms) {
    this.entries.push({ element, until: this.clock.now() + ms });
    this.box.appendChild(element);
    this.#arm();
  }

  /** @param {number} most drops the oldest beyond this many */
  keep(most) {
    while (this.entries.length > most) this.entries.shift()?.element.remove();
    this.#arm();
  }

  clear() {
    for (const entry of this.entries) entry.element.remove();
    this.entries = [];
    this.timer.cancel();
  }

  #expire() {
    const now = this.clock.now();
    const before = this.entries.length;
    this.entries = this.entries.filter((entry) => {
      if (entry.until > now) return true;
      entry.element.remove();
      return false;
    });
    this.#arm();
    if (this.entries.length !== before) this.onChange();
  }

  #arm() {
    if (this.entries.length === 0) {
      this.timer.cancel();
      return;
    }
    const next = Math.min(...this.entries.map((entry) => entry.until));
    this.timer.start(Math.max(0, next - this.clock.now()), this.expire);
  }
}
