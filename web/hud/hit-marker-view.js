import { makeElement } from '../shell/dom.js';
import { OneTimer } from './one-timer.js';

/** How long each marker shows, in milliseconds. */
export const MARKER_MS = Object.freeze({ hit: 150, kill: 220, heal: 140 });

/** The crosshair's flash when a spell lands. A new marker restarts it. */
export class HitMarkerView {
  /** @param {import('./page-clock.js').HudClock} clock */
  constructor(clock) {
    this.element = makeElement('div.hit-marker', { 'aria-hidden': 'true' });
    this.timer = new OneTimer(clock);
    this.off = () => {
      this.element.className = 'hit-marker';
    };
  }

  /** @param {'hit' | 'kill' | 'heal'} kind */
  show(kind) {
    const ms = MARKER_MS[kind] ?? MARKER_MS.hit;
    const { element } = this;
    element.className = 'hit-marker';
    element.style.setProperty('--hm-ms', `${ms}ms`);
    void element.offsetWidth;
    element.className = `hit-marker hm-${kind} hm-on`;
    this.timer.start(ms + 30, this.off);
  }

  dispose() {
    this.timer.cancel();
  }
}
