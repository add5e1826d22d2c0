import { MOOD_HALLOWEEN, MOOD_NORMAL, encodeMood, hash01 } from './mood-code.js';

/**
 * The page's mood over time: a new mode fades in over 2.5 s; a change between two moods
 * first fades the old one out; at Halloween the flicker counter ticks every 160 to 319 ms.
 */

const FADE_MS = 2500;
const MAX_STEP_MS = 250;

export class LightFlicker {
  constructor() {
    this.mode = MOOD_NORMAL;
    this.progress = 0;
    this.flicker = 0;
    this.flickerElapsed = 0;
    /** @type {number | null} */
    this.last = null;
    /** a setting: lighter moods without shimmer */
    this.reduce = false;
    /** the system asks for reduced motion */
    this.reducedMotion = false;
  }

  /** Jumps to a mode at full strength. @param {number} mode */
  snap(mode) {
    this.mode = mode;
    this.progress = mode === MOOD_NORMAL ? 0 : 1;
  }

  /**
   * @param {number} wanted the mode to move towards
   * @param {number} now milliseconds
   * @returns {number} the mood code for this moment
   */
  update(wanted, now) {
    const dt = this.last === null ? 0 : Math.max(0, Math.min(MAX_STEP_MS, now - this.last));
    this.last = now;
    if (wanted !== this.mode) {
      if (this.mode === MOOD_NORMAL || this.progress <= 0) {
        this.mode = wanted;
        this.progress = 0;
      } else {
        this.progress = Math.max(0, this.progress - dt / FADE_MS);
        if (this.progress === 0) this.mode = wanted;
      }
    } else if (this.mode !== MOOD_NORMAL) {
      this.progress = Math.min(1, this.progress + dt / FADE_MS);
    }
    const still = this.reduce || this.reducedMotion;
    if (this.mode === MOOD_HALLOWEEN && !still) {
      this.flickerElapsed += dt;
      const pace = 160 + Math.floor(hash01(this.flicker) * 1000) % 160;
      if (this.flickerElapsed >= pace) {
        this.flickerElapsed = 0;
        this.flicker = (this.flicker + 1) & 255;
      }
    }
    return encodeMood({ mode: this.mode, step: this.progress * 16, reduce: this.reduce, flicker: still ? 0 : this.flicker });
  }
}
