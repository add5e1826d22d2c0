import { makeElement } from '../shell/dom.js';
import { OneTimer } from './one-timer.js';
import { prefersReducedMotion } from './page-clock.js';
import { stackedPulse, vignetteLevel, vignettePulse } from './vignette-pulse.js';

/**
 * The red flash at the screen's edges when another player hurts the player.
 * @typedef {import('./vignette-pulse.js').VignettePulse} VignettePulse
 */

export class DamageVignetteView {
  /** @type {VignettePulse | null} */
  #pulse = null;
  #startedAt = 0;

  /**
   * @param {import('./page-clock.js').HudClock} clock
   * @param {import('./hud-settings.js').HudSettings} settings
   * @param {() => boolean} [reducedMotion]
   */
  constructor(clock, settings, reducedMotion = prefersReducedMotion) {
    this.clock = clock;
    this.settings = settings;
    this.reducedMotion = reducedMotion;
    this.element = makeElement('div.damage-vignette', { 'aria-hidden': 'true' });
    this.timer = new OneTimer(clock);
    this.fade = () => this.#fadeOut();
  }

  /**
   * @param {number} damage health lost, or for power damage the power drained
   * @param {number} maxHp
   * @param {number} attacker the attacker's id; 0 for none
   * @param {number} me the player's own id
   */
  hurt(damage, maxHp, attacker, me) {
    if (!(damage > 0) || !attacker || attacker === me || !this.settings.on('hud.damageFlash')) return;
    const now = this.clock.now();
    const reduced = this.reducedMotion();
    const showing = this.#pulse ? vignetteLevel(this.#pulse, now - this.#startedAt) : 0;
    const pulse = stackedPulse(vignettePulse(damage, maxHp, reduced), showing, reduced);
    this.#pulse = pulse;
    this.#startedAt = now;
    const { style } = this.element;
    if (pulse.rise > 0) {
      style.transition = `opacity ${pulse.rise}ms ease-out`;
      style.opacity = String(pulse.peak);
      this.timer.start(pulse.rise, this.fade);
    } else {
      style.transition = 'none';
      style.opacity = String(pulse.peak);
      void this.element.offsetWidth;
      this.#fadeOut();
    }
  }

  dispose() {
    this.timer.cancel();
  }

  #fadeOut() {
    if (!this.#pulse) return;
    const { style } = this.element;
    style.transition = `opacity ${this.#pulse.fade}ms ${this.reducedMotion() ? 'ease-in-out' : 'cubic-bezier(.3,.6,.5,1)'}`;
    style.opacity = '0';
  }
}
